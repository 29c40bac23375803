#pragma once
// CFormViewGeneratorArtAnim, the "ArtAnims" page: the project's copy of an
// AnimData file, one line per entry, loaded from the client's file. The
// fields below the list show the selected entry; nothing here writes an
// AnimData file.

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTreeView;

namespace quarnel {
class CGeneratorArtAnim;
class ProjectDocument;
struct LastFolders;
} // namespace quarnel

namespace quarnel::ui {

class ReportListModel;

class CFormViewGeneratorArtAnim : public QWidget {
    Q_OBJECT
public:
    CFormViewGeneratorArtAnim(CGeneratorArtAnim &generator, ProjectDocument *project, LastFolders &folders,
                              QWidget *parent = nullptr);

    QTreeView *list() const { return list_; }
    ReportListModel *rows() const { return rows_; }

    // "Load original AnimData.mul" with a file already chosen.
    void LoadFile(const QString &path);

    QSize sizeHint() const override { return {620, 480}; }

private:
    void Load();
    void Refill();
    void ShowSelected();

    CGeneratorArtAnim &generator_;
    ProjectDocument *project_;
    LastFolders &folders_;
    QTreeView *list_;
    ReportListModel *rows_;
    QLineEdit *unknown_;
    QLineEdit *count_;
    QLineEdit *interval_;
    QLineEdit *start_;
    QListWidget *frames_;
};

// The static and multi generators hold no data: their windows are empty.
class CFormViewGeneratorStatic : public QWidget {
    Q_OBJECT
public:
    explicit CFormViewGeneratorStatic(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {300, 200}; }
};

class CFormViewGeneratorMulti : public QWidget {
    Q_OBJECT
public:
    explicit CFormViewGeneratorMulti(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {300, 200}; }
};

} // namespace quarnel::ui
