/*
 * Shows the loaded client files as a tree in a dock for the left or right side. The nodes come
 * from the context's Originals() holder, which inserts them itself; the bar clears the tree and
 * asks again whenever originalsChanged arrives. Activating a node opens an object window that
 * belongs to no project.
 */
#include "ui/shell/originals_bar.h"

#include "app/app_context.h"
#include "ui/shell/object_window.h"
#include "ui/shell/tree_widget.h"

#include <QApplication>
#include <QFont>

namespace quarnel {

OriginalsBar::OriginalsBar(AppContext &context, QWidget *parent)
    : QDockWidget(QStringLiteral("Originals"), parent), context_(context)
{
    setObjectName(QStringLiteral("59392"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The caption in "Tahoma" where it exists, else "Arial"; the tree keeps
    // the program's own font.
    QFont caption = font();
    caption.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Arial")});
    setFont(caption);
    tree_ = new TreeWidget(this);
    tree_->setObjectName(QStringLiteral("CLibraryAppTreeView"));
    tree_->setAccessibleName(QStringLiteral("Originals"));
    QFont treeFont = QApplication::font();
    // Setting the families explicitly makes them the tree's own; otherwise Qt would pass the bar's
    // caption families down to it.
    treeFont.setFamilies(QApplication::font().families());
    tree_->setFont(treeFont);
    setWidget(tree_);
    connect(&context_, &AppContext::originalsChanged, this, &OriginalsBar::Rebuild);
    connect(tree_, &TreeWidget::objectActivated, this,
            [this](CFlashObj *object) { OpenObjectWindow(context_, object, nullptr); });
    Rebuild();
}

void OriginalsBar::Rebuild()
{
    tree_->DeleteAllItems();
    context_.Originals().InsertTreeItem(*tree_, kTreeRoot);
}

} // namespace quarnel
