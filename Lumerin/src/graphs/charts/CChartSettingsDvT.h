#pragma once
// Settings of the devices vs time chart: the range, the band or channel whose devices are
// counted, and four traces, each one device category (-100 for all) with its statistic (the
// trace type: 0 average, 1 maximum, 2 minimum; chosen only for ranges over 14400 s). New
// settings name the fallback channel with every trace off.

#include "charts/CTimeChartSettings.h"

#include "bbc/BBCChannelizationID.h"

#include <QString>

#include <cstdint>

class CChartTraceSettingsDvT : public CPlotTraceSettings {
public:
    static constexpr const char* kElement = "DevicesvsTimeTrace";
    static constexpr std::int32_t kAllCategories = -100;

    void Load(const BXmlElement& element) override;
    void Save(BXmlDocument& document) const override;

    std::int32_t GetCategoryId() const { return m_categoryId; }
    void SetCategoryId(std::int32_t id) { m_categoryId = id; }
    const QString& GetCategoryName() const { return m_categoryName; }
    void SetCategoryName(const QString& name) { m_categoryName = name; }

private:
    std::int32_t m_categoryId = kAllCategories;
    QString m_categoryName;
};

class CChartSettingsDvT : public CTimeChartSettings {
public:
    static constexpr const char* kSection = "DevicesVsTimeGraphSettings";

    static bool CanLoad(const BXmlElement& section);

    CChartSettingsDvT();

    // "Range", "ChannelId" (a channel the manager does not monitor becomes the fallback
    // channel, with the view's deferred warning), then the traces.
    void Load(const BXmlElement& section) override;
    void Save(BXmlDocument& document) const override;

    const BBCChannelizationID& GetChannelId() const { return m_channelId; }
    void SetChannelId(const BBCChannelizationID& id) { m_channelId = id; }
    const QString& GetChannelName() const { return m_channelName; }
    void SetChannelName(const QString& name) { m_channelName = name; }
    // The statistics' bucket: 20 s up to 14400 s, else 900 s.
    int GetInterval() const { return timecharts::StatisticsInterval(GetRange()); }
    CChartTraceSettingsDvT& Trace(int index) const;

private:
    BBCChannelizationID m_channelId;
    QString m_channelName;
};
