// A chart-drawn window's input: clicks and drags place the active marker, the arrow keys move
// it, and the hover tip follows what lies under the cursor.
#include "chartwnd/ui/CGraphWndCfx.h"

#include "window/GraphViewPort.h"

#include "ui/chart/ChartWidget.h"
#include "ui/UIUtilities.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

// Moves the active marker to the X value under the click. A window that isn't selected ignores the
// click, and so does a point that pixelToValue can't turn into a valid value, so the marker stays
// where it was.
void CGraphWndCfx::OnChartClick(int x, int y, int, int)
{
    if (!IsSelected())
        return;
    const chart::ChartValue value = m_chart->model().pixelToValue(QPointF(x, y));
    if (value.IsValid())
        PlaceMarkerAt(value.x);
}

void CGraphWndCfx::OnChartButtonDown(int, int)
{
    // The view selects the window on the press itself (the drawing area's mouse protocol).
    m_buttonDown = true;
    m_ignoredMoves = kIgnoredMovesAfterPress;
    // Capture held before the press was taken by OnChartMouseMove for the kind's cursor, so the
    // press belongs to the kind: IsCapturedDrag() is true until the release, which then calls
    // OnDragEnd(). Otherwise the capture is taken here for a marker drag.
    if (m_chart->hasMouseCapture())
        m_captureWasOn = true;
    else
        m_chart->setMouseCapture(true);
}

void CGraphWndCfx::OnChartButtonUp(int, int)
{
    m_buttonDown = false;
    m_ignoredMoves = 0;
    m_chart->setMouseCapture(false);
    if (m_captureWasOn) {
        m_captureWasOn = false;
        OnDragEnd();
    }
}

void CGraphWndCfx::OnChartMouseMove(int x, int y)
{
    // The first moves after a press are the hand's jitter, not a drag.
    if (m_ignoredMoves > 0) {
        // With 5 set by the press, moves one to five end here and the sixth is the first to reach
        // the cursor and marker code.
        --m_ignoredMoves;
        return;
    }
    const chart::ChartValue value = m_chart->model().pixelToValue(QPointF(x, y));
    // The kind's cursor goes before the marker: while it has one for this position, the marker
    // stays put even with the button down. Taking the capture here is what tells OnChartButtonDown
    // that the next press is the kind's.
    if (const std::optional<Qt::CursorShape> cursor = GetCursorForPosition(value.x, value.value)) {
        if (!m_chart->hasMouseCapture()) {
            m_chart->setMouseCapture(true);
            m_chart->setCursor(*cursor);
        }
        return;
    }
    // A release drops the capture of a drag, so one still held with the button up came from the
    // kind's cursor, which no longer applies here.
    if (!m_buttonDown && m_chart->hasMouseCapture()) {
        m_chart->setMouseCapture(false);
        m_chart->unsetCursor();
    }
    if (IsSelected() && m_buttonDown && value.IsValid())
        PlaceMarkerAt(value.x);
}

std::optional<Qt::CursorShape> CGraphWndCfx::GetCursorForPosition(double, double) const
{
    return std::nullopt;
}

void CGraphWndCfx::keyPressEvent(QKeyEvent* event)
{
    if (HandleMarkerKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    CGraphWnd::keyPressEvent(event);
}

bool CGraphWndCfx::HandleMarkerKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!IsSelected() || ViewPort() == nullptr || ViewPort()->SelectedCount() != 1)
        return false;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    // Ctrl picks the variant: Left and Right then step by peak, Up and Down jump with the extreme
    // flag. Ctrl+Down, for example, becomes JumpPeak(true, true).
    case Qt::Key_Left: StepMarker(ctrl, true); return true;
    case Qt::Key_Right: StepMarker(ctrl, false); return true;
    case Qt::Key_Up: JumpPeak(false, ctrl); return true;
    case Qt::Key_Down: JumpPeak(true, ctrl); return true;
    default: return false;
    }
}

// --- Hover tip

void CGraphWndCfx::CreateHoverTip()
{
    UIUtilities::CreateToolTip(m_chart);
    m_hoverTipMade = true;
}

QString CGraphWndCfx::GetHoverText(int, int, int) const
{
    return {};
}

chart::ChartHit CGraphWndCfx::HitTest(int x, int y) const
{
    chart::ChartHit hit = m_chart->model().hitTest(QPoint(x, y));
    // Over the background the group index stands in for the point, so crossing into another group
    // counts as a change and UpdateHoverTip rebuilds the tip.
    if (hit.code == chart::kHitPlot)
        hit.point = GroupIndexAtCursor(x);
    return hit;
}

void CGraphWndCfx::UpdateHoverTip(int x, int y)
{
    if (!m_hoverTipMade)
        return;
    const chart::ChartHit hit = HitTest(x, y);
    const QString text = GetHoverText(hit.code, hit.series, hit.point);
    bool changed = false;
    if (!(hit == m_hoverHit)) {
        m_hoverHit = hit;
        changed = true;
    }
    // The text is compared as well as the hit, because new data can change the text while the
    // mouse rests on the same point.
    if (text != m_hoverText) {
        m_hoverText = text;
        changed = true;
    }
    if (!changed && !text.isEmpty())
        return;
    m_chart->setToolTip(text);
    // A tip on screen takes the new text at once (or goes); else it shows when the mouse rests.
    const QPoint cursor = QCursor::pos();
    // QToolTip is shared by the whole application, so a visible tip may belong to another widget;
    // the cursor must lie over this chart before the tip is touched.
    if (!QToolTip::isVisible() || !m_chart->rect().contains(m_chart->mapFromGlobal(cursor)))
        return;
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // Setting the tool tip doesn't alter one already on screen, so a help event is sent to make
    // the chart show the new text.
    QHelpEvent show(QEvent::ToolTip, m_chart->mapFromGlobal(cursor), cursor);
    QCoreApplication::sendEvent(m_chart, &show);
}

void CGraphWndCfx::UpdateHoverTipAtCursor()
{
    const QPoint point = m_chart->mapFromGlobal(QCursor::pos());
    if (m_chart->rect().contains(point))
        UpdateHoverTip(point.x(), point.y());
}

void CGraphWndCfx::HideHoverTip()
{
    if (m_hoverTipMade && QToolTip::isVisible())
        QToolTip::hideText();
}
