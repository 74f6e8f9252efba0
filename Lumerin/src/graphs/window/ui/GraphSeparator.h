#pragma once
// The line between a graph window's title row and its labels: one pixel of the theme colour
// (the accent while the window is selected) above white.

#include <QWidget>

class GraphSeparator : public QWidget {
    Q_OBJECT

public:
    explicit GraphSeparator(QWidget* parent = nullptr);

    void SetSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
};
