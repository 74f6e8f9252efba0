/*
 * Shows a grid of check cells and turns mouse and key input into changes of m_model, which holds
 * the labels, ticks, rectangles and focus cell. The setters hand their arguments to the model and
 * ask for a repaint; painting reads the model back and changes nothing in it. Clicks and the space
 * key meet in toggle, which emits aboutToToggle before the model changes. Ticks set from code go
 * straight to the model without that signal, so the owner does not hear its own changes.
 */
#include "settings/CChannelSelector.h"

#include "ui/forms/FormLoader.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {
// Screen factors are relative to this resolution: 120 dpi gives 1.25.
constexpr double kDesignDpi = 96.0;
}  // namespace

// Shrinks by proportion first, then in small steps. A label 24 pixels wide in an 18 pixel cell
// gives the ratio 0.75, so an 8 point font starts at 6 points. A label that fits gets its font
// back unchanged.
QFont FittedLabelFont(const QFont& font, const QString& label, int width)
{
    const int advance = QFontMetrics(font).horizontalAdvance(label);
    // An advance of zero must not reach the division below, even for a negative width.
    if (advance <= width || advance <= 0) {
        return font;
    }
    QFont smaller = font;
    const double ratio = static_cast<double>(width) / advance;
    // A QFont is sized either in points or in pixels, and the unused size reads -1, so the unit in
    // use is the one to scale.
    if (font.pointSizeF() > 0) {
        smaller.setPointSizeF(std::max(1.0, font.pointSizeF() * ratio));
    } else {
        smaller.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * ratio)));
    }
    // The glyphs snap to whole pixels and may come out wider than the ratio promised: a label
    // overhanging its cell is cut by the next cell's fill. Smaller until it fits.
    while (QFontMetrics(smaller).horizontalAdvance(label) > width) {
        if (smaller.pointSizeF() > 1.0) {
            smaller.setPointSizeF(std::max(1.0, smaller.pointSizeF() - 0.5));
        } else if (smaller.pixelSize() > 1) {
            smaller.setPixelSize(smaller.pixelSize() - 1);
        } else {
            // Both sizes are at their minimum. The label may still be too wide, but without this
            // exit a width of zero would loop forever.
            break;
        }
    }
    return smaller;
}

CChannelSelector::CChannelSelector(const QString& name, int controlId, QWidget* parent) : QWidget(parent)
{
    setObjectName(FormLoader::ControlName(controlId));
    setAccessibleName(name);
    setWindowTitle(name);
    setFocusPolicy(Qt::StrongFocus);
    // The provisional size is that of the default cells at 96 dpi; the owner fills and fits it.
    setFixedSize(m_model.AutoSize().value_or(QSize()));
    // Must come after the size is set, because SetScale converts the size the widget already has.
    SetScale(logicalDpiX() / kDesignDpi, logicalDpiY() / kDesignDpi);
}

// Converts the window from the old factors to the new ones: 180 pixels at 1.0 become 270 at 1.5.
// The old factors have to be read before the model takes the new ones.
void CChannelSelector::SetScale(double sx, double sy)
{
    const double oldX = m_model.ScaleX();
    const double oldY = m_model.ScaleY();
    m_model.SetScale(sx, sy);
    // An old factor of zero cannot be divided by; the size then stays as it is.
    if (oldX > 0 && oldY > 0) {
        setFixedSize(static_cast<int>(width() / oldX * sx), static_cast<int>(height() / oldY * sy));
    }
    update();
}

// Leaves the window size alone, as SetCellsPerRow does; AutoSize fits it afterwards.
void CChannelSelector::SetCount(int count)
{
    m_model.SetCount(count);
    update();
}

void CChannelSelector::SetCellsPerRow(int cells)
{
    m_model.SetCellsPerRow(cells);
    update();
}

void CChannelSelector::SetLabel(int cell, const QString& text)
{
    m_model.SetLabel(cell, text);
    update();
}

void CChannelSelector::SetSelected(int cell, bool selected)
{
    m_model.SetSelected(cell, selected);
    update();
}

void CChannelSelector::LoadPlanChannels(const BBCManager& manager, const BBCChannelPlan& plan)
{
    m_model.LoadPlanChannels(manager, plan);
    // The model must be filled first, since the size is worked out from its cells.
    AutoSize();
    update();
}

void CChannelSelector::LoadPlanChannelsInBand(const BBCManager& manager, const QString& planId, const QString& bandId,
                                              const QString& selectionPlanId)
{
    m_model.LoadPlanChannelsInBand(manager, planId, bandId, selectionPlanId);
    AutoSize();
    update();
}

void CChannelSelector::SelectFromPlan(const BBCManager& manager, const QString& planId)
{
    m_model.SelectFromPlan(manager, planId);
    update();
}

void CChannelSelector::SetLocked(bool locked)
{
    if (m_model.SetLocked(locked)) {
        update();
    }
}

void CChannelSelector::AutoSize()
{
    if (const std::optional<QSize> size = m_model.AutoSize()) {
        setFixedSize(*size);
    }
}

void CChannelSelector::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Only the enabled state picks the colour group, so the grid keeps its colours when its window
    // is no longer the active one.
    painter.fillRect(rect(), palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Light));
    painter.setFont(parentWidget() != nullptr ? parentWidget()->font() : font());
    for (int cell = 0; cell < m_model.Count(); ++cell) {
        drawCell(painter, cell);
    }
}

void CChannelSelector::drawCell(QPainter& painter, int cell)
{
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const bool ticked = m_model.IsDrawnTicked(cell);
    const QRect rect = m_model.CellRect(cell);
    painter.fillRect(rect, palette().color(group, isEnabled() ? QPalette::Button : QPalette::Mid));
    QPalette::ColorRole labelRole = QPalette::Light;
    if (isEnabled()) {
        labelRole = ticked ? QPalette::WindowText : QPalette::Shadow;
    }
    painter.setPen(palette().color(group, labelRole));
    const QFont font = painter.font();
    painter.setFont(FittedLabelFont(font, m_model.Label(cell), rect.width()));
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, m_model.Label(cell));
    // Puts the full font back. Otherwise the next cell would start from this one's shrunken font.
    painter.setFont(font);
    if (cell == m_model.FocusCell() && hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        // Drawn whatever gave the focus, not only after keyboard use.
        frame.state |= QStyle::State_KeyboardFocusChange;
        frame.rect = rect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
    QStyleOptionButton box;
    box.initFrom(this);
    // initFrom copies the state of the whole widget. Left in, focus and hover would show on every
    // box at once.
    box.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    box.state |= ticked ? QStyle::State_On : QStyle::State_Off;
    box.rect = m_model.BoxRect(cell);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
}

// A locked selector or a cell outside 0 to Count() - 1 is turned away before the signal, so the
// owner hears nothing of it.
void CChannelSelector::toggle(int cell)
{
    if (m_model.IsLocked() || cell < 0 || cell >= m_model.Count()) {
        return;
    }
    emit aboutToToggle(cell);
    // The owner has been told by now even if the model refuses the change; only the repaint
    // depends on the result.
    if (m_model.Toggle(cell)) {
        update(m_model.CellRect(cell));
    }
}

void CChannelSelector::clickAt(QPoint point)
{
    const std::optional<int> cell = m_model.HitTest(point);
    if (!cell) {
        return;
    }
    toggle(*cell);
    // Tested after the toggle, because a handler of aboutToToggle may have disabled the widget. A
    // click on a locked selector still moves the focus here.
    if (isEnabled()) {
        setFocus(Qt::MouseFocusReason);
        const int old = m_model.FocusCell();
        moveFocus(m_model.SetFocusCell(*cell), old);
    }
}

// Repaints the cell that loses the frame and the one that gains it. The model must already hold
// the new focus cell, so callers save the old one first.
void CChannelSelector::moveFocus(bool moved, int oldCell)
{
    if (moved) {
        update(m_model.CellRect(oldCell));
        update(m_model.CellRect(m_model.FocusCell()));
    }
}

void CChannelSelector::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        clickAt(event->position().toPoint());
    }
}

void CChannelSelector::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        clickAt(event->position().toPoint());
    }
}

void CChannelSelector::keyPressEvent(QKeyEvent* event)
{
    const int old = m_model.FocusCell();
    switch (event->key()) {
    case Qt::Key_Right:
    // Down steps to the next cell in order, just as Right does, not to the row below.
    case Qt::Key_Down:
        moveFocus(m_model.FocusNext(), old);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveFocus(m_model.FocusPrevious(), old);
        break;
    case Qt::Key_Space:
        toggle(m_model.FocusCell());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Handled keys end here; other keys have gone to QWidget and can travel on to the parent.
    event->accept();
}

void CChannelSelector::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // drawCell shows the focus frame only while hasFocus() holds, so gaining or losing focus needs
    // a repaint.
    update();
}

void CChannelSelector::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CChannelSelector::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}
