/*
 * Edits one tiledata record as text fields and flag boxes, and lists a whole section of records on
 * a second page. Locking the record comes first in LoadFromObject; its values then go through a
 * TileDataPageFields into the controls, and StoreToObject collects them the same way back. Presets
 * and the layer menu change the controls and not the record, so their effect reaches it with the
 * next store. The loaded_ flag ties the two directions together: after a failed read the page is
 * disabled and storing does nothing. The section page has no store step of its own.
 */
#include "ui/pages/block_tiledata_pages.h"

#include "blocks/block_tiledata.h"
#include "items/block_pages.h"
#include "ui/pages/page_support.h"
#include "ui/shell/text_convert.h"
#include "ui/views/report_list_model.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace quarnel::ui {

namespace {

// The layer menu's command numbers, for layers 1 to 29.
constexpr std::array<int, 29> kLayerCommands = {215, 209, 210, 211, 212, 237, 213, 214, 216, 217,
                                                218, 219, 220, 221, 222, 223, 224, 225, 226, 227,
                                                228, 229, 230, 231, 232, 233, 234, 235, 236};

// The box of classic bit n is named 1014 + n, so bit 0 is "1014" and bit 31 is "1045".
constexpr int kFirstFlagBox = 1014;
// The boxes of bits 32 to 63 are named by their bit number.
constexpr int kHighFlagBoxBase = 2000;
// Indexed by the same p as kTileDataPresets, so both need the same order and this one at least as
// many entries.
constexpr const char *kPresetIds[] = {"1074", "1075", "1076", "1077"};

// The rows of the record's text fields: label, control id, field.
struct FieldRow {
    // The label and id are plain C strings so that the table can be constexpr. The member pointer
    // lets load and store walk the same table instead of naming the fields one by one.
    const char *label;
    const char *id;
    std::string TileDataPageFields::*text;
};
// The position here is the grid row and also the index into fields_. Adding or moving a row means
// checking kNameRow, kQualityRow and the size of fields_ in the header.
constexpr std::array<FieldRow, 11> kFieldRows = {{
    {"Name:", "1047", &TileDataPageFields::name},
    {"Weight:", "1063", &TileDataPageFields::weight},
    {"Quality/Layer/LightID", "1064", &TileDataPageFields::quality},
    {"WC:", "1065", &TileDataPageFields::hue},
    {"Gump/Anim:", "1066", &TileDataPageFields::animation},
    {"Height:", "1068", &TileDataPageFields::height},
    {"Unknown1:", "1070", &TileDataPageFields::value},
    {"Unknown2:", "1071", &TileDataPageFields::unknown1},
    {"Unknown3:", "1072", &TileDataPageFields::unknown2},
    {"Unknown4:", "1073", &TileDataPageFields::unknown3},
    {"Value:", "1069", &TileDataPageFields::unknown4},
}};
constexpr std::size_t kNameRow = 0;
constexpr std::size_t kQualityRow = 2; // with the layer menu's "..." button

} // namespace

void CDialogBlockTileData::CreateControls()
{
    auto *layout = new QHBoxLayout(this);

    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(4);
    QPushButton *dots = nullptr;
    const int rows = static_cast<int>(kFieldRows.size());
    // Controls are created in row order, which also gives the Tab order.
    for (int row = 0; row < rows; ++row) {
        const FieldRow &spec = kFieldRows[static_cast<std::size_t>(row)];
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(spec.id));
        fields_[static_cast<std::size_t>(row)] = edit;
        auto *label = new QLabel(QString::fromLatin1(spec.label), this);
        // The field takes the label's text as its accessible name.
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        if (static_cast<std::size_t>(row) == kQualityRow) {
            // Made after its field, so that Tab reaches it next.
            dots = new QPushButton(QStringLiteral("..."), this);
            dots->setObjectName(QStringLiteral("1151"));
            dots->setFixedWidth(28);
            layerButton_ = dots;
            auto *pair = new QHBoxLayout;
            pair->addWidget(edit, 1);
            pair->addWidget(dots);
            fields->addLayout(pair, row, 1);
        } else {
            fields->addWidget(edit, row, 1);
        }
    }
    fields_[kNameRow]->setMinimumWidth(160); // 20 characters
    // The empty row after the last field takes the spare height, which keeps the field rows
    // together at the top.
    fields->setRowStretch(rows, 1);

    auto *presets = new QGroupBox(QStringLiteral("Presets"), this);
    auto *presetLayout = new QGridLayout(presets);
    for (int p = 0; p < static_cast<int>(kTileDataPresets.size()); ++p) {
        QPushButton *button =
            MakeButton(presets, QString::fromLatin1(kTileDataPresets[static_cast<std::size_t>(p)].name), kPresetIds[p]);
        // Fills the grid two to a row: preset 0 and 1 in row 0, preset 2 at row 1, column 0, and
        // preset 3 beside it.
        presetLayout->addWidget(button, p / 2, p % 2);
        // p is captured by value, because the loop variable is gone when the click arrives.
        connect(button, &QPushButton::clicked, this, [this, p] { ApplyPreset(p); });
    }
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(presets);

    // The classic flags and, on a second tab, those of newer clients (bits
    // 32 to 63), so that the page keeps its width.
    auto *flags = new QGroupBox(QStringLiteral("Flags"), this);
    auto *flagGroupLayout = new QVBoxLayout(flags);
    flagTabs_ = new QTabWidget(flags);
    flagTabs_->setObjectName(QStringLiteral("FlagTabs"));
    flagGroupLayout->addWidget(flagTabs_);
    auto *classic = new QWidget(flagTabs_);
    auto *flagLayout = new QGridLayout(classic);
    flagLayout->setVerticalSpacing(2);
    // The boxes run down the first column and then the second. With 32 flags there are 16 rows, so
    // bit 17 lands at row 17 % 16 = 1, column 17 / 16 = 1.
    constexpr int kRows = TileFlag::Count / 2;
    for (int bit = 0; bit < TileFlag::Count; ++bit) {
        auto *box = new QCheckBox(QString::fromLatin1(kTileDataFlagNames[static_cast<std::size_t>(bit)]), classic);
        box->setObjectName(QString::number(kFirstFlagBox + bit));
        flagLayout->addWidget(box, bit % kRows, bit / kRows);
        flags_[static_cast<std::size_t>(bit)] = box;
    }
    flagTabs_->addTab(classic, QStringLiteral("Classic"));

    highFlagPage_ = new QWidget(flagTabs_);
    highFlagPage_->setObjectName(QStringLiteral("HighFlags"));
    highFlagPage_->setToolTip(
        QStringLiteral("Bits 32 to 63 of the 64-bit flags of newer clients (7.0.9.0 and later); a record of a "
                       "classic Tiledata.mul cannot hold them."));
    auto *highLayout = new QGridLayout(highFlagPage_);
    highLayout->setVerticalSpacing(2);
    constexpr int kHighRows = TileFlag::HighCount / 2;
    for (int n = 0; n < TileFlag::HighCount; ++n) {
        // n counts from 0 within this tab and indexes highFlags_, while bit is the number in the
        // 64-bit flags. For n = 5 the bit is 37 and the box is named "2037".
        const int bit = TileFlag::Count + n;
        auto *box = new QCheckBox(QString::fromLatin1(TileDataFlagName(bit)), highFlagPage_);
        box->setObjectName(QString::number(kHighFlagBoxBase + bit));
        highLayout->addWidget(box, n % kHighRows, n / kHighRows);
        highFlags_[static_cast<std::size_t>(n)] = box;
        connect(box, &QCheckBox::toggled, this, &CDialogBlockTileData::ShowHighFlagCount);
    }
    // Added second, because ShowHighFlagCount writes its text to tab index 1. The title stays
    // empty until the call below sets it.
    flagTabs_->addTab(highFlagPage_, QString());
    ShowHighFlagCount();

    layout->addLayout(left, 1);
    layout->addWidget(flags);

    BuildLayerMenu();
    connect(dots, &QPushButton::clicked, this, &CDialogBlockTileData::ShowLayerMenu);
}

// Builds the menu once as a popup frame, since two columns side by side need more than a plain
// menu. Being a Qt::Popup, it closes when the user clicks outside it.
void CDialogBlockTileData::BuildLayerMenu()
{
    layerMenu_ = new QFrame(this, Qt::Popup);
    layerMenu_->setObjectName(QStringLiteral("LayerMenu"));
    layerMenu_->setFrameShape(QFrame::StyledPanel);
    auto *columns = new QHBoxLayout(layerMenu_);
    columns->setContentsMargins(2, 2, 2, 2);
    columns->setSpacing(6);
    // The layers parameter is auto because the two lists passed in need not have the same type.
    // Layer numbers start at 1 and the tables at 0, hence layer - 1: layer 1 uses
    // kLayerCommands[0], which is 215.
    auto addColumn = [&](const char *name, const QString &heading, auto layers) {
        auto *column = new QWidget(layerMenu_);
        column->setObjectName(QString::fromLatin1(name));
        auto *items = new QVBoxLayout(column);
        items->setContentsMargins(0, 0, 0, 0);
        items->setSpacing(0);
        auto *title = new QLabel(heading, column);
        // Disabled so that the heading is drawn greyed and reads as a title, not as a choice.
        title->setEnabled(false);
        title->setContentsMargins(6, 2, 6, 4);
        items->addWidget(title);
        for (int layer : layers) {
            const int command = kLayerCommands[static_cast<std::size_t>(layer - 1)];
            auto *action =
                new QAction(QString::fromLatin1(kTileDataLayerNames[static_cast<std::size_t>(layer - 1)]), column);
            action->setObjectName(QString::number(command));
            auto *item = new QToolButton(column);
            item->setDefaultAction(action);
            // A layer listed in both columns gets the same name twice, so a search by command
            // number has to start from the column's widget.
            item->setObjectName(QString::number(command));
            item->setAutoRaise(true);
            item->setToolButtonStyle(Qt::ToolButtonTextOnly);
            item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            items->addWidget(item);
            // Writes the text of the quality field and leaves the record as it is until
            // StoreToObject runs. The tool button does not close the popup by itself, so it is
            // hidden here.
            connect(action, &QAction::triggered, this, [this, layer] {
                fields_[kQualityRow]->setText(ToQString(QualityTextOfLayer(layer)));
                layerMenu_->hide();
            });
        }
        items->addStretch(1);
        columns->addWidget(column);
    };
    // Holds the layers 1 to 29 in counting order for the first column.
    std::array<int, 29> byNumber{};
    for (int i = 0; i < 29; ++i) byNumber[static_cast<std::size_t>(i)] = i + 1;
    addColumn("ByNumber", QStringLiteral("By Number"), byNumber);
    addColumn("ByDrawPriority", QStringLiteral("By Draw Priority"), kLayersByDrawPriority);
}

void CDialogBlockTileData::ShowLayerMenu()
{
    // The frame is sized to its contents before it is placed. Its top left corner goes to the
    // button's bottom left: for a button 24 pixels high that is the point (0, 24) of the button,
    // converted to screen coordinates.
    layerMenu_->adjustSize();
    layerMenu_->move(layerButton_->mapToGlobal(QPoint(0, layerButton_->height())));
    layerMenu_->show();
}

// Sets or clears the classic boxes covered by the preset, so flags ticked before do not survive
// unless the preset has them too. The boxes of bits 32 to 63 and the text fields are not touched.
void CDialogBlockTileData::ApplyPreset(int preset)
{
    const auto flags = TileDataPresetFlags(preset);
    for (std::size_t bit = 0; bit < flags.size(); ++bit) flags_[bit]->setChecked(flags[bit]);
}

void CDialogBlockTileData::LoadFromObject()
{
    auto *tile = EditedPart();
    // The name field is null until CreateControls has run, so this also covers a call made before
    // the controls exist.
    if (!tile || !fields_[kNameRow]) return;
    // Missing bytes read as 0; what fails is reading them (a patch file
    // changed on disk). A page left blank would save zeros over the record.
    loaded_ = Report(this, tile->Lock());
    setEnabled(loaded_);
    if (!loaded_) return;
    const TileDataPageFields f = TileDataPageFieldsOf(*tile);
    for (std::size_t row = 0; row < kFieldRows.size(); ++row) fields_[row]->setText(ToQString(f.*kFieldRows[row].text));
    for (std::size_t bit = 0; bit < f.flags.size(); ++bit) flags_[bit]->setChecked(f.flags[bit]);
    // Boxes that change here call ShowHighFlagCount through toggled. The call at the end is still
    // needed for a record that changes none of them.
    for (std::size_t n = 0; n < f.highFlags.size(); ++n) highFlags_[n]->setChecked(f.highFlags[n]);
    highFlagPage_->setEnabled(f.highFlagsEditable);
    ShowHighFlagCount();
}

// Counts the ticked boxes and puts the number in the tab's title, so flags on the hidden tab are
// noticed. With three set it reads "Newer clients (3)", with none it has no number.
void CDialogBlockTileData::ShowHighFlagCount()
{
    if (!flagTabs_) return;
    const auto set =
        std::count_if(highFlags_.begin(), highFlags_.end(), [](QCheckBox *box) { return box && box->isChecked(); });
    flagTabs_->setTabText(1, set ? QStringLiteral("Newer clients (%1)").arg(set) : QStringLiteral("Newer clients"));
}

void CDialogBlockTileData::StoreToObject()
{
    auto *tile = EditedPart();
    // Without loaded_, the empty or outdated controls of a record that could not be read would be
    // written over it.
    if (!tile || !fields_[kNameRow] || !loaded_) return;
    TileDataPageFields f;
    // Mirrors LoadFromObject: the same row table and loops, with the text turned back into code
    // page 1252. A field added to one direction has to be added to the other.
    for (std::size_t row = 0; row < kFieldRows.size(); ++row) f.*kFieldRows[row].text = ToCp1252(fields_[row]->text());
    for (std::size_t bit = 0; bit < f.flags.size(); ++bit) f.flags[bit] = flags_[bit]->isChecked();
    for (std::size_t n = 0; n < f.highFlags.size(); ++n) f.highFlags[n] = highFlags_[n]->isChecked();
    Report(this, StoreTileDataPage(f, *tile));
}

// Sets up a read-only header field above a list that allows one selected row. The model is created
// first because the list is built on it.
void CDialogBlockTileDataSection::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    header_ = new QLineEdit(this);
    header_->setObjectName(QStringLiteral("1067"));
    header_->setReadOnly(true);
    auto *headerLabel = new QLabel(QStringLiteral("Header:"), this);
    headerLabel->setBuddy(header_);
    top->addWidget(headerLabel);
    top->addWidget(header_);
    top->addStretch(1);
    model_ = new ReportListModel(this);
    list_ = MakeReportList(this, model_, "1076");
    list_->setAccessibleName(QStringLiteral("Records"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
}

void CDialogBlockTileDataSection::LoadFromObject()
{
    auto *section = EditedPart();
    if (!section || !model_) return;
    // Locking again would replace the records the tree's nodes show.
    if (!Report(this, section->EnsureLocked())) return;
    header_->setText(QString::number(section->header));
    model_->Clear();
    // Columns and rows are added between BeginFill and EndFill, and the model is applied to the
    // view after that. The columns depend on the section's data format, so they are set again on
    // each load.
    model_->BeginFill();
    CBlockTileDataSection::InsertListColumns(*model_, section->DataFormat());
    section->AddListRows(*model_);
    model_->EndFill();
    model_->ApplyTo(*list_);
}

QUARNEL_REGISTER_PAGE(CDialogBlockTileData);
QUARNEL_REGISTER_PAGE(CDialogBlockTileDataSection);

} // namespace quarnel::ui
