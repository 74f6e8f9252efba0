/*
 * Turns the text of the map's zoom, grid and distance fields into numbers, and builds the preset
 * list and the message for a plan that did not load. The three field readers share one number
 * parser and differ in what they make of unreadable or out-of-range text. ReadingProgress::Post
 * sorts progress messages into running, accepted and cancelled.
 */
#include "map/MapTexts.h"

#include "format/TypedNumber.h"
#include "map/MapStringIds.h"
#include "support/StringTable.h"

#include <QFileInfo>

#include <array>
#include <optional>

namespace maptexts {

namespace {

constexpr std::array<float, 14> kZoomPresets = {64.0f, 32.0f, 24.0f, 16.0f, 8.0f, 4.0f,  2.0f,
                                                1.5f,  1.2f,  1.0f,  0.5f, 0.25f, 0.125f, 0.0833f};
constexpr float kPresetTolerance = 0.0001f;

std::optional<float> LeadingFloat(const QString& text)
{
    const std::optional<TypedNumber> typed = ReadTypedNumber(text);
    if (!typed)
        return std::nullopt;
    return static_cast<float>(typed->value);
}

}  // namespace

QStringList ZoomPresets(float fitZoom)
{
    QStringList presets;
    for (const float preset : kZoomPresets) {
        // The tolerance keeps a preset that equals the fit zoom up to rounding: at a fit zoom of
        // 0.5 the test is 0.5 > 0.4999, so "50%" stays in the list.
        if (preset > fitZoom - kPresetTolerance)
            presets << QString::asprintf("%g%%", static_cast<double>(100.0f * preset));
    }
    return presets;
}

float ZoomFromText(const QString& text)
{
    const std::optional<float> value = LeadingFloat(text);
    if (!value || *value < 0.0f)
        return 0.0f;
    return *value / 100.0f;
}

float GridSpacingFromText(const QString& text)
{
    const std::optional<float> value = LeadingFloat(text);
    return value && *value > 0.0f ? *value : 0.0f;
}

std::optional<float> DistanceFromText(const QString& text)
{
    const std::optional<float> value = LeadingFloat(text);
    // Written as a negation so that a NaN is refused too; a plain "<= 0" test would let it pass.
    if (!value || !(*value > 0.0f))
        return std::nullopt;
    return value;
}

QString PlanNotLoadedMessage(const QString& path, const QString& reason)
{
    return StringTable::Instance().Format(maptext::kPlanNotLoaded, QFileInfo(path).fileName(), reason);
}

}  // namespace maptexts

ReadingProgress::Outcome ReadingProgress::Post(int percentOrDone, int status)
{
    // 100 is the end marker, so the status counts only here, and position and text keep the last
    // percentage posted before it.
    if (percentOrDone == kDone) {
        failed_ = status != 0;
        return failed_ ? Outcome::Cancelled : Outcome::Accepted;
    }
    position_ = percentOrDone;
    percentText_ = QString::number(percentOrDone) + QLatin1Char('%');
    return Outcome::Running;
}
