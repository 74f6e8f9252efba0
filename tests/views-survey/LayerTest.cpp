// The survey's layers on a painter: which cells of the probability map a window shows, the
// corners' colours read back from a grab's pixels, the layer image kept until the location
// changes, and the whole survey's picture (pictures/views-survey).
#include "SurveyCanvas.h"
#include "SurveyFixture.h"

#include "map/ProbabilityMap.h"
#include "ui/UIUtilities.h"

#include "common/EnglishLanguageTree.h"
#include "common/TestPictures.h"

#include <QTest>

#include <cmath>

namespace {

using probabilitymap::CellRange;
using probabilitymap::PlanWindow;

// Checks the survey's drawing from the arithmetic up: first the choice of cells and the corner
// colours as plain functions, then painted pixels, then a full picture. The painted cases run a
// real survey on a fake map manager whose grid and heat map are filled by hand. A reading has to
// be begun and accepted after that filling, since this is what brings the map into the survey.
// Expected colours come from blending the ramp colour over white and are compared with a small
// tolerance.
TEST(SurveyLayer, VisibleCellsForWindowsInsideAcrossAndOutsideTheGrid)
{
    ProbabilityMap map;  // points 0..100 across, 0..50 up
    map.columns = 11;
    map.rows = 6;
    map.cellSize = 10.0f;
    struct Case {
        const char* what;
        PlanWindow window;
        std::optional<CellRange> cells;
    };
    // Windows are left, bottom, right, top in plan units with y upwards; cells are first and last
    // grid point across, then up. The first is rounded down and the last up: 15 to 35 at 10 a cell
    // gives 1 to 4, and 12 to 27 gives 1 to 3. Whatever lies outside is held to the grid, and a
    // window that only touches an edge shows nothing.
    const Case cases[] = {
        {"inside", {15, 12, 35, 27}, CellRange{1, 4, 1, 3}},
        {"inside one cell", {41, 11, 42, 12}, CellRange{4, 5, 1, 2}},
        {"the grid itself", {0, 0, 100, 50}, CellRange{0, 10, 0, 5}},
        {"across every edge", {-20, -5, 150, 60}, CellRange{0, 10, 0, 5}},
        {"across the left and top", {-5, 30, 12, 80}, CellRange{0, 2, 3, 5}},
        {"right of it", {120, 0, 200, 50}, std::nullopt},
        {"touching its right edge", {100, 0, 120, 50}, std::nullopt},
        {"below it", {0, -30, 100, -1}, std::nullopt},
        {"above it", {0, 50, 100, 80}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(probabilitymap::VisibleCells(map, c.window), c.cells);
    }
    // A cell lies between two neighbouring points, so one column leaves no width to draw.
    map.columns = 1;
    EXPECT_FALSE(probabilitymap::VisibleCells(map, {0, 0, 100, 50})) << "a single column spans no cell";
}

TEST(SurveyLayer, CornersAbove20PerCentTakeTheRampColourAtAlpha200)
{
    EXPECT_EQ(surveypainter::CornerColor(20.0f), 0u) << "exactly 20 per cent is transparent";
    EXPECT_EQ(surveypainter::CornerColor(0.0f), 0u);
    // NaN fails every ordered comparison, so a test for "20 or less" alone would let it through as
    // a colour.
    EXPECT_EQ(surveypainter::CornerColor(std::nanf("")), 0u);
    // The ramp takes a fraction where the corner takes per cent, so 20.01 becomes 0.2001.
    const QRgb ramp = UIUtilities::GetRampColor(0.2001f);
    // The corner colour is premultiplied: its channels are already scaled by 200/255, as they must
    // be for a premultiplied image.
    EXPECT_EQ(surveypainter::CornerColor(20.01f), qPremultiply(qRgba(qRed(ramp), qGreen(ramp), qBlue(ramp), 200)));
}

// The colour `color` at alpha 200 gives over white.
QColor OverWhite(QRgb color)
{
    QImage blended(1, 1, QImage::Format_RGB32);
    blended.fill(Qt::white);
    QPainter painter(&blended);
    // Let the painter do the blending, so that the expected colour is rounded the way the raster
    // engine rounds.
    painter.fillRect(0, 0, 1, 1, QColor(qRed(color), qGreen(color), qBlue(color), 200));
    painter.end();
    return blended.pixelColor(0, 0);
}

// The raster engine's filter weighs in 8-bit steps: a corner comes within two levels of its colour.
bool Near(const QColor& a, const QColor& b)
{
    constexpr int kFilterLevels = 2;
    return std::abs(a.red() - b.red()) <= kFilterLevels && std::abs(a.green() - b.green()) <= kFilterLevels &&
           std::abs(a.blue() - b.blue()) <= kFilterLevels;
}

// Fixture with one accepted reading, whose map is exactly at the transparent limit except for two
// grid points.
class SurveyLayerPixels : public surveytest::SurveyFixture {
protected:
    // A 100 x 60 pixel plan at 0.5 m a pixel; grid points 5 m (10 pixels) apart, 11 x 7 of them.
    void SetUp() override
    {
        opener.manager = &manager;
        survey.AddDevice(surveytest::kDevice);
        // 1 m over 2 pixels, so the plan is 50 m x 30 m.
        ASSERT_TRUE(survey.SetScale(1.0f, false, QPointF(0, 0), QPointF(2, 0), QSize(100, 60)));
        ASSERT_TRUE(survey.OpenMapManager(0));
        // 10 steps of 5 m across and 6 up reach 50 m and 30 m, so the grid ends on the plan's
        // edges.
        manager.grid = testcommon::FakeMapManager::Grid{11, 7, 5.0f};
        manager.heatMap.assign(77, 20.0f);
        // The heat map runs row by row, so point (3, 2) is at 2 * 11 + 3 = 25. Its value is just
        // over the limit.
        manager.heatMap[2 * 11 + 3] = 20.01f;
        manager.heatMap[4 * 11 + 7] = 90.0f;
        // BeginReading returns something only when it fails.
        ASSERT_FALSE(survey.BeginReading(QPointF(95, 5)));
        survey.FinishReading(LocationSurvey::ReadingEnd::Accepted);
        ASSERT_TRUE(survey.Map());
    }
};

TEST_F(SurveyLayerPixels, CornersReadBackFromTheGrab)
{
    // The plan's rectangle on the client, the zoom and the canvas size: the canvas is 20 pixels
    // wider and higher than the plan, so its background can be checked too.
    surveytest::SurveyCanvas canvas(survey, {{0, 0, 100, 60}, 1.0f, QSize(120, 80)});
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    const QImage grab = test_pictures::Picture(canvas, QStringLiteral("views-survey"), QStringLiteral("corners"));

    // Grid point (c, r) lies on client pixel (10 c, 60 - 10 r).
    const QColor low = OverWhite(UIUtilities::GetRampColor(0.2001f));
    const QColor high = OverWhite(UIUtilities::GetRampColor(0.9f));
    // Point (3, 2) is at (30, 60 - 20) and point (7, 4) at (70, 60 - 40).
    EXPECT_TRUE(Near(grab.pixelColor(30, 40), low)) << grab.pixelColor(30, 40).name().toStdString();
    EXPECT_TRUE(Near(grab.pixelColor(70, 20), high)) << grab.pixelColor(70, 20).name().toStdString();
    // This is point (3, 1), right below the coloured one. It must stay white, so shading from a
    // neighbour has to reach zero at the corner.
    EXPECT_EQ(grab.pixelColor(30, 50), QColor(Qt::white)) << "a 20 per cent corner beside a coloured one";
    EXPECT_EQ(grab.pixelColor(50, 10), QColor(Qt::white));
    EXPECT_NE(grab.pixelColor(35, 40), QColor(Qt::white)) << "the cell between them shades";
    EXPECT_NE(grab.pixelColor(65, 25), QColor(Qt::white));
    EXPECT_EQ(grab.pixelColor(110, 30), QColor(0xF0, 0xF0, 0xF0)) << "nothing beyond the plan";

    // Panned so that the plan's left part lies off the client: the corners keep their colours.
    surveytest::SurveyCanvas panned(survey, {{-20, 0, 80, 60}, 1.0f, QSize(120, 80)});
    panned.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panned));
    const QImage moved =
        test_pictures::Picture(panned, QStringLiteral("views-survey"), QStringLiteral("corners-panned"));
    // The plan starts at -20, so both corners move 20 pixels left: 30 to 10 and 70 to 50.
    EXPECT_TRUE(Near(moved.pixelColor(10, 40), low));
    EXPECT_TRUE(Near(moved.pixelColor(50, 20), high));

    // So deep a zoom that the scaled layer is not kept: point (3, 2) at 50 x brought to (50, 50).
    surveytest::SurveyCanvas deep(survey, {{-1450, -1950, -1450 + 5000, -1950 + 3000}, 50.0f, QSize(120, 80)});
    deep.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&deep));
    const QImage zoomed = test_pictures::Picture(deep, QStringLiteral("views-survey"), QStringLiteral("corners-deep"));
    EXPECT_TRUE(Near(zoomed.pixelColor(50, 50), low)) << zoomed.pixelColor(50, 50).name().toStdString();
    // Grid points are 10 * 50 = 500 pixels apart here, so 50 pixels on is a tenth of the way to
    // the next corner and still coloured.
    EXPECT_NE(zoomed.pixelColor(100, 50), QColor(Qt::white)) << "the cell shades towards its next corner";
}

TEST_F(SurveyLayerPixels, TheLayerImageIsKeptUntilTheLocationChanges)
{
    surveypainter::ProbabilityLayer layer;
    const qint64 first = layer.Image(survey).cacheKey();
    ASSERT_FALSE(layer.Image(survey).isNull());
    // QImage gives a new cache key when an image is made or changed, so an equal key means that
    // the layer was not rebuilt.
    EXPECT_EQ(layer.Image(survey).cacheKey(), first);
    EXPECT_EQ(layer.Image(survey).size(), QSize(11, 7));
    // Grid rows count up from the bottom and image rows down from the top, so row 4 of 0 to 6 is
    // image row 2.
    EXPECT_EQ(layer.Image(survey).pixel(7, 6 - 4), surveypainter::CornerColor(90.0f)) << "the plan's top row first";
    // The fake's values are the same as before; the update alone has to make the layer build a new
    // image.
    survey.UpdateLocation();
    EXPECT_NE(layer.Image(survey).cacheKey(), first);
    survey.Clear();
    EXPECT_TRUE(layer.Image(survey).isNull());
}

TEST(SurveyLayer, APlanWithSpotsAPositionTheMapAndTheScaleLine)
{
    EnglishLanguageTree language;
    ASSERT_TRUE(language.IsLoaded());
    testcommon::FakeMapManager manager;
    testcommon::FakeMapManagerOpener opener{&manager, {}};
    LocationSurvey survey([&opener](const MapManagerParams& params) { return opener(params); });
    survey.AddDevice(9);
    // 400 x 300 pixels, 20 m drawn along 200 pixels: 40 m x 30 m; grid points 2 m apart.
    ASSERT_TRUE(survey.SetScale(20.0f, false, QPointF(40, 270), QPointF(240, 270), QSize(400, 300)));
    ASSERT_TRUE(survey.OpenMapManager(1));
    manager.grid = testcommon::FakeMapManager::Grid{21, 16, 2.0f};
    // Rows outside and columns inside, to give the row by row order the heat map needs.
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 21; ++column) {
            const double dx = column * 2.0 - 25.0;
            const double dy = row * 2.0 - 18.0;
            // A bell around (25, 18) m. The nearest points are 1 m off, giving 100 * exp(-1/60),
            // about 98 per cent; it falls to the transparent limit some 9.8 m out.
            manager.heatMap.push_back(static_cast<float>(100.0 * std::exp(-(dx * dx + dy * dy) / 60.0)));
        }
    }
    manager.location = MapLocation{25.0, 18.0};
    for (const QPointF at : {QPointF(60, 60), QPointF(330, 80), QPointF(120, 220), QPointF(300, 240)}) {
        ASSERT_FALSE(survey.BeginReading(at));
        EXPECT_FALSE(survey.FinishReading(LocationSurvey::ReadingEnd::Accepted));
    }
    survey.SelectSpot(2);
    // Four accepted readings still leave one position for the one device, not one for each
    // reading.
    ASSERT_EQ(survey.Positions().size(), 1u);
    // 25 m / 0.1 is 250 across; upwards 18 m of 30 leaves 12 m from the top, which is 120.
    EXPECT_EQ(survey.Positions()[0], QPointF(250, 120));

    surveytest::SurveyCanvas canvas(survey, {{0, 0, 400, 300}, 1.0f, QSize(420, 320)});
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    const QImage picture = test_pictures::Picture(canvas, QStringLiteral("views-survey"), QStringLiteral("survey"));
    const QColor blue = QColor::fromRgba(surveypainter::kSurveyBlue);
    EXPECT_TRUE(test_pictures::HasColor(picture, blue, QRect(60, 262, 160, 16))) << "the scale line";
    // The spot is at (60, 60), so this looks for the number to the right of it.
    EXPECT_TRUE(test_pictures::HasColor(picture, blue, QRect(75, 45, 20, 20))) << "spot 1's number";
    // A 30 pixel square centred on the device's position (250, 120).
    EXPECT_TRUE(test_pictures::HasColor(picture, QColor(220, 0, 0), QRect(235, 105, 30, 30))) << "the device";
    const QRect scaleText = test_pictures::InkBox(picture, Qt::white, QRect(0, 250, 400, 20));
    EXPECT_TRUE(scaleText.isValid());
    EXPECT_NE(picture.pixelColor(250, 120), QColor(Qt::white));
}

}  // namespace
