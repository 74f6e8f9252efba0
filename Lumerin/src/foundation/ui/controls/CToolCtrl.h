#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// A strip of small image buttons painted as one widget: hot tracking, checked and disabled
// states, a tooltip over the hot button and optional auto-repeat. A click reports the
// button's id through `clicked`.
class CToolCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRepeatIntervalMs = 200;

    explicit CToolCtrl(QWidget* parent = nullptr);

    // Call before SetImages: the image width is the button width.
    void SetMetrics(int buttonWidth, int imageHeight, int highlightPadding, int margin);
    // Images are cut from the bitmaps (pure green is transparent); a null disabled bitmap
    // greys the normal images. Tooltip string ids are indexed by button id.
    void SetImages(const QImage& normal, const QImage& disabled, const QList<int>& tooltipIds, bool rightAligned,
                   bool autoRepeat);
    // Appends buttons; a missing enabled flag means enabled.
    void AddButtons(const QList<int>& ids, const QList<bool>& enabled = {});
    void SetButton(int index, int id, bool enabled);
    void EnableButton(int index, bool enabled);
    void CheckButton(int index, bool checked);
    void SetBkColor(const QColor& color, bool redraw = true);
    void SetFrozen(bool frozen);

    int ButtonCount() const { return static_cast<int>(m_buttons.size()); }
    bool IsButtonEnabled(int index) const;
    bool IsButtonChecked(int index) const;
    // The button's image cell grown by the highlight padding.
    QRect HighlightRect(int index) const;
    int HotIndex() const { return m_hot; }
    bool IsPressed() const { return m_pressed; }
    bool IsRepeating() const { return m_repeating; }
    // The hot button's tooltip; empty when nothing is hot or its id has no tooltip.
    QString HotToolTip() const;

    QSize sizeHint() const override;

signals:
    void clicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Button
    {
        int id = 0;
        bool enabled = true;
        bool checked = false;
    };

    bool ValidIndex(int index) const { return index >= 0 && index < ButtonCount(); }
    int HitTest(const QPoint& point) const;
    void SetHot(int index);
    void RefreshToolTip();
    bool HotEnabled() const { return ValidIndex(m_hot) && m_buttons[m_hot].enabled; }
    void UpdateAutoRepeat();
    void CancelPress();
    void RepeatTick();
    void PaintHighlight(class QPainter& painter, const QRect& area, bool pressed) const;

    QList<QPixmap> m_images;
    QList<QPixmap> m_disabledImages;
    QList<int> m_tooltipIds;
    QList<Button> m_buttons;
    QColor m_background;
    QTimer m_repeatTimer;
    int m_hot = -1;
    bool m_captured = false;
    bool m_pressed = false;
    bool m_rightAligned = false;
    bool m_frozen = false;
    bool m_autoRepeat = false;
    bool m_repeating = false;
    int m_buttonWidth = 12;
    int m_imageHeight = 12;
    int m_padding = 1;
    int m_margin = 2;
};
