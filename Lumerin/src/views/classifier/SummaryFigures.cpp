/*
 * Derives what the summary shows from a device's record, its type key and some sizes. The
 * functions keep no state and touch no widget, so they can be called in any order. The duty cycle
 * becomes a level, the average power becomes a bar position and a text, and the type key is looked
 * up in a fixed table.
 */
#include "classifier/SummaryFigures.h"

#include "format/CFormat.h"
#include "support/StringTable.h"
#include "texts/ViewStringIds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct TypeBitmap {
    std::uint32_t key;
    int bitmap;
};

constexpr std::array<TypeBitmap, 27> kTypeBitmaps = {{
    {1, 901},  {2, 902},  {3, 903},  {4, 902},  {5, 900},  {6, 902},  {7, 903},
    {8, 904},  {9, 900},  {10, 909}, {11, 900}, {12, 902}, {13, 903}, {14, 900},
    {15, 900}, {16, 904}, {17, 905}, {18, 902}, {19, 906}, {20, 907}, {21, 902},
    {22, 902}, {23, 908}, {24, 908}, {256, 911}, {devicetype::kAccessPoint, 909}, {devicetype::kAdHocNetwork, 910},
}};

constexpr int kSmallDesktopHeight = 700;
constexpr QPoint kSmallDesktopOffset(200, 16);
constexpr QPoint kDesktopOffset(160, 120);

}  // namespace

namespace classifier {

int ActivityLevel(const ClassifiedDevice& device)
{
    const Interferer* record = std::get_if<Interferer>(&device);
    if (record == nullptr || record->hasLevel16 == 0)
        return 1;
    const float duty = record->level16;
    if (duty < 5.0f)
        return 1;
    // A bound belongs to the level above it: a duty cycle of exactly 25 fails this test and gives
    // level 3.
    if (duty < 25.0f)
        return 2;
    if (duty < 50.0f)
        return 3;
    if (duty < 75.0f)
        return 4;
    return 5;
}

std::optional<int> PowerBarPosition(float averagePower)
{
    if (!std::isfinite(averagePower))
        return std::nullopt;
    // Far outside the bar's range the position is only held at its end.
    constexpr float kHeld = 1.0e6f;
    // Converting a float beyond the range of int is undefined, so the value is clamped first.
    // -70.9 becomes -70.
    return static_cast<int>(std::trunc(std::clamp(averagePower, -kHeld, kHeld)));
}

QString PowerText(float averagePower)
{
    if (!std::isfinite(averagePower))
        return StringText(viewtext::kNotAvailable);
    return format::FormatC("%1.1f dBm", static_cast<double>(averagePower));
}

std::vector<int> TypeBitmapIds(std::uint32_t typeKey)
{
    std::vector<int> ids;
    for (const TypeBitmap& entry : kTypeBitmaps) {
        // The search goes on after a match, so a key listed twice would yield both pictures.
        if (entry.key == typeKey)
            ids.push_back(entry.bitmap);
    }
    return ids;
}

QRect CentredPictureRect(const QRect& picture, const QSize& bitmap)
{
    // A smaller bitmap makes the difference negative and shrinks the rectangle. An odd difference
    // loses a pixel: 100 wide against 131 gives dx = 15 and a width of 130.
    const int dx = (bitmap.width() - picture.width()) / 2;
    const int dy = (bitmap.height() - picture.height()) / 2;
    return picture.adjusted(-dx, -dy, dx, dy);
}

QPoint DetailPlacementOffset(int desktopHeight)
{
    return desktopHeight <= kSmallDesktopHeight ? kSmallDesktopOffset : kDesktopOffset;
}

}  // namespace classifier
