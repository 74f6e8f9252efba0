// What the user sees of a window: pictures in pictures/graphs-window/ with checks of the frame,
// the selection colours, small-screen margins, white plots, the legend and marker rows, and a
// long title cut at a word.
#include "WindowFixture.h"

#include "common/TestPictures.h"

#include "chart/ui/LegendBlock.h"
#include "settings/BLocalSettings.h"
#include "ui/forms/LanguageResources.h"
#include "ui/UIUtilities.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CToolCtrl.h"

using namespace wintest;

namespace {

const QString kArea = QStringLiteral("graphs-window");

// A window as a plot shows one: two traces running, one stopped, the marker rows on.
TestKind& Dressed(TestKind& window)
{
    window.info = QStringLiteral("12:00:05");
    window.Label(CGraphWnd::kInfoLabel)->SetText(window.info);
    window.StartStream(0);
    window.StartStream(1);
    window.SetTraceState(1, 9);
    window.SetMarkerMode(1);
    window.Label(CGraphWnd::kMarkerValue)->SetText(QStringLiteral("2.437 GHz"));
    window.Label(CGraphWnd::kMarkerSecondValue)->SetText(QStringLiteral("-52.5 dBm"));
    window.Label(CGraphWnd::kDeltaValue)->SetText(QStringLiteral("+20.0 MHz"));
    window.Label(CGraphWnd::kDeltaSecondValue)->SetText(QStringLiteral("-3.5 dB"));
    return window;
}

QColor StatusPixel(const CGraphWnd& window, const QImage& picture)
{
    const CLabel* status = window.Label(CGraphWnd::kStatusLeft);
    return picture.pixelColor(status->geometry().left() + status->width() - 3, status->geometry().center().y());
}

}  // namespace

TEST_F(WindowTest, PicturesOfSelectionScreensAndPlotColours)
{
    TestKind& window = Dressed(AddWindow("a", QRect(10, 10, 460, 320)));
    window.SetSmallScreen(false);
    QApplication::processEvents();
    const QImage plain = test_pictures::Picture(window, kArea, QStringLiteral("window"));
    EXPECT_EQ(window.DrawingArea()->x(), CGraphWnd::kSpacing);
    EXPECT_TRUE(window.Label(CGraphWnd::kMarkerCaption)->isVisible());

    view->Select(&window, true);
    const QImage selected = test_pictures::Picture(window, kArea, QStringLiteral("window-selected"));
    const QPoint title = window.Label(CGraphWnd::kTitleLabel)->geometry().topRight() + QPoint(-2, 2);
    EXPECT_NE(plain.pixelColor(title), selected.pixelColor(title));
    EXPECT_EQ(selected.pixelColor(title), window.GetFrameColour());
    // The rounded corner shows the view's colour; the bevel's dark edge runs along the bottom.
    EXPECT_EQ(selected.pixelColor(0, 0), QColor::fromRgba(view->BackgroundColour()));
    EXPECT_EQ(selected.pixelColor(selected.width() / 2, selected.height() - 1), QColor(0, 24, 134));
    // The legend's first marker in the first palette colour.
    const QRect legend = window.Legend()->geometry();
    EXPECT_TRUE(test_pictures::HasColor(selected, QColor(255, 255, 0), legend));
    EXPECT_EQ(StatusPixel(window, selected), QColor(Qt::black));

    window.SetSmallScreen(true);
    QApplication::processEvents();
    test_pictures::Picture(window, kArea, QStringLiteral("window-selected-small-screen"));
    EXPECT_EQ(window.DrawingArea()->x(), CGraphWnd::kSmallScreenSpacing);

    BLocalSettings::GetInstance().SetShowWhitePlot(1);
    window.ApplyColorScheme();
    const QImage white = test_pictures::Picture(window, kArea, QStringLiteral("window-white-plot"));
    EXPECT_EQ(StatusPixel(window, white), QColor(Qt::white));
    BLocalSettings::GetInstance().SetShowWhitePlot(0);
}

TEST_F(WindowTest, TitleBarImagesComeFromTheLanguageLibrary)
{
    ASSERT_TRUE(language.IsLoaded());
    const QImage strip(LanguageResources::Current().BitmapPath(745));
    // Six images of 14 x 12 in command order, the transparent parts pure green.
    EXPECT_EQ(strip.size(), QSize(6 * 14, 12));
    EXPECT_EQ(strip.pixelColor(0, 0), QColor(0, 255, 0));
    TestKind& window = AddWindow("a", QRect(10, 10, 300, 240));
    const QImage bar = test_pictures::Picture(*window.TitleBar(), kArea, QStringLiteral("title-bar"));
    EXPECT_FALSE(test_pictures::InkBox(bar, window.GetFrameColour(), bar.rect()).isEmpty());
}

TEST_F(WindowTest, PictureOfALongTitleCutAtAWord)
{
    TestKind& window = AddWindow("a", QRect(10, 10, 300, 240));
    window.Settings()->SetMarkerOn(false);
    window.title = QStringLiteral("Power vs Frequency of the second floor's north wing access points");
    window.Label(CGraphWnd::kTitleLabel)->SetText(window.title);
    window.SetSmallScreen(false);
    test_pictures::Picture(window, kArea, QStringLiteral("window-long-title"));
    const QString shown = window.Label(CGraphWnd::kTitleLabel)->ShownText();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    const QString kept = shown.chopped(1);
    EXPECT_TRUE(window.title.startsWith(kept));
    EXPECT_EQ(window.title.at(kept.size()), QLatin1Char(' '));
    EXPECT_FALSE(window.Label(CGraphWnd::kMarkerCaption)->isVisible());
}
