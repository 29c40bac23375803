#pragma once
// ProjectWindow: the child window of one open project, holding the project
// tree. It owns the project; its title marks changes not saved yet, and
// closing it asks to save them, then closes the project's object windows.

#include "ui/shell/tree_widget.h"

#include <QMdiSubWindow>

#include <memory>

namespace quarnel {

class AppContext;
class ProjectDocument;
struct UpdateHint;

// The project tree: rebuilt from the project root, kept in step by update
// hints.
class ProjectTreeView : public TreeWidget {
    Q_OBJECT
public:
    ProjectTreeView(AppContext &context, ProjectDocument &document, QWidget *parent = nullptr);

    void Rebuild();
    void Update(const UpdateHint *hint);

private:
    AppContext &context_;
    ProjectDocument &document_;
};

class ProjectWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    ProjectWindow(std::unique_ptr<ProjectDocument> document, AppContext &context);
    ~ProjectWindow() override;

    ProjectDocument &Document() { return *document_; }
    ProjectTreeView &Tree() { return *tree_; }

    // With changes not saved: "Save changes to NAME?" with Save, Discard and
    // Cancel. True when the window may close (saved, discarded, nothing to
    // save).
    bool ConfirmClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowTitle();

    AppContext &context_;
    std::unique_ptr<ProjectDocument> document_;
    ProjectTreeView *tree_ = nullptr;
    // Once closed, a second close (quitting after "Close All") asks nothing.
    bool closed_ = false;
};

} // namespace quarnel
