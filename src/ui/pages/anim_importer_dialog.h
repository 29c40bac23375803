#pragma once
// CDialogAnimBatch, the "Animation importer": fills the animation list of a
// creature or animated gear item with byte copies of entries of the client's
// animation files, a patch file or a .uop file. Every change goes to the
// target list at once; there is no cancel. The window only shows the
// importer's lists and hands it the selections.

#include "gamefiles/anim_importer.h"
#include "gamefiles/original_anim.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;
class QTreeView;

namespace quarnel {

class COriginalFiles;
struct LastFolders;
} // namespace quarnel

namespace quarnel::ui {

class CVorpObjListCtrl;
class CXAnimCtrl;
class ReportListModel;

class CDialogAnimBatch : public QDialog {
    Q_OBJECT
public:
    // target and folders must outlive the dialog; folders are the last-used
    // folders the file and folder dialogs start in (and update).
    // originals: the loaded client files, whose animations "ALL", "HIGH",
    // "LOW" and "GEAR" open without asking (none: they ask for the files).
    CDialogAnimBatch(CArrayBlockAnim &target, LastFolders &folders, QWidget *parent = nullptr,
                     const COriginalFiles *originals = nullptr);
    ~CDialogAnimBatch() override;

    AnimImporter &importer() { return importer_; }
    CXAnimCtrl *sourcePreview() const { return sourcePreview_; }
    CXAnimCtrl *targetPreview() const { return targetPreview_; }
    CVorpObjListCtrl *thumbnails() const { return thumbnails_; }
    QTreeView *sourceList() const { return sourceList_; }
    QTreeView *targetList() const { return targetList_; }

    // Loads a source as the source buttons do, without their file dialogs:
    // a client folder (Anim.mul and Anim.idx), a .uop file or a patch file.
    // The list is rebuilt; a failure is shown and keeps the old source.
    void OpenSource(const QString &path, AnimRange range = AnimRange::All);

    QSize sizeHint() const override { return {980, 640}; }

signals:
    // The target list changed (after each action on it).
    void targetChanged();

private:
    QPushButton *Button(const QString &text, const char *id);
    QLineEdit *Edit(const QString &text, const char *id, int width);
    void BuildControls();

    void OpenClient(AnimRange range);
    // "VERDATA" and "UOP": one file, read by open.
    void OpenFile(const char *defaultName, const char *filter,
                  Status (AnimImporter::*opener)(const std::filesystem::path &));
    // Thumbnails and preview show the source's blocks: they go before the
    // source can be replaced.
    void ForgetSourceViews();
    void ShowFailure(const Status &status);

    void RebuildList();
    void ClearList();
    void FillSourceRows();
    std::vector<int> SelectedSourceRows() const;
    std::vector<int> SelectedTargetRows() const;
    void SetBodyRange(const AnimEntryRange &range);
    void Preview(CXAnimCtrl &control, CBlockAnim *block);
    void SourceDoubleClicked();
    void ThumbnailDoubleClicked(int index);
    void TargetDoubleClicked();

    void AddSelected();
    void AddRun();
    void AddAsType();
    void AddNoAnim();
    void RemoveSelected();
    void RemoveAll();
    void ExportSelected();
    void RefreshTarget();

    AnimImporter importer_;
    LastFolders &folders_;
    const COriginalFiles *originals_;

    QTreeView *sourceList_ = nullptr;
    ReportListModel *sourceRows_ = nullptr;
    CVorpObjListCtrl *thumbnails_ = nullptr;
    CXAnimCtrl *sourcePreview_ = nullptr;
    QTreeView *targetList_ = nullptr;
    ReportListModel *targetRows_ = nullptr;
    CXAnimCtrl *targetPreview_ = nullptr;
    QLineEdit *gump_ = nullptr;
    QLineEdit *high_ = nullptr;
    QLineEdit *low_ = nullptr;
    QLineEdit *begin_ = nullptr;
    QLineEdit *end_ = nullptr;
    QLineEdit *steps_ = nullptr;
    QLineEdit *count_ = nullptr;
};

// Opens the importer modally on target, with the program's last-used
// folders; returns when the user closes it. The block list page's "Import
// animation dialog" and the creature and animated gear pages call this (or
// the list's BatchImport, which comes here).
void ExecAnimationImporter(CArrayBlockAnim &target, QWidget *parent);

} // namespace quarnel::ui
