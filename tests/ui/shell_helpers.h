#pragma once
// Reading what the shell shows: tree lines, menu lines, actions.

#include "app/app_context.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel::test {

// The tree as indented lines, two spaces per level; "+" marks expanded nodes
// that have children.
inline void AppendTreeLines(QTreeWidgetItem *node, int depth, std::vector<std::string> &out)
{
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += node->text(0).toStdString();
    if (node->childCount() > 0 && node->isExpanded()) line += " +";
    out.push_back(line);
    for (int i = 0; i < node->childCount(); ++i) AppendTreeLines(node->child(i), depth + 1, out);
}

inline std::vector<std::string> TreeLines(QTreeWidget &tree)
{
    std::vector<std::string> out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) AppendTreeLines(tree.topLevelItem(i), 0, out);
    return out;
}

inline QTreeWidgetItem *FindNode(QTreeWidget &tree, const QString &label)
{
    auto found = tree.findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// The menu as the user reads it: "text\tshortcut", "-" for separators,
// "submenu >" followed by the submenu's lines indented.
inline void AppendMenuLines(QMenu *menu, const std::string &indent, std::vector<std::string> &out)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            out.push_back(indent + "-");
        } else if (action->menu()) {
            out.push_back(indent + action->text().toStdString() + " >");
            AppendMenuLines(action->menu(), indent + "  ", out);
        } else if (action->isVisible()) {
            std::string line = indent + action->text().toStdString();
            if (!action->shortcut().isEmpty())
                line += "\t" + action->shortcut().toString(QKeySequence::PortableText).toStdString();
            out.push_back(line);
        }
    }
}

inline QAction *ActionOf(AppContext &ctx, const char *id)
{
    QAction *action = ctx.Action(QString::fromLatin1(id));
    EXPECT_NE(action, nullptr) << id;
    return action;
}

inline bool Enabled(AppContext &ctx, const char *id)
{
    ctx.UpdateActions();
    QAction *action = ActionOf(ctx, id);
    return action && action->isEnabled();
}

} // namespace quarnel::test
