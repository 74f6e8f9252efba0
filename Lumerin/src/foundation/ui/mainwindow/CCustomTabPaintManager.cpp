// The view tabs' look: sizes, buttons, content and the header strip.
#include "ui/mainwindow/CCustomTabPaintManager.h"

#include "ui/UIUtilities.h"
#include "ui/frames/CBaseFrame.h"
#include "ui/mainwindow/BarColors.h"
#include "ui/mainwindow/TabCaption.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>

#include <algorithm>

namespace {

// Per mille of the face colour at the top of its gradient (the rest is white).
constexpr int kFaceTopWeight = 300;
// Per cent of the theme's base colour in the borders (the rest is black).
constexpr int kBorderWeight = 60;
constexpr int kSelectedBorderWeight = 40;
// Free rows above and below the content, beside the padding.
constexpr int kContentRoom = 4;
// The content starts this far right of the button (and its left padding).
constexpr int kContentIndent = 6;
constexpr int kIconGap = 2;

// Just these two of QTabBar's shapes get this look. A bar at the bottom or the sides fails this
// test, and the overrides then pass the call on to the base style.
bool IsTopShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedNorth || shape == QTabBar::TriangularNorth;
}

// Null for a null widget, for a widget that is no tab bar and for a bar whose tabs are not at the
// top, so callers need just one test.
const QTabBar* TopTabBar(const QWidget* widget)
{
    const auto* bar = qobject_cast<const QTabBar*>(widget);
    return bar != nullptr && IsTopShape(bar->shape()) ? bar : nullptr;
}

// qstyleoption_cast checks the option's type and gives null for another kind or for a null option,
// so any style call may pass its option here unchecked.
const QStyleOptionTab* TopTab(const QStyleOption* option)
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    return tab != nullptr && IsTopShape(tab->shape) ? tab : nullptr;
}

// A lone tab is reported as OnlyOneTab and not as Beginning. Both must count, or a single tab
// would get no lead in its size and its button rectangle.
bool IsFirst(const QStyleOptionTab& tab)
{
    return tab.position == QStyleOptionTab::Beginning || tab.position == QStyleOptionTab::OnlyOneTab;
}

QFont BoldFont(const QWidget* widget)
{
    QFont font = widget != nullptr ? widget->font() : QApplication::font();
    font.setBold(true);
    return font;
}

QFont NormalFont(const QWidget* widget)
{
    return widget != nullptr ? widget->font() : QApplication::font();
}

// The tab a style option paints; -1 when the bar does not say.
int TabIndexOf(const QTabBar* bar, const QStyleOptionTab& tab)
{
    // The option is matched to its tab by position: the centre of its rectangle is looked up in
    // the bar. With -1, DrawContent falls back to the option's own text and shows no icon.
    return bar != nullptr ? bar->tabAt(tab.rect.center()) : -1;
}

// Makes a new style object of the same kind as the application's. QProxyStyle takes ownership of
// its base, so handing it QApplication::style() itself would tie the application's style to the
// life of one tab bar.
QStyle* ApplicationBaseStyle()
{
    return QStyleFactory::create(QApplication::style()->name());
}

}  // namespace

CCustomTabPaintManager::CCustomTabPaintManager(QSize screenSize, QStyle* base)
    : QProxyStyle(base), m_settings(TabSettingsFor(UIUtilities::IsSmallScreen(screenSize))),
      m_smallScreen(UIUtilities::IsSmallScreen(screenSize))
{
}

CCustomTabPaintManager* CCustomTabPaintManager::Install(QMdiArea& area, QSize screenSize)
{
    // The area makes its tab bar when it enters tabbed mode, so this has to come before the search
    // below.
    area.setViewMode(QMdiArea::TabbedView);
    // Direct children only: a tab bar inside one of the views must not be taken for the area's
    // own.
    auto* bar = area.findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bar == nullptr)
        return nullptr;
    // Read before setStyle replaces it. On a first installation the bar reports a style it doesn't
    // own, which is why the parent is compared before anything is deleted.
    auto* previous = qobject_cast<CCustomTabPaintManager*>(bar->style());
    auto* style = new CCustomTabPaintManager(screenSize, ApplicationBaseStyle());
    // QWidget::setStyle takes no ownership, so the parent link is what frees the style with the
    // bar. SetCommandIcons and Relayout also find their bar through it.
    style->setParent(bar);
    bar->setStyle(style);
    // Installed again (another screen): the bar and its buttons have left the old look.
    if (previous != nullptr && previous->parent() == bar)
        previous->deleteLater();
    bar->setIconSize(style->Settings().iconSize);
    // Captions are split and wrapped by their own rules, never cut by the bar.
    bar->setElideMode(Qt::ElideNone);
    // Without this the bar could stretch the tabs over its free width, and they would no longer
    // have the length that sizeFromContents worked out.
    bar->setExpanding(false);
    // Makes the bar ask for PE_FrameTabBarBase, which is where drawPrimitive fills the header
    // strip.
    bar->setDrawBase(true);
    // The bar has to repaint as the mouse enters and leaves, since DrawContent colours the caption
    // of a hovered tab differently.
    bar->setAttribute(Qt::WA_Hover);
    return style;
}

void CCustomTabPaintManager::SetCommandIcons(CommandIcons icons)
{
    // A repaint is enough here: ButtonLength reserves the icon's width from m_showIcons alone,
    // whether or not a view has an icon. A style that was not installed on a bar just keeps the
    // function for later.
    m_commandIcons = std::move(icons);
    if (auto* bar = qobject_cast<QTabBar*>(parent()))
        bar->update();
}

void CCustomTabPaintManager::SetShowIcons(bool show)
{
    m_showIcons = show;
    Relayout();
}

void CCustomTabPaintManager::SetLayoutStyle(int style)
{
    // Any value is accepted, but kLayoutCaptionOnSelected is the one value the code tests for; the
    // others all show every caption.
    m_layoutStyle = style;
    Relayout();
}

void CCustomTabPaintManager::SetButtonLimits(int minimum, int maximum)
{
    m_minimumLength = minimum;
    m_maximumLength = maximum;
    Relayout();
}

void CCustomTabPaintManager::Relayout()
{
    // A style change makes the bar ask for every tab's size again.
    if (auto* bar = qobject_cast<QTabBar*>(parent())) {
        // Sent and not posted, so the event may live on the stack: the bar has handled it by the
        // time the call returns.
        QEvent changed(QEvent::StyleChange);
        QCoreApplication::sendEvent(bar, &changed);
    }
}

QColor CCustomTabPaintManager::FaceColor(bool selected)
{
    return UIUtilities::GetThemeColor(selected ? 1 : 0);
}

// Two bold caption lines are reserved even when every title fits on one, so the height doesn't
// depend on the titles. With an icon 16 high, a font line of 15 and padding of 2 above and below,
// it is max(16, 30) + 2 + 2 + 4 = 38.
int CCustomTabPaintManager::TabHeight(const QTabBar& bar) const
{
    const int captionHeight = 2 * QFontMetrics(BoldFont(&bar)).height();
    return std::max(m_settings.iconSize.height(), captionHeight) + m_settings.padding.top()
           + m_settings.padding.bottom() + kContentRoom;
}

// The widest caption of all tabs sets the length, so adding, closing or renaming one view can
// resize every button. Captions are measured in bold whether selected or not, which keeps a
// button's length the same when the selection moves. In the caption-on-selected layout the
// unselected buttons count no caption, but the limits still apply to them.
int CCustomTabPaintManager::ButtonLength(const QTabBar& bar, bool selected) const
{
    const bool iconOnly = m_layoutStyle == kLayoutCaptionOnSelected && !selected;
    int widest = 0;
    if (!iconOnly) {
        const QFont bold = BoldFont(&bar);
        for (int index = 0; index < bar.count(); ++index)
            widest = std::max(widest, MeasureTabCaption(bar.tabText(index), bold).width());
    }
    const int content = TabContentWidth(iconOnly, m_showIcons, m_settings.iconSize.width(), widest);
    return TabButtonLength(content, m_settings.padding, m_minimumLength, m_maximumLength);
}

int CCustomTabPaintManager::FirstTabLead(int tabHeight) const
{
    // Buttons are never slanted on small screens, so nothing reaches out to the left of the box
    // and the margin is enough.
    if (m_smallScreen)
        return kFirstTabMargin;
    // The border of a slanted button ends (box height - 3) pixels left of its box.
    const int boxHeight = tabHeight - 1;
    // For a tab 38 high the box is 37, the slant reaches 34 pixels to the left, and the lead is 34
    // + 2 = 36.
    return boxHeight - 3 + kFirstTabMargin;
}

// Takes off exactly what sizeFromContents added for the first tab, so both must use the same lead.
// A button of 120 in a tab 38 high asks for 156; here its left edge moves in by 36 and 120 remain.
QRect CCustomTabPaintManager::ButtonRect(const QStyleOptionTab& tab) const
{
    if (!IsFirst(tab))
        return tab.rect;
    return tab.rect.adjusted(FirstTabLead(tab.rect.height()), 0, 0, 0);
}

QSize CCustomTabPaintManager::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                               const QWidget* widget) const
{
    // Both the option and the widget must belong to a top tab bar: the measuring needs the bar's
    // font and all its titles, not just the one tab. The size Qt suggests is ignored in that case.
    const QStyleOptionTab* tab = type == CT_TabBarTab ? TopTab(option) : nullptr;
    const QTabBar* bar = TopTabBar(widget);
    if (tab == nullptr || bar == nullptr)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    const int height = TabHeight(*bar);
    int length = ButtonLength(*bar, (tab->state & State_Selected) != 0);
    if (IsFirst(*tab))
        length += FirstTabLead(height);
    return {length, height};
}

void CCustomTabPaintManager::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    const QStyleOptionTab* tab = TopTab(option);
    if (tab != nullptr && painter != nullptr) {
        // May be null when the painting is done without a bar. DrawContent copes with that by
        // using the application's font and the option's text.
        const auto* bar = qobject_cast<const QTabBar*>(widget);
        switch (element) {
        // The button goes first, because its filled face would cover the icon and the caption.
        case CE_TabBarTab:
            DrawButton(*tab, painter);
            DrawContent(*tab, painter, bar);
            return;
        case CE_TabBarTabShape:
            DrawButton(*tab, painter);
            return;
        case CE_TabBarTabLabel:
            DrawContent(*tab, painter, bar);
            return;
        default:
            break;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CCustomTabPaintManager::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                           const QWidget* widget) const
{
    const QTabBar* bar = TopTabBar(widget);
    if (element == PE_FrameTabBarBase && bar != nullptr && painter != nullptr) {
        FillHeader(painter, *bar);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CCustomTabPaintManager::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                      QStyleHintReturn* returnData) const
{
    switch (hint) {
    // The base is a separate style object, so it doesn't have what the application's own style
    // overrides. The comparison with this prevents endless recursion should this style ever be the
    // application's.
    case SH_ToolTip_WakeUpDelay:
    case SH_ToolTip_FallAsleepDelay:
        // The application's style keeps the console's tooltip timing.
        if (QApplication::style() != this)
            return QApplication::style()->styleHint(hint, option, widget, returnData);
        break;
    case SH_TabBar_ElideMode:
        if (TopTabBar(widget) != nullptr)
            return Qt::ElideNone;
        break;
    case SH_TabBar_Alignment:
        if (TopTabBar(widget) != nullptr)
            return Qt::AlignLeft;
        break;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void CCustomTabPaintManager::DrawButton(const QStyleOptionTab& tab, QPainter* painter) const
{
    const QRect button = ButtonRect(tab);
    // One row shorter than the button. FirstTabLead takes the same row off the tab height, so the
    // two have to change together.
    const QRect box(button.x(), button.y(), button.width(), button.height() - 1);
    const bool selected = (tab.state & State_Selected) != 0;
    // An unselected first tab keeps a straight left side; it slants once it is selected. On small
    // screens no tab slants.
    const bool slanted = !m_smallScreen && (selected || !IsFirst(tab));
    const TabOutline outline = TabOutlineFor(box, slanted);

    painter->save();
    // The outline is made of whole pixels; smoothing would blur the one-pixel lines and their
    // joints.
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The face is filled before any line is drawn, so that the border and the highlights stay on
    // top of it.
    const QColor face = FillButtonFace(painter, selected, outline.face);
    const QColor base = UIUtilities::GetThemeColor(0);
    const QColor border =
        UIUtilities::BlendColors(base, Qt::black, selected ? kSelectedBorderWeight : kBorderWeight);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(border, 0));
    painter->drawPolyline(outline.border);
    painter->setPen(QPen(Qt::white, 0));
    painter->drawPolyline(outline.rightHighlight);
    painter->drawPolyline(outline.topHighlight);
    if (selected) {
        // Drawn last and in the face's bottom colour, so that it covers whatever border lies there
        // and opens the selected tab towards its view.
        painter->setPen(QPen(face, 0));
        painter->drawLine(outline.join);
    }
    painter->restore();
}

QColor CCustomTabPaintManager::FillButtonFace(QPainter* painter, bool selected, const QPolygon& face) const
{
    const QColor color = FaceColor(selected);
    // The outline's closing edge climbs one pixel over the whole width; a level bottom keeps
    // the last face row whole instead of leaving a wedge of the header in it.
    QPolygon level = face;
    // first() and last() must not be called on an empty polygon.
    if (!face.isEmpty())
        level.append(QPoint(face.last().x(), face.first().y()));
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(level);
    path.closeSubpath();
    const QRect bounds = face.boundingRect();
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0.0, UIUtilities::BlendColors(color, Qt::white, kFaceTopWeight));
    gradient.setColorAt(1.0, color);
    painter->fillPath(path, gradient);
    // Returns the plain colour, which is also the gradient's lower end, so the join line drawn
    // with it matches the bottom of the face.
    return color;
}

// Lays the content out from left to right, with x as the running edge. For a button at 36 with a
// left padding of 4, x starts at 36 + 6 + 4 = 46; an icon 16 wide is drawn at 45 and the caption
// starts at 46 + 16 + 2 = 64.
void CCustomTabPaintManager::DrawContent(const QStyleOptionTab& tab, QPainter* painter, const QTabBar* bar) const
{
    const QRect button = ButtonRect(tab);
    const QRect content = button.adjusted(0, m_settings.padding.top(), 0, -m_settings.padding.bottom());
    // One past the last pixel; QRect::right() would give one less.
    const int right = button.x() + button.width();
    const bool selected = (tab.state & State_Selected) != 0;
    const int index = TabIndexOf(bar, tab);
    int x = button.x() + kContentIndent + m_settings.padding.left();

    if (m_showIcons) {
        const QSize iconSize = m_settings.iconSize;
        const QIcon icon = ViewIcon(bar, index);
        if (!icon.isNull() && iconSize.width() < content.width()) {
            const QPoint at(x - 1, content.y() + content.height() / 2 - iconSize.height() / 2);
            // Asking for the device's pixel ratio keeps the icon sharp on scaled displays.
            painter->drawPixmap(at, icon.pixmap(iconSize, painter->device()->devicePixelRatioF()));
        }
        // The room is used up even when the view has no icon, which matches the width ButtonLength
        // reserved and keeps the captions in line.
        x += iconSize.width() + kIconGap;
    }

    const bool captionShown = m_layoutStyle != kLayoutCaptionOnSelected || selected;
    if (!captionShown || x >= right)
        return;
    const QRect captionArea(x, content.y(), right - m_settings.captionReserve - m_settings.padding.right() - x,
                            content.height());
    // An index of 0 or more implies a bar, since TabIndexOf gives -1 without one, so the pointer
    // needs no test here.
    const QString caption = index >= 0 ? bar->tabText(index) : tab.text;
    const bool hot = (tab.state & State_MouseOver) != 0 && !selected;
    const QColor color = tab.palette.color(hot ? QPalette::Highlight : QPalette::ButtonText);
    DrawTabCaption(*painter, captionArea, caption, BoldFont(bar), NormalFont(bar), color);
}

void CCustomTabPaintManager::FillHeader(QPainter* painter, const QTabBar& bar) const
{
    // As wide as the main window and ending at the bar's right edge, so the shade lines up
    // with the tool bars above.
    const QWidget* window = bar.window();
    // With a window 1000 wide and a bar 800 wide, the shade runs from -200 to 800 in the bar's
    // coordinates, and the bar shows the last four fifths of it.
    const int right = bar.width();
    const int left = right - (window != nullptr ? window->width() : bar.width());
    const BarColors colors = BarColorsOf(bar.palette());
    QLinearGradient gradient(QPointF(left, 0), QPointF(right, 0));
    gradient.setColorAt(0.0, colors.light);
    gradient.setColorAt(1.0, colors.base);
    painter->fillRect(bar.rect(), gradient);
}

// Goes from the tab to its frame, from the frame to its view id and from there to the icon. Any
// step that fails gives a null icon, which DrawContent skips.
QIcon CCustomTabPaintManager::ViewIcon(const QTabBar* bar, int index) const
{
    // Calling an empty std::function would throw, so it is tested before anything else.
    if (!m_commandIcons || bar == nullptr || index < 0)
        return {};
    const auto* area = qobject_cast<const QMdiArea*>(bar->parentWidget());
    if (area == nullptr)
        return {};
    // The area keeps its tabs in the order its frames were made; the title confirms it.
    const QList<QMdiSubWindow*> frames = area->subWindowList(QMdiArea::CreationOrder);
    const QString title = bar->tabText(index);
    const CBaseFrame* frame = nullptr;
    // The position counts only if the title agrees. Otherwise the first frame with the tab's title
    // is taken, so among frames of equal title the oldest one wins.
    if (index < frames.size() && frames.at(index)->windowTitle() == title) {
        frame = qobject_cast<const CBaseFrame*>(frames.at(index));
    } else {
        const auto found = std::find_if(frames.begin(), frames.end(),
                                        [&title](const QMdiSubWindow* candidate) { return candidate->windowTitle() == title; });
        if (found != frames.end())
            frame = qobject_cast<const CBaseFrame*>(*found);
    }
    // The frame is null when no title matched or when the sub-window is not a CBaseFrame; a view
    // id of 0 is treated as having no command.
    if (frame == nullptr || frame->GetViewId() == 0)
        return {};
    return m_commandIcons(frame->GetViewId());
}
