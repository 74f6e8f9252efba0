#pragma once
// The header of an alert threshold list: captions word-wrapped on push-button faces, aligned to
// their bottom, the header as tall as the tallest caption plus 4 pixels. Columns can be neither
// resized nor clicked.
#include <QHeaderView>

class CSettingsAlertHeader : public QHeaderView {
    Q_OBJECT
public:
    // Characters of a caption that are shown.
    static constexpr int kMaxCaption = 31;

    explicit CSettingsAlertHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString caption(int logicalIndex) const;
    // The caption's area within a section: 3 pixels in at the sides, 1 at the top, 3 at the bottom.
    static QRect textArea(const QRect& section);
};
