// The test main window and its pieces.
#include "MainWindowFixture.h"

#include "common/TestPictures.h"

#include "ui/frames/CBaseView.h"
#include "ui/mainwindow/CCustomTabPaintManager.h"
#include "ui/mainwindow/CTransSliderCtrl.h"
#include "ui/mainwindow/CXTPColoredStatusBar.h"
#include "ui/mainwindow/CXTPControlSlider.h"
#include "ui/mainwindow/CXTPControlStaticCustom.h"
#include "ui/mainwindow/CXTPCustomPaneManager.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <cmath>

namespace mainwindow_test {
namespace {

// A view that draws something like its kind: a spectrum trace, a device list, channel bars.
class DemoView : public CBaseView
{
public:
    // The command is fixed when the view is made and picks the picture paintEvent draws.
    explicit DemoView(std::uint32_t command) : m_command(command) {}

protected:
    // Paints from m_command and the current size alone, so the same view at the same size gives
    // the same picture apart from fonts. A command that is neither the spectrum nor the devices
    // one ends in the last branch and gets channel bars.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = rect().adjusted(8, 8, -8, -8);
        if (m_command == kSpectrumCommand) {
            painter.fillRect(rect(), QColor(16, 16, 24));
            painter.setPen(QColor(40, 70, 40));
            for (int i = 1; i < 10; ++i) {
                painter.drawLine(area.left() + area.width() * i / 10, area.top(), area.left() + area.width() * i / 10,
                                 area.bottom());
                painter.drawLine(area.left(), area.top() + area.height() * i / 10, area.right(),
                                 area.top() + area.height() * i / 10);
            }
            QPainterPath trace;
            for (int x = 0; x <= area.width(); x += 2) {
                const double t = static_cast<double>(x) / area.width();
                // A floor of 0.15, two bell-shaped peaks at 30 % and 72 % of the width, and a
                // small ripple. The highest value is about 0.15 + 0.6 + 0.03 = 0.78, which the
                // factor 0.9 below turns into 70 % of the height, so the trace stays inside the
                // area.
                const double level = 0.15 + 0.6 * std::exp(-std::pow((t - 0.3) * 18, 2))
                                     + 0.4 * std::exp(-std::pow((t - 0.72) * 30, 2)) + 0.03 * std::sin(x * 0.9);
                // Widget y grows downwards, so the level is subtracted from the bottom edge.
                const QPointF point(area.left() + x, area.bottom() - level * area.height() * 0.9);
                // Without the moveTo the path would begin with a line from (0,0).
                if (x == 0)
                    trace.moveTo(point);
                else
                    trace.lineTo(point);
            }
            // Switched on only after the grid, whose straight lines stay sharp without it.
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(255, 220, 60), 1.5));
            painter.drawPath(trace);
        } else if (m_command == kDevicesCommand) {
            painter.fillRect(rect(), Qt::white);
            const QStringList rows = {QStringLiteral("Microwave oven        2.45 GHz   -52 dBm"),
                                      QStringLiteral("Bluetooth headset     2.40 GHz   -61 dBm"),
                                      QStringLiteral("Access point Office   5.18 GHz   -47 dBm")};
            const int line = fontMetrics().height() + 6;
            for (int i = 0; i < rows.size(); ++i) {
                if (i % 2 == 1)
                    painter.fillRect(QRect(area.left(), area.top() + i * line, area.width(), line), QColor(238, 243, 250));
                painter.drawText(QRect(area.left() + 4, area.top() + i * line, area.width(), line), Qt::AlignVCenter,
                                 rows.at(i));
            }
        } else {
            painter.fillRect(rect(), Qt::white);
            for (int channel = 0; channel < 11; ++channel) {
                // Whole pixels per channel; up to 10 pixels of the area are left over at the
                // right.
                const int width = area.width() / 11;
                // Heights look irregular but are the same in every run: channels 0, 1, 2 and 3
                // give 20, 57, 24 and 61 % of the area, and the remainder keeps all of them
                // between 20 and 89 %.
                const int height = area.height() * (20 + (channel * 37) % 70) / 100;
                painter.fillRect(QRect(area.left() + channel * width + 3, area.bottom() - height, width - 6, height),
                                 QColor(70, 120, 200));
            }
        }
    }

private:
    std::uint32_t m_command;
};

// Shared by both Make functions: fills the ViewTabs part of the fixture and leaves the window
// hidden. The area belongs to the window and the frames to the area, so the raw pointers in `tabs`
// are valid only as long as its window.
void BuildTabs(ViewTabs& tabs, QSize screen, QSize windowSize)
{
    tabs.window.resize(windowSize);
    tabs.area = new QMdiArea(&tabs.window);
    tabs.area->setObjectName(QStringLiteral("viewArea"));
    tabs.window.setCentralWidget(tabs.area);
    tabs.style = CCustomTabPaintManager::Install(*tabs.area, screen);
    // QMdiArea creates its tab bar when it goes over to tabbed view, which this function does not
    // ask for itself, so the search comes after Install. Only direct children count, which keeps
    // tab bars inside a view out; with no match `bar` is null.
    tabs.bar = tabs.area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (tabs.style != nullptr)
        tabs.style->SetCommandIcons(&CommandIcon);
    // Runs in step with FrameCaptions(): entry i belongs to caption i. The loop counts captions,
    // so this array needs at least as many entries.
    const std::uint32_t commands[] = {kSpectrumCommand, kDevicesCommand, kChannelsCommand};
    const QStringList captions = FrameCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto* frame = new CBaseFrame;
        frame->SetViewId(commands[i]);
        frame->SetView(new DemoView(commands[i]));
        frame->setWindowTitle(captions.at(i));
        tabs.area->addSubWindow(frame);
        frame->show();
        tabs.frames.append(frame);
    }
}

}  // namespace

// One caption for each way SplitTabCaption treats them: a quoted part for two lines, parentheses
// for one line, and plain text that may wrap.
QStringList FrameCaptions()
{
    return {QStringLiteral("Spectrum 'Office view'"), QStringLiteral("Devices (2)"), QStringLiteral("Channels")};
}

QIcon CommandIcon(std::uint32_t command)
{
    QPixmap pixmap(24, 24);
    // A new pixmap has undefined content, so the corners outside the rounded square must be
    // cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = {QColor(40, 110, 200), QColor(60, 150, 70), QColor(200, 110, 40),
                             QColor(140, 70, 170), QColor(30, 140, 150), QColor(180, 60, 60)};
    // The distance from the spectrum command picks the colour: 32807 gives 0, 32809 gives 2, 32810
    // gives 3. The subtraction is unsigned, so a smaller command wraps round and the index still
    // lies between 0 and 5.
    const int kind = static_cast<int>((command - kSpectrumCommand) % 6);
    painter.setBrush(colors[kind]);
    painter.setPen(colors[kind].darker(140));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    painter.setPen(QPen(Qt::white, 2));
    if (command == kSpectrumCommand) {
        painter.drawPolyline(QPolygonF({{5, 17}, {9, 15}, {11, 6}, {13, 15}, {16, 11}, {19, 17}}));
    } else if (command == kDevicesCommand) {
        for (int row = 0; row < 3; ++row)
            painter.drawLine(QPointF(6, 7 + row * 5), QPointF(18, 7 + row * 5));
    } else {
        // Bars at x 7, 12 and 17 rise from y 18 to 14, 10 and 6, so they are 4, 8 and 12 long.
        for (int bar = 0; bar < 3; ++bar)
            painter.drawLine(QPointF(7 + bar * 5, 18), QPointF(7 + bar * 5, 14 - bar * 4));
    }
    return QIcon(pixmap);
}

// Returned by pointer because a QMainWindow can be neither copied nor moved. `style` may be null,
// so tests check it before use.
std::unique_ptr<ViewTabs> MakeViewTabs(QSize screen, QSize windowSize)
{
    auto tabs = std::make_unique<ViewTabs>();
    BuildTabs(*tabs, screen, windowSize);
    return tabs;
}

std::unique_ptr<DemoWindow> MakeDemoWindow(QSize screen, QSize windowSize)
{
    auto demo = std::make_unique<DemoWindow>();
    QMainWindow& window = demo->window;
    QMenuBar* menus = window.menuBar();
    for (const char* title : {"&File", "&View", "&Sensor", "&Tools", "&Window", "&Help"})
        menus->addMenu(QString::fromUtf8(title));

    demo->mainBar = window.addToolBar(QStringLiteral("Standard"));
    demo->mainBar->setObjectName(QStringLiteral("mainBar"));
    demo->mainBar->setIconSize(QSize(24, 24));
    for (std::uint32_t command : {kSpectrumCommand, kDevicesCommand, kChannelsCommand})
        demo->mainBar->addAction(CommandIcon(command), QStringLiteral("View %1").arg(command));

    demo->playbackBar = window.addToolBar(QStringLiteral("Play-back"));
    demo->playbackBar->setObjectName(QStringLiteral("playbackBar"));
    // Made without a parent; the tool bar takes ownership in addWidget.
    demo->clock = new CXTPControlStaticCustom;
    demo->clock->SetCaption(QStringLiteral("14:02:37  12 Mar 2026"));
    demo->playbackBar->addWidget(demo->clock);
    demo->slider = new CTransSliderCtrl(Qt::Horizontal);
    demo->slider->setRange(0, 1000);
    demo->slider->setValue(350);
    demo->slider->setMinimumWidth(180);
    demo->slider->SetControlId(32900);
    // The slider reaches the bar through an action that wraps it, not through addWidget like the
    // clock. The fixture keeps both pointers, one for the value and one for the control.
    demo->sliderControl = CXTPControlSlider::CreateFromWnd(demo->slider, &window);
    demo->playbackBar->addAction(demo->sliderControl);

    demo->status = new CXTPColoredStatusBar;
    window.setStatusBar(demo->status);
    demo->status->showMessage(QStringLiteral("Ready"));
    // AddPane returns the number by which the later calls address the pane.
    const int sensor = demo->status->AddPane(QStringLiteral("sensorPane"), 140);
    const int recording = demo->status->AddPane(QStringLiteral("recordingPane"), 90);
    const int clock = demo->status->AddPane(QStringLiteral("clockPane"), 70);
    demo->status->SetPaneText(sensor, QStringLiteral("Sensor connected"));
    demo->status->SetPaneTextColor(sensor, QColor(0, 128, 0));
    demo->status->SetPaneText(recording, QStringLiteral("Recording"));
    demo->status->SetPaneTextColor(recording, QColor(200, 0, 0));
    demo->status->SetPaneText(clock, QStringLiteral("14:02:37"));

    auto* controls = new QWidget;
    auto* form = new QFormLayout(controls);
    form->addRow(QStringLiteral("Reference level"), new QSpinBox);
    form->addRow(QStringLiteral("Span (MHz)"), new QSpinBox);
    demo->pane = CXTPCustomPaneManager::CreatePane(window, QStringLiteral("controlPanelPane"),
                                                   QStringLiteral("Control panel"), controls, Qt::RightDockWidgetArea);

    // Last, so the window gets its size with the bars and the pane already in place. The same
    // function serves here because DemoWindow derives from ViewTabs.
    BuildTabs(*demo, screen, windowSize);
    return demo;
}

// Returns false if the window is not exposed within QTest's default time limit. After that, one
// round of event handling lets pending layout and paint events run before a test reads geometry or
// pixels.
bool ShowAndSettle(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QApplication::processEvents();
    return true;
}

QImage Picture(QWidget& widget, const QString& name)
{
    return test_pictures::Picture(widget, QStringLiteral("console-mainwindow"), name);
}

}  // namespace mainwindow_test
