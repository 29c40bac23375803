#pragma once
// OriginalsBar: the "Originals" docking bar with the tree of the loaded
// client files, rebuilt after every load.

#include <QDockWidget>

namespace quarnel {

class AppContext;
class TreeWidget;

class OriginalsBar : public QDockWidget {
    Q_OBJECT
public:
    OriginalsBar(AppContext &context, QWidget *parent = nullptr);

    TreeWidget &Tree() { return *tree_; }
    // Deletes every node and lets the holder insert its nodes again.
    void Rebuild();

private:
    AppContext &context_;
    TreeWidget *tree_ = nullptr;
};

} // namespace quarnel
