#pragma once
// CDialogFramesImport, "Import frames": an artist's pictures (files in order,
// where a GIF gives all its frames, an ACTION/DIRECTION folder, or a sprite
// sheet's JSON description) made into
// animation entries of a creature or an animated gear item. The source plays
// beside the entry the core builds from it, with that entry's palette and the
// encoding's figures; dragging the cross on the source moves the reference
// point. OK applies the import to the project as one edit.

#include "edit/anim_frame_edits.h"
#include "ui/controls/anim_ctrl.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quarnel {
class CComplete;
class ProjectDocument;
} // namespace quarnel

namespace quarnel::ui {

// The source frames with a cross on the reference point, which the mouse
// drags; a release reports the point in the pictures' coordinates.
class FramesSourceView : public CXAnimCtrl {
    Q_OBJECT
public:
    explicit FramesSourceView(QWidget *parent = nullptr);

    void SetPictureSize(int width, int height);
    void SetCross(int x, int y);
    QPoint cross() const { return cross_; }
    // Where a point of the pictures is drawn, and back.
    QPoint WidgetPoint(QPoint picturePoint) const;
    QPoint PicturePoint(QPoint widgetPoint) const;

signals:
    void centreChosen(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSize pictureSize_{1, 1};
    QPoint cross_;
    bool hasCross_ = false;
    bool dragging_ = false;
};

// The 256 places of an entry's palette; place 0 and the places past the used
// ones are drawn empty.
class PaletteStrip : public QWidget {
    Q_OBJECT
public:
    explicit PaletteStrip(QWidget *parent = nullptr);
    void SetColours(const std::vector<QColor> &colours);
    int colourCount() const { return static_cast<int>(colours_.size()); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<QColor> colours_; // places 1 and up
};

class CDialogFramesImport : public QDialog {
    Q_OBJECT
public:
    // item is the project's own item and project its document; both must
    // outlive the dialog.
    CDialogFramesImport(CComplete &item, ProjectDocument &project, QWidget *parent = nullptr);
    ~CDialogFramesImport() override;

    // What "Files...", "Folder..." and "Sheet..." do once their dialogs
    // answered.
    void LoadFiles(const std::vector<std::filesystem::path> &files);
    void LoadFolder(const std::filesystem::path &folder);
    void LoadSheet(const std::filesystem::path &jsonFile);
    // The reference point in the source pictures' coordinates, as a drag
    // on the source sets it; the frames are encoded again.
    void SetCentre(int x, int y);

    // The shown set's encoding; none while there is nothing to import or it
    // failed.
    const std::optional<AnimEncodeReport> &report() const { return report_; }
    QString errorText() const;
    FramesSourceView *sourceView() const { return source_; }
    CXAnimCtrl *resultView() const { return result_; }
    PaletteStrip *paletteStrip() const { return palette_; }

    QSize sizeHint() const override { return {760, 560}; }

private:
    void BuildControls();
    void ChooseFiles();
    void ChooseFolder();
    void ChooseSheet();
    // start is the reference point a new source begins with.
    void TakeSource(Result<std::vector<AnimFrameSet>> sets, const QString &name, const QString &notes,
                    const AnimEncodeOptions &start = {});
    void FoundChosen();
    void Refresh();
    void ShowProblem(const QString &text);
    void ClearResult();
    void Accept();

    CComplete &item_;
    ProjectDocument &project_;
    AnimBodyGroup group_ = AnimBodyGroup::People;
    std::vector<AnimFrameSet> found_;
    bool setsHaveSlots_ = false; // a folder's or a tagged sheet's sets
    AnimEncodeOptions options_;
    std::optional<AnimEncodeReport> report_;
    std::optional<FramesImport> pending_;

    QLabel *sourceName_ = nullptr;
    QComboBox *foundSets_ = nullptr;
    QCheckBox *allFound_ = nullptr;
    QComboBox *action_ = nullptr;
    QComboBox *direction_ = nullptr;
    FramesSourceView *source_ = nullptr;
    CXAnimCtrl *result_ = nullptr;
    PaletteStrip *palette_ = nullptr;
    std::array<QLabel *, 6> figures_{}; // frames, colours in, kept, lost, mean error, reference point
    QLabel *message_ = nullptr;
    QPushButton *ok_ = nullptr;
};

} // namespace quarnel::ui
