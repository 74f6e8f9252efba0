#pragma once
// Settings of the duty cycle vs time chart: the range and four traces, each the duty cycle of
// one channel or band with its statistic (the trace type: 0 average, 1 maximum, 2 minimum, read
// by the session only for ranges over 14400 s). New settings ask for three Wi-Fi channels: a
// trace whose channel is monitored takes it and is on, any other takes the fallback channel and
// stays off (so with nothing monitored every trace is off).

#include "charts/CTimeChartSettings.h"

#include "bbc/BBCChannelizationID.h"

#include <QString>

class CChartTraceSettingsDCvT : public CPlotTraceSettings {
public:
    static constexpr const char* kElement = "DutyCyclevsTimeTrace";

    // The base keys and "ChannelId"; a channel the manager does not monitor becomes the
    // fallback channel, with the view's deferred warning. IsOn stays as loaded.
    void Load(const BXmlElement& element) override;
    void Save(BXmlDocument& document) const override;

    const BBCChannelizationID& GetChannelId() const { return m_channelId; }
    void SetChannelId(const BBCChannelizationID& id) { m_channelId = id; }
    const QString& GetChannelName() const { return m_channelName; }
    void SetChannelName(const QString& name) { m_channelName = name; }

private:
    BBCChannelizationID m_channelId;
    QString m_channelName;
};

class CChartSettingsDCvT : public CTimeChartSettings {
public:
    static constexpr const char* kSection = "DutyCycleVsTimeGraphSettings";
    // The channels new settings ask for, trace 0 to 2 (trace 3 asks for none).
    static constexpr const char16_t* kDefaultChannels[] = {u"12345678-1234-5678-9010-123456789014",
                                                           u"12345678-1234-5678-9010-123456789019",
                                                           u"12345678-1234-5678-9010-123456789024"};

    static bool CanLoad(const BXmlElement& section);

    CChartSettingsDCvT();

    void Load(const BXmlElement& section) override;
    void Save(BXmlDocument& document) const override;

    // The session reads the band's aggregates: the statistic can be chosen.
    bool UsesAggregates() const { return IsLongRange(); }
    CChartTraceSettingsDCvT& Trace(int index) const;
};
