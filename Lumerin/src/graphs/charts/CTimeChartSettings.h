#pragma once
// What the settings of both time charts share: four traces, the shown range in seconds with
// the display text of its choice, and the refresh period that follows the range. The common
// graph keys are neither written nor read for these kinds. The settings count as loaded from
// the start, so a new window never switches trace 0 on by itself: the kind's constructor
// decides which traces are on.

#include "charts/TimeChartRanges.h"
#include "settings/CGraphSettings.h"

#include <QString>

#include <cstdint>

class BBCManager;

class CTimeChartSettings : public CGraphSettings {
public:
    std::int32_t GetRange() const { return m_range; }
    void SetRange(std::int32_t seconds) { m_range = seconds; }
    const QString& GetRangeCaption() const { return m_rangeCaption; }
    void SetRangeCaption(const QString& caption) { m_rangeCaption = caption; }
    bool IsLongRange() const { return timecharts::IsLongRange(m_range); }

    unsigned GetRefreshInterval() const override;

protected:
    CTimeChartSettings();

    // "Range", held within the choices' span.
    void LoadRange(const BXmlElement& section);
    void SaveRange(BXmlDocument& document) const;
    // The children of "TraceSettings" load trace i from child i (missing children leave their
    // traces as they are); saving writes all four.
    void LoadTraces(const BXmlElement& section);
    void SaveTraces(BXmlDocument& document) const;

private:
    std::int32_t m_range = timecharts::kDefaultRange;
    QString m_rangeCaption;
};

namespace timecharts {

// Reads "ChannelId" of the element into the id and name: a channel or band the manager does not
// monitor becomes the fallback channel, with the view's deferred warning.
void LoadChannelId(const BXmlElement& element, BBCChannelizationID& id, QString& name);
void SaveChannelId(BXmlDocument& document, const BBCChannelizationID& id);

// The name of the channel, else the band, with that id; empty for neither.
QString ChannelOrBandName(const BBCManager& manager, const BBCChannelizationID& id);
// The id when the manager monitors it; else the fallback channel's id, and the view's deferred
// warning is asked for when `warn`.
BBCChannelizationID MonitoredOrFallbackChannel(const BBCManager& manager, const BBCChannelizationID& id, bool warn);

}  // namespace timecharts
