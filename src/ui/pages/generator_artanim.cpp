/*
 * Shows a generator's entries as a list of lines in a fixed-width font, with the current one's
 * numbers in read-only fields below. Refill carries data from the generator to the screen: it
 * rebuilds the rows and ends in ShowSelected, which also runs when the current row changes. A
 * chosen file is read straight into the generator. With a project, the change is then handed over
 * as one named edit and the page refills when the project reports an update of this generator;
 * without one, the page refills itself. The two other windows here only set a title.
 */
#include "ui/pages/generator_artanim.h"

#include "blocks/block_artanim.h"
#include "edit/change_taken_back.h"
#include "items/generators.h"
#include "model/config.h"
#include "ui/shell/original_file_prompt.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"
#include "ui/views/report_list_model.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace quarnel::ui {

CFormViewGeneratorArtAnim::CFormViewGeneratorArtAnim(CGeneratorArtAnim &generator, ProjectDocument *project,
                                                     LastFolders &folders, QWidget *parent)
    : QWidget(parent), generator_(generator), project_(project), folders_(folders)
{
    setWindowTitle(ToQString(generator.GetWindowTitle()));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto *load = new QPushButton(QStringLiteral("Load original AnimData.mul"), this);
    load->setObjectName(QStringLiteral("LoadOriginalAnimData"));
    connect(load, &QPushButton::clicked, this, &CFormViewGeneratorArtAnim::Load);
    buttons->addWidget(load);
    buttons->addStretch();

    rows_ = new ReportListModel(this);
    list_ = NewReportView(this, QStringLiteral("1058"), rows_);
    // The lines line up in columns of figures.
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(list_, 1);

    // The selected entry, shown only.
    auto *details = new QHBoxLayout;
    layout->addLayout(details);
    auto *fields = new QFormLayout;
    details->addLayout(fields);
    // Adds one labelled row to the form and returns its edit, so that ShowSelected can fill it
    // later.
    auto field = [this, fields](const QString &label) {
        auto *edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setFixedWidth(60);
        fields->addRow(label, edit);
        return edit;
    };
    unknown_ = field(QStringLiteral("Unknown:"));
    count_ = field(QStringLiteral("Frame Count:"));
    interval_ = field(QStringLiteral("Frame Interval:"));
    start_ = field(QStringLiteral("Frame Start:"));
    frames_ = new QListWidget(this);
    frames_->setMaximumHeight(120);
    details->addWidget(frames_, 1);
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CFormViewGeneratorArtAnim::ShowSelected);

    // The first fill has to wait until here, because it ends in ShowSelected, which writes to the
    // four fields and the frame list.
    Refill();
    if (project_)
        connect(project_, &ProjectDocument::updated, this, [this](QWidget *sender, const UpdateHint *hint) {
            // An edit of the generator, this page's own included, or its undo.
            if (sender != this && hint && hint->object == &generator_) Refill();
        });
}

void CFormViewGeneratorArtAnim::Load()
{
    // The client's file is AnimData.mul; the list shows it under either name.
    const QString path =
        AskOriginalFile(folders_, this, "*.mul", "ArtAnim Files (ArtAnim.mul) (ArtAnim.mul AnimData.mul animdata.mul)");
    if (!path.isEmpty()) LoadFile(path);
}

void CFormViewGeneratorArtAnim::LoadFile(const QString &path)
{
    // Made before ReadFile writes into the generator, since the edit handed to the project is the
    // difference from the content at this point.
    ContentBefore before(generator_);
    if (const Status read = generator_.ReadFile(QStringToPath(path)); !read) {
        ShowMessage(this, ToQString(read.error()), QMessageBox::Critical);
        return;
    }
    // Without a project no updated signal arrives to bring in the new rows, so the page refills at
    // once.
    if (!project_) {
        Refill();
        return;
    }
    // The edit is named after the bare file name: a path ending in data/animdata.mul gives "Load
    // animdata.mul".
    const std::string name = "Load " + ToCp1252(QFileInfo(path).fileName());
    if (Status status = project_->ApplyTakenBack(before.TakeBack(name)); !status)
        ShowMessage(this, ToQString(status.error()));
}

// ShowSelected is called outright at the end, so the fields follow the new rows even if the view
// reports no change of its current row.
void CFormViewGeneratorArtAnim::Refill()
{
    rows_->BeginFill();
    rows_->Clear();
    generator_.FillInfoList(*rows_);
    rows_->EndFill();
    rows_->ApplyTo(*list_);
    ShowSelected();
}

void CFormViewGeneratorArtAnim::ShowSelected()
{
    const QModelIndex current = list_->currentIndex();
    // No current row, or a row whose object is not a CBlockArtAnim, gives null here; the fields
    // are then cleared and left empty.
    auto *anim = current.isValid() ? dynamic_cast<CBlockArtAnim *>(rows_->ObjectAt(current.row())) : nullptr;
    frames_->clear();
    for (QLineEdit *edit : {unknown_, count_, interval_, start_}) edit->clear();
    if (!anim) return;
    unknown_->setText(QString::number(anim->unknown));
    count_->setText(QString::number(anim->frameCount));
    interval_->setText(QString::number(anim->interval));
    start_->setText(QString::number(anim->start));
    // Both limits hold, so the stored values are not overrun: a frameCount of 5 with 3 stored
    // values lists 3, and a frameCount of 2 with 3 stored lists 2.
    for (std::size_t k = 0; k < anim->frameCount && k < anim->frames.size(); ++k)
        frames_->addItem(QString::number(anim->frames[k]));
}

CFormViewGeneratorStatic::CFormViewGeneratorStatic(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Static Generator"));
}

CFormViewGeneratorMulti::CFormViewGeneratorMulti(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Multi Generator"));
}

} // namespace quarnel::ui
