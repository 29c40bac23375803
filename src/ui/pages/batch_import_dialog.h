#pragma once
// The batch imports of the list windows: "Batch import LandTile"
// (CDialogLandTileBatch), the art and gump batches (CDialogArtBatch,
// CDialogGumpArtBatch), and the gear picture import. The core's batch
// classes number and create the objects; the dialogs show the candidate
// files as thumbnails with tick marks.

#include "items/batch_import.h"
#include "items/item_pages.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace quarnel {
class CArrayCompleteGear;
class CArrayCompleteLandTile;
class CArrayVerdata;
} // namespace quarnel

namespace quarnel::ui {

class CColorButton;
class CTabPopUpView;
class CxImageListCtrl;
class NumberPair;

class BatchDialogBase : public QDialog {
    Q_OBJECT
public:
    CxImageListCtrl *list() const { return list_; }
    const BatchFileList &files() const { return files_; }
    // "Select files for batch import" once the folder is chosen.
    void AddFolder(const QString &folder);
    // "Select files for batch import": asks for the folder first.
    void SelectFiles();

protected:
    BatchDialogBase(int templateId, const char *pattern, QWidget *parent);
    // The thumbnail list with its buttons, for the dialog's layout.
    QWidget *FileArea();
    // A creation from the ticked files: the list's tick marks go into the
    // core's file list; when check passes on them, create runs and the
    // thumbnails of the files it removed leave the list. False (after the
    // message) when check fails.
    bool CreateFromTicked(const std::function<Status()> &check, const std::function<void()> &create);

    BatchFileList files_;

private:
    const char *pattern_;
    CxImageListCtrl *list_ = nullptr;
};

class CDialogLandTileBatch : public BatchDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 149;
    explicit CDialogLandTileBatch(CArrayCompleteLandTile &target, QWidget *parent = nullptr);
    ~CDialogLandTileBatch() override;

    // "Create and remove".
    void CreateAndRemove();
    // "Create common TileData": the "PopUp Modifier" on the common record,
    // modal. The dialog is reachable through popup() while it runs.
    void EditCommonTileData();
    CTabPopUpView *popup() const { return popup_; }
    const LandTileBatch &batch() const { return batch_; }

private:
    CArrayCompleteLandTile &target_;
    LandTileBatch batch_;
    QLineEdit *startId_ = nullptr;
    QPlainTextEdit *script_ = nullptr;
    QCheckBox *dupeList_ = nullptr;
    CColorButton *colour_ = nullptr;
    CTabPopUpView *popup_ = nullptr;
};

// The art and gump batches differ only in their kind of entry and the files
// they list.
class PictureBatchDialog : public BatchDialogBase {
    Q_OBJECT
public:
    // "Create && Remove", "Decimal (123.bmp)" and "Hexa (1ab.bmp)".
    void CreateAndRemove();
    void CreateFromNames(bool hex);

protected:
    PictureBatchDialog(PictureBatch::Kind kind, int templateId, const char *pattern, CArrayVerdata &target,
                       QWidget *parent);

private:
    CArrayVerdata &target_;
    PictureBatch batch_;
    NumberPairGuard guard_;
    NumberPair *startAt_ = nullptr;
};

class CDialogArtBatch : public PictureBatchDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 248;
    explicit CDialogArtBatch(CArrayVerdata &target, QWidget *parent = nullptr);
};

class CDialogGumpArtBatch : public PictureBatchDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 247;
    explicit CDialogGumpArtBatch(CArrayVerdata &target, QWidget *parent = nullptr);
};

// The gear list's "Batch Import": a file dialog of several BMP files, each
// becoming a gear item numbered by the digits before ".bmp".
void ImportChosenGearPictures(QWidget *parent, CArrayCompleteGear &target);

} // namespace quarnel::ui
