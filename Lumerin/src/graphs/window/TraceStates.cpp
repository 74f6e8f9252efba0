#include "window/TraceStates.h"

#include "support/StringTable.h"

#include <array>

namespace tracestate {

namespace {

constexpr std::array<int, kLast + 1> kStateTexts = {171, 214, 273, 319, 320, 321, 326, 327, 328, 329, 330};

}  // namespace

int TextId(int state)
{
    return state >= 0 && state <= kLast ? kStateTexts[static_cast<std::size_t>(state)] : kOffText;
}

QString StateText(int n, int capacity, bool on, int state, const QString& traceName)
{
    const StringTable& strings = StringTable::Instance();
    if (n >= capacity)
        return strings.Text(kNoTraceText);
    // A trace switched off reads Off, as its panel shows it, whatever stopped it.
    const int id = on ? TextId(state) : kOffText;
    // A trace refused in play-back draws nothing: its state says where the recorded band shows,
    // in place of its name, so that it fits its column; the tool tip names both.
    return id == kOffText || state == kRefusedInPlayback ? strings.Text(id) : strings.Format(id, traceName);
}

QString TraceNumberText(int n)
{
    return StringTable::Instance().Format(kTraceNumberText, n + 1);
}

QString LegendText(int n, int capacity, bool on, int state, const QString& traceName)
{
    return TraceNumberText(n) + QLatin1Char(' ') + StateText(n, capacity, on, state, traceName);
}

QString LegendToolTip(int n, int capacity, bool on, int state, const QString& traceName)
{
    if (n >= capacity || !on || state != kRefusedInPlayback)
        return {};
    return TraceNumberText(n) + QLatin1Char(' ') + StringTable::Instance().Format(kNotRecordedToolTip, traceName);
}

}  // namespace tracestate
