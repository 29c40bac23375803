#include "ui/shell/originals_bar.h"

#include "app/app_context.h"
#include "ui/shell/object_window.h"
#include "ui/shell/tree_widget.h"

#include <QFont>
#include <QFontDatabase>

namespace quarnel {

OriginalsBar::OriginalsBar(AppContext &context, QWidget *parent)
    : QDockWidget(QStringLiteral("Originals"), parent), context_(context)
{
    setObjectName(QStringLiteral("59392"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    tree_ = new TreeWidget(this);
    tree_->setObjectName(QStringLiteral("CLibraryAppTreeView"));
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
