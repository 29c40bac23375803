#pragma once
// CSelectFolderDialog: the folder dialog every command that writes into a
// folder, and the configuration dialog, use. The result ends with a separator.

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace quarnel {

class CSelectFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit CSelectFolderDialog(const QString &startFolder, QWidget *parent = nullptr);

    // Valid once the dialog closed with "Select".
    QString folder() const { return folder_; }
    QString browsedFolder() const { return browsed_; }

public slots:
    // The "Select" button: checks the path, may ask to create it, and closes
    // the dialog as confirmed unless the path is refused.
    void Select();

private:
    void Browse(const QString &path);

    QFileSystemModel *model_ = nullptr;
    QTreeView *tree_ = nullptr;
    QLineEdit *path_ = nullptr;
    QString browsed_;
    QString folder_;
};

// Shows the folder dialog at start; nothing for Cancel. The result ends with
// a separator.
std::optional<QString> AskFolder(QWidget *parent, const QString &start);
// Tests answer the folder dialog through a hook; {} brings the dialog back.
void SetFolderHook(std::function<std::optional<QString>(const QString &start)> hook);

} // namespace quarnel
