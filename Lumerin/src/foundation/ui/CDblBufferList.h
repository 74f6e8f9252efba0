#pragma once
// Bases of the console's list (columns under a header, one level of rows) and tree views.
// Qt paints item views through the window's back buffer, so they never flicker; the bases
// only set the look the derived views share.

#include <QTreeWidget>

class CDblBufferList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CDblBufferList(QWidget* parent = nullptr);
};

class CDblBufferTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CDblBufferTree(QWidget* parent = nullptr);
};
