// The header's title and mark over a monospace measure: one character per unit of width, ten
// units of height per line, words wrapped at spaces.

#include "devices/HeaderTitleLayout.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

constexpr int kLineHeight = 10;

WrappedTextHeight monospace(int width)
{
    return [width](const QString& text) {
        int lines = 1;
        int used = 0;
        for (const QString& word : text.split(QLatin1Char(' '))) {
            const int needed = used == 0 ? static_cast<int>(word.size()) : used + 1 + static_cast<int>(word.size());
            if (used > 0 && needed > width) {
                ++lines;
                used = static_cast<int>(word.size());
            } else {
                used = needed;
            }
        }
        return lines * kLineHeight;
    };
}

TEST(HeaderTitleLayoutTest, AMarkThatWouldWrapAloneFollowsTheLastWord)
{
    const HeaderTitleLayout layout = LayOutHeaderTitle(QStringLiteral("Duty Cycle"), QStringLiteral("'"), 40, monospace(10));
    EXPECT_EQ(layout.wrapped, QStringLiteral("Duty"));
    EXPECT_EQ(layout.lastLine, QStringLiteral("Cycle '"));
    EXPECT_EQ(layout.top, 20);  // bottom-aligned: two lines in four
}

TEST(HeaderTitleLayoutTest, ATitleWithRoomForItsMarkIsOneBlock)
{
    const HeaderTitleLayout layout = LayOutHeaderTitle(QStringLiteral("Power"), QStringLiteral("\""), 15, monospace(20));
    EXPECT_EQ(layout.wrapped, QStringLiteral("Power \""));
    EXPECT_TRUE(layout.lastLine.isEmpty());
    EXPECT_EQ(layout.top, 5);
}

TEST(HeaderTitleLayoutTest, OneLongWordKeepsItsMarkOnItsOwnLine)
{
    const HeaderTitleLayout layout = LayOutHeaderTitle(QStringLiteral("Frequency"), QStringLiteral("'"), 5, monospace(9));
    EXPECT_TRUE(layout.wrapped.isEmpty());
    EXPECT_EQ(layout.lastLine, QStringLiteral("Frequency '"));
    EXPECT_EQ(layout.top, 1);  // never above the rectangle
}

}  // namespace
