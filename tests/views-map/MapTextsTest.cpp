// The zoom presets, the zoom, grid and distance fields and the progress dialog's state.
#include "map/MapTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The argument is the fit zoom as a factor, and presets below it are left out: at 0.1 (10%) the
// list stops at 12.5%.
TEST(MapTexts, ZoomPresetsFollowTheFitZoom)
{
    const QStringList large = maptexts::ZoomPresets(0.1f);
    EXPECT_EQ(large.first(), "6400%");
    EXPECT_EQ(large.last(), "12.5%");
    EXPECT_EQ(large.size(), 13);
    // The bound is inclusive: a fit zoom of exactly 2.0 still offers 200% as its last entry.
    EXPECT_EQ(maptexts::ZoomPresets(2.0f), (QStringList{"6400%", "3200%", "2400%", "1600%", "800%", "400%", "200%"}));
    // A fit zoom of 1% lies below the whole list, which then ends at its own smallest preset.
    EXPECT_EQ(maptexts::ZoomPresets(0.01f).last(), "8.33%");
}

TEST(MapTexts, FieldsReadLikeScanf)
{
    struct Case {
        const char* text;
        float zoom;
        float spacing;
        bool distance;
    };
    // One text goes through three readers: zoom divides by 100, so "2.5e1" gives 0.25, while
    // spacing keeps 25. Zero, negative and unreadable text give 0 for zoom and spacing but an
    // empty optional for distance.
    const std::vector<Case> cases = {
        {"150", 1.5f, 150.0f, true},   {"150%", 1.5f, 150.0f, true}, {" 150 %", 1.5f, 150.0f, true},
        {"abc", 0.0f, 0.0f, false},    {"-5", 0.0f, 0.0f, false},    {"", 0.0f, 0.0f, false},
        {"0", 0.0f, 0.0f, false},      {"-3", 0.0f, 0.0f, false},    {"x", 0.0f, 0.0f, false},
        {"2.5e1", 0.25f, 25.0f, true}, {"0,5", 0.005f, 0.5f, true},  // a decimal comma reads as a point
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_FLOAT_EQ(maptexts::ZoomFromText(text), c.zoom) << c.text;
        EXPECT_FLOAT_EQ(maptexts::GridSpacingFromText(text), c.spacing) << c.text;
        EXPECT_EQ(maptexts::DistanceFromText(text).has_value(), c.distance) << c.text;
    }
    // Text after the number is ignored, so a unit may follow it.
    EXPECT_FLOAT_EQ(*maptexts::DistanceFromText("12.75 m"), 12.75f);
}

TEST(MapTexts, ReadingProgress)
{
    ReadingProgress progress;
    for (int percent = 0; percent <= 90; percent += 10) {
        EXPECT_EQ(progress.Post(percent, 0), ReadingProgress::Outcome::Running);
        EXPECT_EQ(progress.Position(), percent);
        EXPECT_EQ(progress.PercentText(), QString::number(percent) + "%");
    }
    EXPECT_EQ(progress.Post(ReadingProgress::kDone, 0), ReadingProgress::Outcome::Accepted);
    EXPECT_FALSE(progress.Failed());
    // A fresh object, so the failure can come only from the non-zero second argument.
    ReadingProgress failing;
    EXPECT_EQ(failing.Post(ReadingProgress::kDone, 3), ReadingProgress::Outcome::Cancelled);
    EXPECT_TRUE(failing.Failed());
}

TEST(MapTexts, PlanNotLoadedNamesTheFileAndReason)
{
    const QString text = maptexts::PlanNotLoadedMessage("/plans/floor 2.png", "Unsupported image format");
    EXPECT_TRUE(text.contains("floor 2.png")) << text.toStdString();
    EXPECT_TRUE(text.contains("Unsupported image format")) << text.toStdString();
    // The message carries the file name without its folder.
    EXPECT_FALSE(text.contains("/plans/"));
}
