/*
 * Lets the user pick a hue from a list, reshape it through a gradient and three text fields, and
 * write the result back. Selecting a hue passes it with the gradient's control to HuePage, which
 * returns the texts for the fields; changes to the gradient stay on the page until Save writes
 * them into the hue. Save and LoadFile both capture the generator's content first, change it
 * directly, and end in TellProject, which hands the difference to the project or, without one,
 * refills the list. Project updates that concern this generator lead back to the list and to
 * HueSelected.
 */
#include "ui/pages/generator_hue.h"

#include "app/app_context.h"
#include "blocks/block_hue.h"
#include "edit/change_taken_back.h"
#include "items/generators.h"
#include "items/hue_page.h"
#include "model/config.h"
#include "ui/controls/colour_button.h"
#include "ui/controls/control_drawing.h"
#include "ui/controls/gradient_ctrl.h"
#include "ui/controls/hue_list.h"
#include "ui/shell/object_window.h"
#include "ui/shell/original_file_prompt.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarnel::ui {

CFormViewGeneratorHue::CFormViewGeneratorHue(CGeneratorHue &generator, ProjectDocument *project, LastFolders &folders,
                                             QWidget *parent)
    : QWidget(parent), generator_(generator), project_(project), folders_(folders)
{
    setWindowTitle(ToQString(generator.GetWindowTitle()));
    auto *top = new QHBoxLayout(this);

    hues_ = new CHueListCtrl(this);
    hues_->setObjectName(QStringLiteral("1058"));
    hues_->setMinimumWidth(2 * CHueListCtrl::kCompactPitchWidth + 30);
    top->addWidget(hues_, 1);
    connect(hues_, &CHueListCtrl::selectionChanged, this, &CFormViewGeneratorHue::HueSelected);

    gradient_ = new MFCGradientCtrl(this);
    gradient_->setObjectName(QStringLiteral("1143"));
    gradient_->setFixedWidth(90);
    top->addWidget(gradient_);
    // UpdateButtons uses colour_ and delete_, which are created further down, so the gradient's
    // selection must not change before they exist.
    connect(gradient_, &MFCGradientCtrl::selectionChanged, this, &CFormViewGeneratorHue::UpdateButtons);

    auto *side = new QVBoxLayout;
    top->addLayout(side);
    QPushButton *load = Button(QStringLiteral("Load original Hues.mul"), "1149");
    connect(load, &QPushButton::clicked, this, &CFormViewGeneratorHue::Load);
    side->addWidget(load);
    side->addSpacing(10);

    auto *fields = new QGridLayout;
    side->addLayout(fields);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("1052"));
    // The limit counts characters, while kNameSize is the size of the stored name; Save converts
    // the text to a single-byte encoding, so the two agree.
    name_->setMaxLength(static_cast<int>(CBlockHue::kNameSize));
    start_ = new QLineEdit(this);
    start_->setObjectName(QStringLiteral("1053"));
    end_ = new QLineEdit(this);
    end_->setObjectName(QStringLiteral("1054"));
    fields->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Start:"), this), 1, 0);
    fields->addWidget(start_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("End:"), this), 2, 0);
    fields->addWidget(end_, 2, 1);

    auto *saveRow = new QHBoxLayout;
    side->addLayout(saveRow);
    QPushButton *save = Button(QStringLiteral("Save"), "1049");
    connect(save, &QPushButton::clicked, this, &CFormViewGeneratorHue::Save);
    // "Revert" has no action.
    QPushButton *revert = Button(QStringLiteral("Revert"), "1055");
    saveRow->addWidget(save);
    saveRow->addWidget(revert);
    side->addSpacing(16);

    QPushButton *reset = Button(QStringLiteral("Reset"), "1148");
    connect(reset, &QPushButton::clicked, this, &CFormViewGeneratorHue::Reset);
    side->addWidget(reset);
    colour_ = new CColorButton(this);
    colour_->setObjectName(QStringLiteral("1147"));
    colour_->setText(QStringLiteral("Color..."));
    colour_->setAutoDefault(false);
    connect(colour_, &CColorButton::colourChanged, this, &CFormViewGeneratorHue::ColourPicked);
    side->addWidget(colour_);
    auto *pegRow = new QHBoxLayout;
    side->addLayout(pegRow);
    QPushButton *add = Button(QStringLiteral("Add"), "1145");
    // AddPeg works on the control's state, not on the widget, so the widget has to be told through
    // Changed() afterwards.
    connect(add, &QPushButton::clicked, this, [this] {
        HuePage::AddPeg(gradient_->control());
        gradient_->Changed();
    });
    delete_ = Button(QStringLiteral("Del"), "1056");
    connect(delete_, &QPushButton::clicked, gradient_, &MFCGradientCtrl::RemoveSelected);
    pegRow->addWidget(add);
    pegRow->addWidget(delete_);
    side->addStretch();

    // The gradient gets its positions and starting state before Refill, whose HueSelected call
    // already works on the control. All of this needs the finished widgets, as the fields and both
    // buttons are written to.
    gradient_->gradient().SetPositionCount(HuePage::kGradientPositions);
    HuePage::Reset(gradient_->control());
    Refill();
    UpdateButtons();

    if (project_)
        connect(project_, &ProjectDocument::updated, this, [this](QWidget *sender, const UpdateHint *hint) {
            // An edit of the generator, this page's own included, or its undo.
            if (sender == this || !hint || hint->object != &generator_) return;
            // Hues that stay keep their address: the selection can stay.
            if (hues_->itemCount() != static_cast<int>(generator_.hues.size())) {
                // A different count means the list's entries no longer match the generator, for
                // example 0 entries against 3000 hues after a load, so it is rebuilt. With equal
                // counts, as after undoing a save, a repaint and a fresh read of the selected hue
                // are enough.
                Refill();
                return;
            }
            hues_->viewport()->update();
            HueSelected();
        });
}

// Auto-default is turned off so that, inside a dialog, pressing Enter in one of the text fields
// doesn't click a button.
QPushButton *CFormViewGeneratorHue::Button(const QString &text, const char *id)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(id));
    button->setAutoDefault(false);
    return button;
}

// The list is given plain pointers while the generator keeps ownership, so an entry may be used
// only as long as its hue exists. HueSelected runs last to bring the gradient and fields in line
// with the new list.
void CFormViewGeneratorHue::Refill()
{
    hues_->RemoveAll();
    for (const auto &hue : generator_.hues) hues_->Add(hue.get());
    HueSelected();
}

// Overwrites the three fields, so text typed but not saved is lost when another hue is selected or
// an update of the generator arrives. With nothing selected, a null hue is passed on and SelectHue
// decides what the fields show.
void CFormViewGeneratorHue::HueSelected()
{
    const HuePage::HueFields fields = HuePage::SelectHue(gradient_->control(), hues_->SelectedHue());
    name_->setText(ToQString(fields.name));
    start_->setText(ToQString(fields.start));
    end_->setText(ToQString(fields.end));
    gradient_->Changed();
    UpdateButtons();
}

void CFormViewGeneratorHue::UpdateButtons()
{
    const HuePage::ButtonStates states = HuePage::StatesFor(gradient_->control());
    colour_->setEnabled(states.colourEnabled);
    // The state's colour is used only while the button is enabled; otherwise the button keeps the
    // colour it had.
    if (states.colourEnabled) colour_->setColour(PackedToQColor(states.colour));
    delete_->setEnabled(states.deleteEnabled);
}

void CFormViewGeneratorHue::Load()
{
    const QString path =
        AskOriginalFile(folders_, this, "*.mul", "Hue Files (Hue.mul) (Hue.mul hue.mul hues.mul Hues.mul)");
    if (!path.isEmpty()) LoadFile(path);
}

void CFormViewGeneratorHue::LoadFile(const QString &path)
{
    // Has to precede ReadFile, which changes the generator that the later edit is measured
    // against.
    ContentBefore before(generator_);
    if (const Status read = generator_.ReadFile(QStringToPath(path)); !read) {
        ShowMessage(this, ToQString(read.error()), QMessageBox::Critical);
        return;
    }
    // Reached only after a successful read, so a file that fails to load leaves the gradient as it
    // was.
    HuePage::Reset(gradient_->control());
    TellProject(before, "Load " + ToCp1252(QFileInfo(path).fileName()));
}

// Touches only the gradient; the selected hue keeps its colours until Save is pressed.
void CFormViewGeneratorHue::Reset()
{
    HuePage::Reset(gradient_->control());
    gradient_->Changed();
    UpdateButtons();
}

void CFormViewGeneratorHue::ColourPicked(const QColor &colour)
{
    // A false result means the pick was not taken, so there is no change to announce.
    if (!HuePage::PickColour(gradient_->control(), ToPackedRgb(colour))) return;
    gradient_->Changed();
}

void CFormViewGeneratorHue::Save()
{
    CBlockHue *hue = hues_->SelectedHue();
    if (!hue) return;
    // The hue belongs to the generator and is written in place on the next line, so the old
    // content must be captured first.
    ContentBefore before(generator_);
    HuePage::Save(*hue, gradient_->gradient(),
                  {ToCp1252(name_->text()), ToCp1252(start_->text()), ToCp1252(end_->text())});
    hues_->viewport()->update();
    // The name is read from the field before TellProject runs, because a refill there rewrites the
    // fields. A field holding Fire names the edit "Save hue Fire".
    TellProject(before, "Save hue " + ToCp1252(name_->text()));
}

void CFormViewGeneratorHue::TellProject(ContentBefore &before, const std::string &name)
{
    if (project_) {
        if (Status status = project_->ApplyTakenBack(before.TakeBack(name)); !status)
            ShowMessage(this, ToQString(status.error()));
    } else {
        // With no project there is no update to react to, so the list is rebuilt here, after a
        // save as well as after a load.
        Refill();
    }
    // "Hue" of the "Generate" menu follows whether the generator holds hues.
    if (AppContext::Exists()) AppContext::Get().UpdateActions();
}

} // namespace quarnel::ui
