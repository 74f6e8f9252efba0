#pragma once
// A main window like the console's for the tests and the demo picture: tool bars with a
// caption and the play-back slider, the coloured status bar, a docking pane and an MDI area
// whose tabs hold three view frames.

#include "ui/frames/CBaseFrame.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

class CCustomTabPaintManager;
class CTransSliderCtrl;
class CXTPColoredStatusBar;
class CXTPControlSlider;
class CXTPControlStaticCustom;
class QDockWidget;
class QMdiArea;
class QTabBar;
class QToolBar;

namespace mainwindow_test {

// View commands of the three frames and their captions.
inline constexpr std::uint32_t kSpectrumCommand = 32807;
inline constexpr std::uint32_t kDevicesCommand = 32809;
inline constexpr std::uint32_t kChannelsCommand = 32810;
QStringList FrameCaptions();

// A 24 x 24 icon for a view command: a coloured square with a mark of its own.
QIcon CommandIcon(std::uint32_t command);

struct ViewTabs
{
    QMainWindow window;
    QMdiArea* area = nullptr;
    QTabBar* bar = nullptr;
    CCustomTabPaintManager* style = nullptr;
    QList<CBaseFrame*> frames;
};

// The area alone as the window's centre, its tabs styled for a screen of `screen`.
std::unique_ptr<ViewTabs> MakeViewTabs(QSize screen, QSize windowSize);

struct DemoWindow : ViewTabs
{
    QToolBar* mainBar = nullptr;
    QToolBar* playbackBar = nullptr;
    CXTPControlStaticCustom* clock = nullptr;
    CTransSliderCtrl* slider = nullptr;
    CXTPControlSlider* sliderControl = nullptr;
    CXTPColoredStatusBar* status = nullptr;
    QDockWidget* pane = nullptr;
};

// The whole window with menus, bars, a pane and the status bar around the tabs.
std::unique_ptr<DemoWindow> MakeDemoWindow(QSize screen, QSize windowSize);

// Shows the window and lets it paint.
bool ShowAndSettle(QWidget& window);

// The widget's picture, also saved as pictures/console-mainwindow/<name>.png in the build.
QImage Picture(QWidget& widget, const QString& name);

}  // namespace mainwindow_test
