// The window's column of labels around the drawing area, and its framed background.
#include "window/ui/CGraphWnd.h"

#include "chart/ui/LegendBlock.h"
#include "window/GraphViewPort.h"
#include "window/ui/GraphFocusFrame.h"
#include "window/ui/GraphSeparator.h"

#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CToolCtrl.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kTopMargin = 1;
constexpr qreal kCornerRadius = 3.0;       // a 6 x 6 corner ellipse
constexpr qreal kInnerCornerRadius = 2.5;  // 5 x 5, one pixel in
constexpr int kBevel = 3;
constexpr QRgb kBevelShadow = qRgb(0, 24, 134);

}  // namespace

// The order of the add calls is the order on screen, from the title row down to the status row.
// The flags for axis labels, legend, markers and status row are read only here, so a change to one
// of them moves the rows only after another call.
void CGraphWnd::BuildLayout(bool relayout)
{
    // Held back during a rebuild so that no half-filled column is painted; the matching release is
    // at the end of the method.
    if (relayout)
        setUpdatesEnabled(false);
    // Deleting the layout leaves the widgets; the column is built anew around them.
    delete layout();
    const int spacing = Spacing();
    const int bottom = BottomMargin();
    // A layout constructed with the widget installs itself on it, and Qt refuses a second one
    // while the first is in place, so the old layout has to be deleted before this line.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing, kTopMargin, spacing, bottom);
    column->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    titleRow->addWidget(Label(kTitleLabel), 1);
    titleRow->addWidget(Label(kInfoLabel));
    titleRow->addWidget(m_toolBar);
    column->addLayout(titleRow);
    column->addWidget(m_upperSeparator);
    if (m_showAxisLabels)
        LayoutAxisLabels(*column);
    if (m_legend) {
        // A legend that is switched off is hidden as well as left out of the column. It would
        // otherwise stay on screen where the previous layout had put it.
        m_legend->setVisible(m_showLegend);
        if (m_showLegend)
            column->addWidget(m_legend);
    }
    column->addWidget(m_lowerSeparator);
    if (m_markerMode == 1) {
        auto* markers = new QGridLayout;
        markers->setSpacing(0);
        const int rows[2][3] = {{kMarkerCaption, kMarkerValue, kMarkerSecondValue},
                                {kDeltaCaption, kDeltaValue, kDeltaSecondValue}};
        for (int row = 0; row < 2; ++row) {
            for (int cell = 0; cell < 3; ++cell)
                markers->addWidget(Label(rows[row][cell]), row, cell);
        }
        // The two value columns share the spare width equally, and the captions in column 0 take
        // only what they need.
        markers->setColumnStretch(1, 1);
        markers->setColumnStretch(2, 1);
        column->addLayout(markers);
    }
    // The only stretch in the column, so the drawing area takes the spare height when the window
    // grows and the label rows keep theirs.
    column->addWidget(m_drawingArea, 1);
    if (m_showStatusRow)
        LayoutStatusRow(*column);
    if (relayout) {
        setUpdatesEnabled(true);
        update();
    }
}

void CGraphWnd::LayoutAxisLabels(QBoxLayout& column)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    const int cells[2][4] = {{kCentreCaption, kCentreValue, kSpanCaption, kSpanValue},
                             {kResolutionCaption, kResolutionValue, kScaleCaption, kScaleValue}};
    for (int row = 0; row < 2; ++row) {
        for (int cell = 0; cell < 4; ++cell) {
            // Row and column are given outright, so a missing label leaves its cell empty and the
            // others stay in their columns.
            if (CLabel* label = Label(cells[row][cell]))
                grid->addWidget(label, row, cell);
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    column.addLayout(grid);
}

void CGraphWnd::LayoutStatusRow(QBoxLayout& column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Indents the labels to the plot's left edge as it stands now. The value is fixed in the
    // layout until the next build.
    row->addSpacing(GetPlotLeft());
    for (const int id : {kStatusLeft, kStatusCentre, kStatusRight}) {
        // The labels present share the width equally; a missing one leaves its share to the rest.
        if (CLabel* label = Label(id))
            row->addWidget(label, 1);
    }
    column.addLayout(row);
}

void CGraphWnd::ShowFocusFrame(bool shown)
{
    // The frame is made on the first request to show it. A request to hide one that was never made
    // ends at the next test.
    if (shown && m_focusFrame == nullptr)
        m_focusFrame = new GraphFocusFrame(*this);
    if (m_focusFrame == nullptr)
        return;
    m_focusFrame->setVisible(shown);
    // Puts the frame above its sibling widgets each time, since a widget made after it would
    // otherwise cover it.
    if (shown)
        m_focusFrame->raise();
}

bool CGraphWnd::IsFocusFrameShown() const
{
    // Asks for the frame's own state: isVisible would also be false while the window around it is
    // hidden.
    return m_focusFrame != nullptr && !m_focusFrame->isHidden();
}

void CGraphWnd::paintEvent(QPaintEvent*)
{
    const QRect client = rect();
    const int spacing = Spacing();
    const int bottom = BottomMargin();
    const QColor frame = GetFrameColour();
    QPainter painter(this);
    // This colour remains visible outside the rounded corners, so it is the view's background when
    // there is a view.
    const QColor around = m_view ? QColor::fromRgba(m_view->BackgroundColour()) : palette().color(QPalette::Window);
    painter.fillRect(client, around);

    // The bevel: white along the top and left, dark along the right and bottom.
    QPainterPath outer;
    outer.addRoundedRect(QRectF(client), kCornerRadius, kCornerRadius);
    painter.setClipPath(outer);
    // In a client of 100 x 50 the white covers 97 x 47 from the top left, and the dark fill covers
    // the same size from (3, 3), overwriting most of it. The order of the two fills therefore
    // decides which edges stay white.
    painter.fillRect(client.adjusted(0, 0, -kBevel, -kBevel), Qt::white);
    painter.fillRect(client.adjusted(kBevel, kBevel, 0, 0), QColor(kBevelShadow));

    QPainterPath inner;
    // One pixel smaller on each side, so the gradient covers all of the bevel but a thin line
    // around the edge.
    inner.addRoundedRect(QRectF(client.adjusted(1, 1, -1, -1)), kInnerCornerRadius, kInnerCornerRadius);
    painter.setClipPath(inner);
    QLinearGradient gradient(client.topLeft(), client.bottomLeft());
    gradient.setColorAt(0, frame);
    gradient.setColorAt(1, UIUtilities::GetThemeColor(m_selected ? 1 : 0));
    painter.fillRect(client, gradient);
    painter.setClipping(false);

    // A QRect made from two points includes both of them. With a client 100 wide and a spacing of
    // 4 the area runs from x = 4 to 95, which leaves 4 pixels free on either side.
    const QRect innerArea(QPoint(client.left() + spacing, client.top() + 1),
                          QPoint(client.right() - spacing, client.bottom() - bottom));
    painter.fillRect(innerArea, frame);
    if (m_showStatusRow) {
        // Starts two thirds of the way down: with a top of 1 and a height of 90 the fill begins at
        // 61 and covers the last 30 rows. Multiplying before dividing keeps the integer result
        // close.
        const int top = innerArea.top() + innerArea.height() * 2 / 3;
        painter.fillRect(QRect(QPoint(innerArea.left(), top), innerArea.bottomRight()), GetPlotBackColour());
    }
}
