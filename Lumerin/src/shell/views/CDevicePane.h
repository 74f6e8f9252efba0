#pragma once
// The device tree shown in pane 600, until the device views arrive: an empty tree.
#include <QTreeWidget>

class CDevicePane : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDevicePane(QWidget* parent = nullptr);
};
