/*
 * Lets the user pick animation frames from files, a folder or a sprite sheet, and imports them
 * into an item's animation slots. The three loaders turn their input into frame sets and end in
 * TakeSource, which stores them and leads to Refresh. Refresh is the centre: each change of set,
 * slot or reference point runs it, and it encodes the shown set, fills the preview and builds the
 * edit that OK would apply. That edit waits in pending_, and OK is enabled while one is ready.
 * Nothing reaches the project until Accept hands the edit over.
 */
#include "ui/pages/frames_import_dialog.h"

#include "base/text.h"
#include "blocks/block_anim.h"
#include "gamefiles/anim_sheet.h"
#include "items/complete.h"
#include "ui/controls/control_drawing.h"
#include "ui/pages/block_anim_pages.h"
#include "ui/pages/page_support.h"
#include "ui/shell/folder_dialog.h"
#include "ui/shell/project_document.h"
#include "ui/shell/prompts.h"
#include "ui/shell/text_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarnel::ui {

namespace {

constexpr int kPreviewSize = 240;
constexpr int kPaletteCell = 9;
// With 32 cells of 9 pixels and a closing line, the strip is 32 * 9 + 1 = 289 pixels wide.
constexpr int kPaletteColumns = 32;

QPushButton *NamedButton(QWidget *parent, const QString &text, const char *name)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Inside a dialog, a focused auto-default button would react to Enter. Turning that off leaves
    // Enter to the dialog's own default button.
    button->setAutoDefault(false);
    return button;
}

// Gives the text of a set that knows its slot: action, direction and number of frames, with "1
// frame" but "2 frames".
QString SetLabel(AnimBodyGroup group, const AnimFrameSet &set)
{
    const std::size_t n = set.pictures.size();
    return QString::fromStdString(Format("%s, %s: %zu %s", AnimActionName(group, set.action).c_str(),
                                         AnimDirectionName(set.direction), n, n == 1 ? "frame" : "frames"));
}

} // namespace

// ---------------------------------------------------------------- source view

FramesSourceView::FramesSourceView(QWidget *parent) : CXAnimCtrl(parent)
{
    setCursor(Qt::CrossCursor);
    setToolTip(QStringLiteral("Drag the cross to move the reference point"));
}

// The size is raised to at least 1 by 1, because WidgetPoint divides by it.
void FramesSourceView::SetPictureSize(int width, int height)
{
    pictureSize_ = {std::max(width, 1), std::max(height, 1)};
    SetFrameSize(pictureSize_.width(), pictureSize_.height());
}

// Moves the cross without emitting centreChosen. Refresh relies on this: it sets the cross itself,
// and a signal from here would start it again.
void FramesSourceView::SetCross(int x, int y)
{
    cross_ = {x, y};
    hasCross_ = true;
    update();
}

// Scales a picture coordinate to where the frame is drawn. With a picture 100 wide drawn 200 wide
// from x = 20, picture x 30 becomes 20 + 30 * 200 / 100 = 80.
QPoint FramesSourceView::WidgetPoint(QPoint picturePoint) const
{
    const QRect target = frameRect();
    return {target.left() + picturePoint.x() * target.width() / pictureSize_.width(),
            target.top() + picturePoint.y() * target.height() / pictureSize_.height()};
}

// The reverse of WidgetPoint: in the same example, widget x 80 gives (80 - 20) * 100 / 200 = 30.
// The result is not limited to the picture, so a point left of the frame or above it can come out
// negative. An empty frame area gives (0, 0) instead of a division by zero.
QPoint FramesSourceView::PicturePoint(QPoint widgetPoint) const
{
    const QRect target = frameRect();
    if (target.isEmpty()) return {};
    return {(widgetPoint.x() - target.left()) * pictureSize_.width() / target.width(),
            (widgetPoint.y() - target.top()) * pictureSize_.height() / target.height()};
}

void FramesSourceView::paintEvent(QPaintEvent *event)
{
    // The base class paints the frame first, so the cross lies on top of it.
    CXAnimCtrl::paintEvent(event);
    if (!hasCross_ || frameCount() == 0) return;
    QPainter painter(this);
    const QPoint at = WidgetPoint(cross_);
    constexpr int kArm = 7;
    // A dark outline keeps the cross visible on light and dark frames.
    for (const auto &[colour, width] : {std::pair{QColor(Qt::black), 3}, std::pair{QColor(255, 64, 64), 1}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(at.x() - kArm, at.y(), at.x() + kArm, at.y());
        painter.drawLine(at.x(), at.y() - kArm, at.x(), at.y() + kArm);
    }
}

// A left press on a shown frame starts the drag and puts the cross under the pointer at once.
// Other presses go to the base class.
void FramesSourceView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || frameCount() == 0) return CXAnimCtrl::mousePressEvent(event);
    dragging_ = true;
    const QPoint p = PicturePoint(event->position().toPoint());
    SetCross(p.x(), p.y());
}

// Moves the cross with the pointer and emits nothing, so the result preview still shows the old
// point during the drag.
void FramesSourceView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_) return CXAnimCtrl::mouseMoveEvent(event);
    const QPoint p = PicturePoint(event->position().toPoint());
    SetCross(p.x(), p.y());
}

// Ends the drag and reports the final point. A click without any movement comes through here too,
// so it also sets the reference point.
void FramesSourceView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragging_ || event->button() != Qt::LeftButton) return CXAnimCtrl::mouseReleaseEvent(event);
    dragging_ = false;
    const QPoint p = PicturePoint(event->position().toPoint());
    SetCross(p.x(), p.y());
    // Encoding again only on release keeps the drag smooth.
    emit centreChosen(p.x(), p.y());
}

// ---------------------------------------------------------------- palette

PaletteStrip::PaletteStrip(QWidget *parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); }

void PaletteStrip::SetColours(const std::vector<QColor> &colours)
{
    colours_ = colours;
    update();
}

QSize PaletteStrip::sizeHint() const
{
    // Rounds up to full rows: 32 entries need (32 + 31) / 32 = 1 row, 33 need 2. The extra pixel
    // in both directions leaves room for the last cell's right and bottom border.
    constexpr int rows = (static_cast<int>(AnimLayout::kPaletteSize) + kPaletteColumns - 1) / kPaletteColumns;
    return {kPaletteColumns * kPaletteCell + 1, rows * kPaletteCell + 1};
}

void PaletteStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (int place = 0; place < static_cast<int>(AnimLayout::kPaletteSize); ++place) {
        const QRect cell((place % kPaletteColumns) * kPaletteCell, (place / kPaletteColumns) * kPaletteCell,
                         kPaletteCell, kPaletteCell);
        // colours_ starts at palette place 1, so place 0 stays an empty cell and place 33, in the
        // second row and second column, shows colours_[32]. Places beyond the list are drawn as
        // empty cells as well.
        const int k = place - 1;
        if (k >= 0 && k < static_cast<int>(colours_.size()))
            painter.fillRect(cell, colours_[static_cast<std::size_t>(k)]);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(cell.adjusted(0, 0, 0, 0));
    }
}

// ---------------------------------------------------------------- dialog

CDialogFramesImport::CDialogFramesImport(CComplete &item, ProjectDocument &project, QWidget *parent)
    : QDialog(parent), item_(item), project_(project)
{
    setObjectName(QStringLiteral("framesImportDialog"));
    setWindowTitle(QStringLiteral("Import frames into ") + QString::fromStdString(Cp1252ToUtf8(item.GetWindowTitle())));
    // Must come before BuildControls, which fills the action list from group_. An item without
    // animation slots leaves group_ at its initial value.
    if (const auto anims = AnimSlotsOf(item)) group_ = anims->group;
    BuildControls();
    // Brings the dialog into its state without a source: no frames, dashes for the figures and OK
    // disabled.
    Refresh();
}

CDialogFramesImport::~CDialogFramesImport() = default;

void CDialogFramesImport::BuildControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *sourceRow = new QHBoxLayout;
    QPushButton *files = NamedButton(this, QStringLiteral("Files..."), "framesFiles");
    QPushButton *folder = NamedButton(this, QStringLiteral("Folder..."), "framesFolder");
    QPushButton *sheet = NamedButton(this, QStringLiteral("Sheet..."), "framesSheet");
    sheet->setToolTip(QStringLiteral("A sprite sheet's JSON description; tags ACTION_DIRECTION name the slots"));
    sourceName_ = new QLabel(
        QStringLiteral("Choose picture files in order, a folder of ACTION/DIRECTION folders, or a sprite sheet."),
        this);
    sourceName_->setObjectName(QStringLiteral("framesSourceName"));
    sourceName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sourceRow->addWidget(files);
    sourceRow->addWidget(folder);
    sourceRow->addWidget(sheet);
    sourceRow->addWidget(sourceName_, 1);
    layout->addLayout(sourceRow);

    auto *targets = new QGridLayout;
    foundSets_ = new QComboBox(this);
    foundSets_->setObjectName(QStringLiteral("framesFound"));
    foundSets_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    allFound_ = new QCheckBox(QStringLiteral("All found, each into its own slot"), this);
    allFound_->setObjectName(QStringLiteral("framesAllFound"));
    action_ = new QComboBox(this);
    action_->setObjectName(QStringLiteral("framesAction"));
    // Items are added in number order, so the combo's index is the action number. The loaders and
    // Refresh use currentIndex() as the action, and the direction list below works the same way.
    for (int a = 0; a < AnimActionsPerBody(group_); ++a)
        action_->addItem(QString::fromStdString(Format("%d - %s", a, AnimActionName(group_, a).c_str())));
    direction_ = new QComboBox(this);
    direction_->setObjectName(QStringLiteral("framesDirection"));
    for (int d = 0; d < AnimNumbering::kDirections; ++d) direction_->addItem(QString::fromLatin1(AnimDirectionName(d)));
    targets->addWidget(new QLabel(QStringLiteral("Frames found:"), this), 0, 0);
    targets->addWidget(foundSets_, 0, 1);
    targets->addWidget(allFound_, 0, 2, 1, 2);
    targets->addWidget(new QLabel(QStringLiteral("Into action:"), this), 1, 0);
    targets->addWidget(action_, 1, 1);
    targets->addWidget(new QLabel(QStringLiteral("Direction:"), this), 1, 2);
    targets->addWidget(direction_, 1, 3);
    targets->setColumnStretch(4, 1);
    layout->addLayout(targets);

    auto *previews = new QHBoxLayout;
    // Builds one preview column: title, view and a wrapped hint. The hint gets the view's width,
    // so that long text does not widen the column.
    auto column = [this](const QString &title, QWidget *view, const QString &hint) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(title, this));
        box->addWidget(view);
        auto *below = new QLabel(hint, this);
        below->setWordWrap(true);
        below->setFixedWidth(kPreviewSize);
        box->addWidget(below);
        box->addStretch(1);
        return box;
    };
    source_ = new FramesSourceView(this);
    source_->setObjectName(QStringLiteral("framesSource"));
    source_->setFixedSize(kPreviewSize, kPreviewSize);
    source_->SetBackgroundMode(static_cast<int>(BackgroundMode::Checkered));
    result_ = new CXAnimCtrl(this);
    result_->setObjectName(QStringLiteral("framesResult"));
    result_->setFixedSize(kPreviewSize, kPreviewSize);
    result_->SetBackgroundMode(static_cast<int>(BackgroundMode::Checkered));
    previews->addLayout(
        column(QStringLiteral("Source:"), source_, QStringLiteral("Drag the cross to move the reference point.")));
    previews->addLayout(column(QStringLiteral("Result:"), result_,
                               QStringLiteral("The entry as the client draws it, standing on its reference point.")));

    auto *encoding = new QVBoxLayout;
    encoding->addWidget(new QLabel(QStringLiteral("Palette of the result:"), this));
    palette_ = new PaletteStrip(this);
    palette_->setObjectName(QStringLiteral("framesPalette"));
    encoding->addWidget(palette_);
    auto *figures = new QFormLayout;
    // The order has to match the texts array in Refresh, which fills figures_ by index.
    const std::array<std::pair<const char *, const char *>, 6> named = {{{"Frames:", "framesFrames"},
                                                                         {"Colours in:", "framesColoursIn"},
                                                                         {"Kept exactly:", "framesColoursKept"},
                                                                         {"Lost:", "framesColoursLost"},
                                                                         {"Mean error:", "framesMeanError"},
                                                                         {"Reference point:", "framesCentre"}}};
    for (std::size_t k = 0; k < named.size(); ++k) {
        figures_[k] = new QLabel(this);
        figures_[k]->setObjectName(QString::fromLatin1(named[k].second));
        figures->addRow(QString::fromLatin1(named[k].first), figures_[k]);
    }
    encoding->addLayout(figures);
    encoding->addStretch(1);
    previews->addLayout(encoding, 1);
    layout->addLayout(previews, 1);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("framesMessage"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("framesOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("framesCancel"));
    layout->addWidget(buttons);

    // The connections come last on purpose. Adding the first item to a combo box changes its
    // current index, and an earlier connection would run Refresh before the controls it uses
    // exist.
    connect(files, &QPushButton::clicked, this, &CDialogFramesImport::ChooseFiles);
    connect(folder, &QPushButton::clicked, this, &CDialogFramesImport::ChooseFolder);
    connect(sheet, &QPushButton::clicked, this, &CDialogFramesImport::ChooseSheet);
    connect(foundSets_, &QComboBox::currentIndexChanged, this, &CDialogFramesImport::FoundChosen);
    connect(allFound_, &QCheckBox::toggled, this, &CDialogFramesImport::Refresh);
    connect(action_, &QComboBox::currentIndexChanged, this, &CDialogFramesImport::Refresh);
    connect(direction_, &QComboBox::currentIndexChanged, this, &CDialogFramesImport::Refresh);
    connect(source_, &FramesSourceView::centreChosen, this, &CDialogFramesImport::SetCentre);
    // OK goes to Accept and not directly to QDialog::accept, so that the dialog can stay open when
    // applying fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialogFramesImport::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CDialogFramesImport::ChooseFiles()
{
    const QStringList chosen = AskOpenFiles(this, QStringLiteral("Frames"), LastImageFolder(),
                                            QtFileFilter("Pictures (*.png *.gif *.bmp *.tga *.tif *.tiff *.jpg "
                                                         "*.jpeg)|*.png;*.gif;*.bmp;*.tga;*.tif;*.tiff;*.jpg;*.jpeg|"
                                                         "All Files (*.*)|*.*|"));
    // Cancelling leaves the current source and its preview as they are.
    if (chosen.isEmpty()) return;
    RememberImageFolder(chosen.front());
    std::vector<std::filesystem::path> paths;
    for (const QString &file : chosen) paths.push_back(QStringToPath(file));
    LoadFiles(paths);
}

void CDialogFramesImport::ChooseFolder()
{
    // An empty optional means that no folder was chosen, and the current source stays.
    if (const std::optional<QString> folder = AskFolder(this, LastImageFolder())) LoadFolder(QStringToPath(*folder));
}

void CDialogFramesImport::ChooseSheet()
{
    const QString chosen = AskOpenFile(this, QStringLiteral("Sprite sheet"), LastImageFolder(),
                                       QtFileFilter("Sprite sheet descriptions (*.json)|*.json|All Files (*.*)|*.*|"));
    if (chosen.isEmpty()) return;
    RememberImageFolder(chosen);
    LoadSheet(QStringToPath(chosen));
}

// Loads the pictures as one set without a slot of its own. The list must not be empty, because the
// name is taken from front(); three files give the first path followed by "and 2 more".
void CDialogFramesImport::LoadFiles(const std::vector<std::filesystem::path> &files)
{
    const QString name =
        files.size() == 1
            ? QString::fromStdString(files.front().string())
            : QString::fromStdString(Format("%s and %zu more", files.front().string().c_str(), files.size() - 1));
    auto set = LoadFramePictures(files);
    // Set before TakeSource, which reads it to label the sets and to tick "All found".
    setsHaveSlots_ = false;
    if (!set) return TakeSource(Fail(set.error()), name, {});
    // The set starts with the slot selected now. Later choices still count, because Refresh passes
    // the current indexes to FrameSetsToImport.
    set->action = action_->currentIndex();
    set->direction = direction_->currentIndex();
    std::vector<AnimFrameSet> sets;
    sets.push_back(std::move(*set));
    TakeSource(std::move(sets), name, {});
}

// Loads a folder whose subfolders name the slots, so the sets arrive with action and direction
// filled in.
void CDialogFramesImport::LoadFolder(const std::filesystem::path &folder)
{
    auto found = LoadFrameFolder(folder, group_);
    setsHaveSlots_ = true;
    const QString name = QString::fromStdString(folder.string());
    if (!found) return TakeSource(Fail(found.error()), name, {});
    QStringList notes;
    for (const std::string &note : found->notes) notes << QString::fromStdString(note);
    // A folder without any set is not treated as an error. The explanation goes in front of the
    // loader's own notes, and with no set to show OK stays disabled.
    if (found->sets.empty()) notes.prepend(name + QStringLiteral(" holds no ACTION/DIRECTION folder of pictures."));
    TakeSource(std::move(found->sets), name, notes.join('\n'));
}

// A sheet sits between the other two sources: with tags its sets know their slots as a folder's
// do, without tags they take the slot selected in the dialog.
void CDialogFramesImport::LoadSheet(const std::filesystem::path &jsonFile)
{
    auto sheet = LoadAnimSheet(jsonFile, group_);
    const QString name = QString::fromStdString(jsonFile.string());
    // A sheet that failed to load counts as having no slots, and the test of sheet comes first so
    // that its contents are not read then.
    setsHaveSlots_ = sheet && sheet->tagged;
    if (!sheet) return TakeSource(Fail(sheet.error()), name, {});
    if (!sheet->tagged)
        for (AnimFrameSet &set : sheet->sets) {
            set.action = action_->currentIndex();
            set.direction = direction_->currentIndex();
        }
    QStringList notes;
    for (const std::string &note : sheet->notes) notes << QString::fromStdString(note);
    // The reference point given with the sheet becomes the starting one in place of the default
    // options.
    AnimEncodeOptions start;
    start.centreX = sheet->centreX;
    start.centreY = sheet->centreY;
    TakeSource(std::move(sheet->sets), name, notes.join('\n'), start);
}

// The common end of the three loaders: replaces the source, its reference point and the list of
// sets, then brings the dialog up to date. On an error the old sets are dropped too, so a result
// from the previous source cannot be imported by mistake.
void CDialogFramesImport::TakeSource(Result<std::vector<AnimFrameSet>> sets, const QString &name, const QString &notes,
                                     const AnimEncodeOptions &start)
{
    sourceName_->setText(name);
    sourceName_->setToolTip(name);
    // A new source starts from its own reference point or the core's.
    options_ = start;
    found_.clear();
    // Stays in force to the end of the function. Without it, clear() and the first addItem() would
    // change the index and run FoundChosen while the list is still being filled.
    const QSignalBlocker quietList(foundSets_);
    foundSets_->clear();
    if (!sets) {
        // Refresh has to come first, because it clears the message that ShowProblem then sets.
        Refresh();
        ShowProblem(QString::fromStdString(sets.error()));
        return;
    }
    found_ = std::move(*sets);
    for (const AnimFrameSet &set : found_) {
        const std::size_t n = set.pictures.size();
        // Sets without a slot are listed by their number of frames, since the slot they carry was
        // merely taken from the dialog.
        foundSets_->addItem(setsHaveSlots_ ? SetLabel(group_, set)
                                           : QString::fromStdString(Format("%zu %s", n, n == 1 ? "frame" : "frames")));
    }
    {
        // Ticking the box would otherwise run Refresh once here and again through FoundChosen,
        // encoding the frames twice.
        const QSignalBlocker quiet(allFound_);
        allFound_->setChecked(setsHaveSlots_);
    }
    // Called by hand because the list's signals are blocked.
    FoundChosen();
    // Notes must not cover a problem found by Refresh. They are plain messages, and the next
    // Refresh clears them.
    if (!notes.isEmpty() && errorText().isEmpty()) message_->setText(notes);
}

void CDialogFramesImport::FoundChosen()
{
    // The index is -1 for an empty list, which the range test below rejects.
    const int k = foundSets_->currentIndex();
    // A folder's or a sheet's tagged set goes to its own slot unless the
    // author picks another.
    if (setsHaveSlots_ && k >= 0 && k < static_cast<int>(found_.size())) {
        // With both combos quiet, the two changes lead to the single Refresh at the end and not to
        // one each.
        const QSignalBlocker quietAction(action_);
        const QSignalBlocker quietDirection(direction_);
        action_->setCurrentIndex(found_[static_cast<std::size_t>(k)].action);
        direction_->setCurrentIndex(found_[static_cast<std::size_t>(k)].direction);
    }
    Refresh();
}

// Keeps the chosen point in options_, which applies to the whole source. When several sets are
// imported together, a point dragged on the one shown is used for the others as well.
void CDialogFramesImport::SetCentre(int x, int y)
{
    options_.centreX = x;
    options_.centreY = y;
    Refresh();
}

// The label also shows harmless notes, so the "problem" property decides whether its text counts
// as an error.
QString CDialogFramesImport::errorText() const
{
    return message_->property("problem").toBool() ? message_->text() : QString();
}

// Shows a problem, or clears the message when the text is empty. In both cases OK is disabled and
// the waiting edit dropped, so an edit cannot outlive the choices it was built from.
void CDialogFramesImport::ShowProblem(const QString &text)
{
    message_->setText(text);
    message_->setProperty("problem", !text.isEmpty());
    message_->setStyleSheet(text.isEmpty() ? QString() : QStringLiteral("color: #b00000;"));
    ok_->setEnabled(false);
    pending_.reset();
}

// Empties the result side before a new encoding, so that figures from an earlier one do not remain
// if this one fails.
void CDialogFramesImport::ClearResult()
{
    report_.reset();
    pending_.reset();
    result_->RemoveFrames();
    palette_->SetColours({});
    for (QLabel *figure : figures_) figure->setText(QStringLiteral("-"));
}

// Rebuilds everything that depends on the source, the slot and the reference point. It starts by
// disabling OK and enables it in its last line, so each early return leaves the dialog unable to
// import.
void CDialogFramesImport::Refresh()
{
    ShowProblem({});
    const bool several = setsHaveSlots_ && found_.size() > 1;
    foundSets_->setEnabled(several);
    allFound_->setEnabled(setsHaveSlots_);
    // When all sets go to their own slots, the action and direction selected here do not apply, so
    // both lists are disabled.
    const bool all = setsHaveSlots_ && allFound_->isChecked();
    action_->setEnabled(!all);
    direction_->setEnabled(!all);
    ClearResult();

    const int shown = foundSets_->currentIndex();
    // Without a set to show, the source view is emptied as well and nothing is encoded.
    if (shown < 0 || shown >= static_cast<int>(found_.size())) {
        source_->RemoveFrames();
        return;
    }
    const AnimFrameSet &set = found_[static_cast<std::size_t>(shown)];
    source_->RemoveFrames();
    const std::vector<Picture> canvases = FrameSetCanvases(set);
    // The size of the first canvas sets the scale in which the cross is placed and read.
    if (!canvases.empty()) source_->SetPictureSize(canvases.front().width(), canvases.front().height());
    for (const Picture &canvas : canvases) source_->AddFrame(canvas);
    source_->Play();

    auto encoded = EncodeFrameSet(set, options_);
    // The source frames are already playing at this point, so the user still sees them next to the
    // message.
    if (!encoded) return ShowProblem(QString::fromStdString(encoded.error()));
    const AnimEncodeReport &r = encoded->report;
    report_ = r;
    // The encoder reports the reference point it used, so the cross is right even if the user has
    // not chosen one.
    source_->SetCross(r.centreX, r.centreY);
    PreviewInAnimCtrl(*result_, *encoded->entry);
    result_->Play();
    std::vector<QColor> colours;
    // Skips place 0, matching PaletteStrip, which draws the first colour at place 1. A palette of
    // 3 reads places 1 to 3; the second test keeps the index inside the array.
    for (std::size_t place = 1; place <= r.paletteSize && place < AnimLayout::kPaletteSize; ++place)
        colours.push_back(ToQColor(encoded->entry->palette[place].ToRgb()));
    palette_->SetColours(colours);
    // Colours kept are those read minus those lost: 300 in and 45 lost give 255 kept. The order
    // follows the labels made in BuildControls.
    const std::array<std::string, 6> texts = {
        Format("%zu", r.frames),
        Format("%zu", r.coloursIn),
        Format("%zu in a palette of %zu", r.coloursIn - r.coloursLost, r.paletteSize),
        Format("%zu", r.coloursLost),
        Format("%.1f", r.meanError),
        Format("%d, %d", r.centreX, r.centreY)};
    for (std::size_t k = 0; k < texts.size(); ++k) figures_[k]->setText(QString::fromStdString(texts[k]));

    // The edit OK applies, built now so that what cannot be imported shows
    // before anything changes.
    const auto sets = FrameSetsToImport(found_, all, static_cast<std::size_t>(shown), action_->currentIndex(),
                                        direction_->currentIndex());
    // The preview covers the set shown, while this takes in the sets to be imported. It can
    // therefore fail after a good preview, which then stays visible with OK disabled.
    auto imported = ImportFramesEdit(item_, sets, options_);
    if (!imported) return ShowProblem(QString::fromStdString(imported.error()));
    pending_ = std::move(*imported);
    ok_->setEnabled(true);
}

// Applies the prepared edit and closes the dialog if that succeeds. Without an edit it does
// nothing.
void CDialogFramesImport::Accept()
{
    if (!pending_ || !pending_->edit) return;
    if (Status applied = project_.Apply(std::move(pending_->edit)); !applied) {
        // The edit was moved into Apply and cannot be used again. ShowProblem drops the rest of
        // pending_ and disables OK until a new choice runs Refresh.
        ShowProblem(QString::fromStdString(applied.error()));
        return;
    }
    pending_.reset();
    accept();
}

} // namespace quarnel::ui
