#include "ui/CDblBufferList.h"

#include <QHeaderView>

CDblBufferList::CDblBufferList(QWidget* parent) : QTreeWidget(parent)
{
    // A report list: whole rows selected, no expansion column, rows of one height.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(true);
}

CDblBufferTree::CDblBufferTree(QWidget* parent) : QTreeWidget(parent)
{
    // A tree has no column header.
    setHeaderHidden(true);
    setUniformRowHeights(true);
}
