#pragma once
// The look of the console's view tabs above the MDI area: slanted tabs coloured from the
// theme (the selected one in the accent colour, joined to the view below), all as wide as the
// widest caption, the view command's icon beside the caption, two-line captions for
// first 'second' titles, and a tighter layout on small screens. Tabs placed anywhere but at
// the top are drawn by the base style.
//
//     mdiArea->setViewMode(QMdiArea::TabbedView);
//     auto* tabs = CCustomTabPaintManager::Install(*mdiArea, screen->size());
//     tabs->SetCommandIcons([this](std::uint32_t command) { return CommandIcon(command); });

#include "ui/mainwindow/TabGeometry.h"

#include <QIcon>
#include <QProxyStyle>
#include <QSize>

#include <cstdint>
#include <functional>

class QMdiArea;
class QStyleOptionTab;
class QTabBar;

class CCustomTabPaintManager : public QProxyStyle
{
    Q_OBJECT

public:
    // The layout style in which only the selected tab shows its caption.
    static constexpr int kLayoutCaptionOnSelected = 3;
    // Room between the bar's left edge and the leftmost pixel of the first tab.
    static constexpr int kFirstTabMargin = 2;

    // The icon of a view command (the command bars' image of that id); null for none.
    using CommandIcons = std::function<QIcon(std::uint32_t command)>;

    // `screenSize` decides the small-screen settings; the base style is the application's.
    explicit CCustomTabPaintManager(QSize screenSize, QStyle* base = nullptr);

    // Gives the area's tab bar this look (the area is put in tabbed mode); the tab bar owns
    // the style. Null when the area has no tab bar.
    static CCustomTabPaintManager* Install(QMdiArea& area, QSize screenSize);

    const TabSettings& Settings() const { return m_settings; }
    bool IsSmallScreen() const { return m_smallScreen; }

    void SetCommandIcons(CommandIcons icons);
    // The options below lay the tabs out again.
    void SetShowIcons(bool show);
    bool ShowIcons() const { return m_showIcons; }
    void SetLayoutStyle(int style);
    int LayoutStyle() const { return m_layoutStyle; }
    // Limits of the button length; a minimum <= 0 and a maximum < 1 mean none.
    void SetButtonLimits(int minimum, int maximum);

    // Height of the tabs of the bar: the icon or two caption lines, with the padding.
    int TabHeight(const QTabBar& bar) const;
    // The button's length: its content (algorithm of the equal widths) with the padding.
    int ButtonLength(const QTabBar& bar, bool selected) const;
    // Space left of the first tab: the margin on small screens, room for the slant elsewhere.
    int FirstTabLead(int tabHeight) const;
    // The part of the tab's rectangle its button is drawn in (the first tab less its lead).
    QRect ButtonRect(const QStyleOptionTab& tab) const;
    // The tab's face colour: the theme's accent when selected, its base colour otherwise.
    static QColor FaceColor(bool selected);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    // The tab bar that owns this style measures and paints its tabs again.
    void Relayout();
    void DrawButton(const QStyleOptionTab& tab, QPainter* painter) const;
    void DrawContent(const QStyleOptionTab& tab, QPainter* painter, const QTabBar* bar) const;
    QColor FillButtonFace(QPainter* painter, bool selected, const QPolygon& face) const;
    void FillHeader(QPainter* painter, const QTabBar& bar) const;
    QIcon ViewIcon(const QTabBar* bar, int index) const;

    TabSettings m_settings;
    bool m_smallScreen;
    bool m_showIcons = true;
    int m_layoutStyle = 0;
    int m_minimumLength = 0;
    int m_maximumLength = 0;
    CommandIcons m_commandIcons;
};
