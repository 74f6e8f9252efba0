/*
 * Draws a row of image buttons inside one widget and turns mouse input into clicked signals. The
 * mouse handlers share the hot index, the capture flag and the pressed flag, and paintEvent only
 * reads them. HighlightRect supplies the geometry for both hit testing and painting, so what is
 * drawn is also what reacts. A press holds the hot index until the release, which is when the
 * click is reported. The repeat timer is derived from this state, so code that changes the state
 * calls UpdateAutoRepeat afterwards.
 */
#include "ui/controls/CToolCtrl.h"

#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/controls/MaskedImages.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolTip>

namespace {

// Highlight gradients, top colour first.
constexpr QRgb kHotTop = qRgb(255, 242, 200);
constexpr QRgb kHotBottom = qRgb(255, 212, 151);
constexpr QRgb kPressedTop = qRgb(254, 142, 75);
constexpr QRgb kPressedBottom = qRgb(255, 207, 139);

} // namespace

CToolCtrl::CToolCtrl(QWidget* parent)
    : QWidget(parent), m_background(palette().color(QPalette::Base))
{
    // Without tracking, Qt delivers moves only while a mouse button is down, and the highlight
    // would not follow the pointer.
    setMouseTracking(true);
    // Qt no longer erases the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    UIUtilities::CreateToolTip(this);
    m_repeatTimer.setInterval(kRepeatIntervalMs);
    connect(&m_repeatTimer, &QTimer::timeout, this, &CToolCtrl::RepeatTick);
}

void CToolCtrl::SetMetrics(int buttonWidth, int imageHeight, int highlightPadding, int margin)
{
    m_buttonWidth = buttonWidth;
    m_imageHeight = imageHeight;
    m_padding = highlightPadding;
    m_margin = margin;
    updateGeometry();
    update();
}

void CToolCtrl::SetImages(const QImage& normal, const QImage& disabled, const QList<int>& tooltipIds,
                          bool rightAligned, bool autoRepeat)
{
    m_images = CutMaskedImages(normal, m_buttonWidth);
    m_disabledImages = disabled.isNull() ? MakeDisabledImages(m_images) : CutMaskedImages(disabled, m_buttonWidth);
    m_tooltipIds.append(tooltipIds);
    m_rightAligned = rightAligned;
    m_autoRepeat = autoRepeat;
    RefreshToolTip();
    update();
}

void CToolCtrl::AddButtons(const QList<int>& ids, const QList<bool>& enabled)
{
    for (qsizetype i = 0; i < ids.size(); ++i)
        m_buttons.append({ids[i], i < enabled.size() ? enabled[i] : true, false});
    updateGeometry();
    update();
}

// Keeps the checked flag. The id selects the tooltip and the enabled flag gates the repeat, so
// both are brought up to date in case this is the hot button.
void CToolCtrl::SetButton(int index, int id, bool enabled)
{
    if (!ValidIndex(index))
        return;
    m_buttons[index].id = id;
    m_buttons[index].enabled = enabled;
    RefreshToolTip();
    UpdateAutoRepeat();
    update();
}

void CToolCtrl::EnableButton(int index, bool enabled)
{
    if (!ValidIndex(index))
        return;
    m_buttons[index].enabled = enabled;
    UpdateAutoRepeat(); // a button disabled while held stops repeating
    update();
}

void CToolCtrl::CheckButton(int index, bool checked)
{
    if (!ValidIndex(index))
        return;
    m_buttons[index].checked = checked;
    update();
}

void CToolCtrl::SetBkColor(const QColor& color, bool redraw)
{
    m_background = color;
    if (redraw)
        update();
}

// Hot tracking goes on while frozen, but new presses are ignored and neither a tick nor a release
// reports. A repeat already running keeps its timer, so unfreezing with the button still held lets
// the ticks report again.
void CToolCtrl::SetFrozen(bool frozen)
{
    m_frozen = frozen;
}

bool CToolCtrl::IsButtonEnabled(int index) const
{
    return ValidIndex(index) && m_buttons[index].enabled;
}

bool CToolCtrl::IsButtonChecked(int index) const
{
    return ValidIndex(index) && m_buttons[index].checked;
}

QRect CToolCtrl::HighlightRect(int index) const
{
    const int y = (height() - m_imageHeight) / 2;
    // Right-aligned, 100 pixels wide, margin 2 and three 12-pixel buttons: the first cell starts
    // at 100 - 2 - 36 = 62 and the last ends at the margin.
    const int x0 = m_rightAligned ? width() - m_margin - ButtonCount() * m_buttonWidth : m_margin;
    const QRect cell(x0 + index * m_buttonWidth, y, m_buttonWidth, m_imageHeight);
    return cell.adjusted(-m_padding, -m_padding, m_padding, m_padding);
}

QString CToolCtrl::HotToolTip() const
{
    if (!ValidIndex(m_hot))
        return {};
    // Ids beyond the list have no tooltip.
    const int id = m_buttons[m_hot].id;
    if (id < 0 || id >= m_tooltipIds.size())
        return {};
    return StringTable::Instance().Text(m_tooltipIds[id]);
}

QSize CToolCtrl::sizeHint() const
{
    // The extra pixel above and below keeps the highlight off the widget's edge: 12-pixel images
    // with padding 1 ask for a height of 16.
    return {2 * m_margin + ButtonCount() * m_buttonWidth, m_imageHeight + 2 * (m_padding + 1)};
}

// Padded rectangles of neighbours overlap by twice the padding; in that strip the lower index
// wins.
int CToolCtrl::HitTest(const QPoint& point) const
{
    for (int i = 0; i < ButtonCount(); ++i) {
        if (HighlightRect(i).contains(point))
            return i;
    }
    return -1;
}

// Returning early spares a repaint for each move within one button. The index is stored before the
// refresh because HotToolTip reads it.
void CToolCtrl::SetHot(int index)
{
    if (index == m_hot)
        return;
    m_hot = index;
    RefreshToolTip();
    update();
}

void CToolCtrl::RefreshToolTip()
{
    // The widget's tooltip is always the hot button's; an open tip belonged to the button
    // the mouse just left.
    const QString tip = HotToolTip();
    if (tip == toolTip())
        return;
    if (QToolTip::isVisible())
        QToolTip::hideText();
    setToolTip(tip);
}

// Acts only on a change, since starting a running timer again would put off its next tick. The
// first tick comes one interval after the press: holding for about 500 ms reports near 200 and 400
// ms, and once more on release.
void CToolCtrl::UpdateAutoRepeat()
{
    const bool repeat = m_autoRepeat && HotEnabled() && m_pressed;
    if (repeat == m_repeating)
        return;
    m_repeating = repeat;
    if (repeat)
        m_repeatTimer.start();
    else
        m_repeatTimer.stop();
}

void CToolCtrl::RepeatTick()
{
    if (!m_frozen && HotEnabled())
        emit clicked(m_buttons[m_hot].id);
}

void CToolCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const int index = HitTest(event->position().toPoint());
    if (!m_captured) {
        SetHot(index);
        return;
    }
    // Held: the button stays pressed only while the mouse is over it.
    const bool pressed = index == m_hot;
    // The hot index stays put during the drag, so leaving the button stops the repeat and coming
    // back resumes it.
    if (pressed != m_pressed) {
        m_pressed = pressed;
        UpdateAutoRepeat();
        update();
    }
}

void CToolCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_captured)
        SetHot(HitTest(event->position().toPoint())); // a press may come without a move first
    // A disabled button can still be captured; HotEnabled then keeps it from repeating and from
    // reporting.
    if (m_frozen || m_hot < 0)
        return;
    m_captured = true;
    m_pressed = true;
    UpdateAutoRepeat();
    update();
}

void CToolCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_captured)
        return;
    // The flag is saved before it is cleared, and the id is read before SetHot can move to another
    // button. The signal goes out last, so receivers find the press already ended.
    const bool wasPressed = m_pressed;
    m_captured = false;
    m_pressed = false;
    UpdateAutoRepeat();
    update();
    const bool report = !m_frozen && wasPressed && HotEnabled();
    const int id = report ? m_buttons[m_hot].id : 0;
    // Released elsewhere: the hot button follows the mouse again.
    SetHot(HitTest(event->position().toPoint()));
    if (report)
        emit clicked(id);
}

void CToolCtrl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_captured) {
        SetHot(-1);
    } else if (m_pressed) {
        // The hot index and the capture survive, so returning with the mouse held presses the same
        // button again.
        m_pressed = false;
        UpdateAutoRepeat();
        update();
    }
}

void CToolCtrl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    CancelPress();
}

void CToolCtrl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        CancelPress();
}

void CToolCtrl::CancelPress()
{
    // A hidden or disabled widget never sees the release: end the press (and its repeat) here.
    m_captured = false;
    m_pressed = false;
    UpdateAutoRepeat();
    SetHot(-1);
}

void CToolCtrl::PaintHighlight(QPainter& painter, const QRect& area, bool pressed) const
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, QColor(pressed ? kPressedTop : kHotTop));
    gradient.setColorAt(1, QColor(pressed ? kPressedBottom : kHotBottom));
    painter.fillRect(area, gradient);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline extends one pixel past the rectangle's width and height; shrinking it
    // keeps the border inside the filled area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void CToolCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (HotEnabled())
        PaintHighlight(painter, HighlightRect(m_hot), m_pressed);
    for (int i = 0; i < ButtonCount(); ++i) {
        const Button& button = m_buttons[i];
        // The hot button already has its highlight from above; drawing it here again would replace
        // the hot colours with the pressed ones.
        if (i != m_hot && button.enabled && button.checked)
            PaintHighlight(painter, HighlightRect(i), true);
        const QList<QPixmap>& images = button.enabled ? m_images : m_disabledImages;
        if (button.id < 0 || button.id >= images.size())
            continue; // ids beyond the bitmap have no image
        // Adding the padding back undoes the growth in HighlightRect and puts the image at its
        // cell's corner.
        painter.drawPixmap(HighlightRect(i).topLeft() + QPoint(m_padding, m_padding), images[button.id]);
    }
}
