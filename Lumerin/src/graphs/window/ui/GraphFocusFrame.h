#pragma once
// The dotted frame that marks the graph window the keys act on while its view has the focus. It
// lies over the whole window, above the labels, and lets every mouse event through.
#include <QWidget>

class GraphFocusFrame final : public QWidget {
    Q_OBJECT
public:
    // Covers the window and follows its size.
    explicit GraphFocusFrame(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
