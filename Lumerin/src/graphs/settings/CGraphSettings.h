#pragma once
// The persisted settings of one graph window (a plot or a chart): band, frequency range,
// amplitude axis, markers, channel identifier and traces. It is what a saved spectrum view
// stores for the window. Each kind derives its own class: it adds its keys, fills its traces
// and names the section element it is saved in; the virtual operations answer the kind's
// capabilities, with the neutral answers here.
//
// Defaults come from the band/channel manager's fallback band; loading checks the band against
// the manager and asks the installed BandWarningSink for the view's deferred warning.

#include "bbc/BBCChannelizationID.h"
#include "settings/CPlotTraceSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include <QString>

class BXmlDocument;
class BXmlElement;

class CGraphSettings {
public:
    static constexpr int kMaxTraces = 4;
    static constexpr unsigned kDefaultRefreshInterval = 1000;  // milliseconds

    // dBm at the top of the amplitude axis, and amplitude per division (ten divisions).
    static constexpr std::int64_t GetDefaultRefLevel() { return -20; }
    static constexpr std::int64_t GetDefaultVScale() { return 10; }
    // What the control panel's amplitude rows accept for them.
    static constexpr std::int64_t kMinRefLevel = -130;
    static constexpr std::int64_t kMaxRefLevel = 6;
    static constexpr std::int64_t kMinVScale = 1;
    static constexpr std::int64_t kMaxVScale = 10;

    // The values loading takes for RefLevel and VScale.
    struct AmplitudeBounds {
        std::int64_t minRefLevel;
        std::int64_t maxRefLevel;
        std::int64_t minVScale;
        std::int64_t maxVScale;
    };
    static constexpr AmplitudeBounds kPowerAmplitude{kMinRefLevel, kMaxRefLevel, kMinVScale, kMaxVScale};

    // A value a saved view held that loading did not take: the key and the text as written.
    struct RejectedValue {
        QString key;
        QString text;
    };

    CGraphSettings();
    virtual ~CGraphSettings();
    CGraphSettings(const CGraphSettings&) = delete;
    CGraphSettings& operator=(const CGraphSettings&) = delete;

    // Reads the common keys from the kind's section element, checks the band, loads the traces
    // from "TraceSettings" and marks the settings loaded. Absent keys keep their values; so do
    // numbers that are no numbers or lie outside what the control panel accepts (a scale of -5
    // would blank the plot), and those are listed in RejectedValues.
    virtual void Load(const BXmlElement& section);
    const std::vector<RejectedValue>& RejectedValues() const { return m_rejected; }
    // Writes the common keys and "TraceSettings" into the element open in the document.
    virtual void Save(BXmlDocument& document) const;
    // Traces among the first GetTraceCapacity that are on.
    virtual int CountActiveTraces() const;
    virtual int GetTraceCapacity() const;
    // Null outside 0 .. GetTraceCapacity - 1.
    virtual CPlotTraceSettings* GetTrace(int index) const;
    virtual bool HasTrigger() const;
    // Loading then keeps the range whatever the band (power vs time).
    virtual void DisableBandRangeCheck();
    virtual bool GetAutoCouple() const;
    virtual void SetAutoCouple(bool on);
    // Whether "ChannelPowerTraceIndex" is stored: the channel identifiers may show a trace's
    // power.
    virtual bool HasChannelPower() const;
    // The step by which the Left and Right keys move a marker: RBW here.
    virtual std::int64_t GetResolution() const;
    virtual std::int64_t GetEffectiveResolution() const;
    virtual unsigned GetRefreshInterval() const;
    virtual bool IsHoverToolTipOn() const;
    // What the kind's panel accepts for RefLevel and VScale; any number where it shows neither.
    virtual AmplitudeBounds GetAmplitudeBounds() const;

    // CenterFreq -/+ FreqSpan / 2 (truncating); a sum beyond 64 bits stops at the range's end.
    std::int64_t GetStartFreq() const;
    std::int64_t GetStopFreq() const;
    // CenterFreq = (start + stop) / 2, FreqSpan = stop - start.
    void SetStartStop(std::int64_t start, std::int64_t stop);
    // The largest point count of the traces; 0 without traces.
    std::int32_t GetMaxTracePoints() const;

    std::uint32_t GetFreqMode() const { return m_freqMode; }
    void SetFreqMode(std::uint32_t mode) { m_freqMode = mode; }
    const BBCChannelizationID& GetBandId() const { return m_bandId; }
    void SetBandId(const BBCChannelizationID& id) { m_bandId = id; }
    std::int64_t GetCenterFreq() const { return m_centerFreq; }
    void SetCenterFreq(std::int64_t hz) { m_centerFreq = hz; }
    std::int64_t GetFreqSpan() const { return m_freqSpan; }
    void SetFreqSpan(std::int64_t hz) { m_freqSpan = hz; }
    std::int64_t GetRefLevel() const { return m_refLevel; }
    void SetRefLevel(std::int64_t level) { m_refLevel = level; }
    std::int64_t GetVScale() const { return m_vScale; }
    void SetVScale(std::int64_t scale) { m_vScale = scale; }
    std::int64_t GetRBW() const { return m_rbw; }
    void SetRBW(std::int64_t hz) { m_rbw = hz; }
    unsigned GetUpdateInterval() const { return m_updateInterval; }
    void SetUpdateInterval(unsigned milliseconds) { m_updateInterval = milliseconds; }
    bool IsBandRangeCheckOff() const { return m_rangeCheckOff; }
    bool GetChannelIdentifierOn() const { return m_channelIdentifierOn; }
    void SetChannelIdentifierOn(bool on) { m_channelIdentifierOn = on; }
    const BBCChannelizationID& GetChannelIdentifier() const { return m_channelIdentifier; }
    void SetChannelIdentifier(const BBCChannelizationID& id) { m_channelIdentifier = id; }
    std::uint32_t GetChannelPowerTraceIndex() const { return m_channelPowerTraceIndex; }
    void SetChannelPowerTraceIndex(std::uint32_t index) { m_channelPowerTraceIndex = index; }
    bool GetMarkerOn() const { return m_markerOn; }
    void SetMarkerOn(bool on) { m_markerOn = on; }
    std::int64_t GetMarkerValue() const { return m_markerValue; }
    void SetMarkerValue(std::int64_t value) { m_markerValue = value; }
    std::int64_t GetMarkerRValue() const { return m_markerRValue; }
    void SetMarkerRValue(std::int64_t value) { m_markerRValue = value; }
    std::uint32_t GetMarkerType() const { return m_markerType; }
    void SetMarkerType(std::uint32_t type) { m_markerType = type; }
    std::uint32_t GetMarkerTraceIndex() const { return m_markerTraceIndex; }
    void SetMarkerTraceIndex(std::uint32_t index) { m_markerTraceIndex = index; }
    bool GetHoverToolTipOn() const { return m_hoverToolTipOn; }
    void SetHoverToolTipOn(bool on) { m_hoverToolTipOn = on; }
    bool IsLoaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }

protected:
    // Kind constructors fill the slots 0 .. capacity - 1 with traces of their own class, one
    // of each type given, in slot order.
    template <typename Trace>
    void MakeTraces(std::initializer_list<std::int16_t> types)
    {
        std::size_t slot = 0;
        for (const std::int16_t type : types) {
            if (slot == m_traces.size())
                break;
            auto trace = std::make_unique<Trace>();
            trace->SetTraceType(type);
            m_traces[slot++] = std::move(trace);
        }
    }
    // "RBW", stored by the kinds with a trigger among their own keys.
    void LoadRBW(const BXmlElement& section);
    void SaveRBW(BXmlDocument& document) const;
    // The whole section of a kind without keys of its own: the element around Save.
    void SaveSection(BXmlDocument& document, const char* section) const;

private:
    void CheckBand();
    void ReadNumber(const BXmlElement& section, std::int64_t& value, const char* key, std::int64_t minimum,
                    std::int64_t maximum);

    std::array<std::unique_ptr<CPlotTraceSettings>, kMaxTraces> m_traces;
    std::uint32_t m_freqMode = 0;
    BBCChannelizationID m_bandId;
    std::int64_t m_centerFreq = 0;
    std::int64_t m_freqSpan = 0;
    std::int64_t m_refLevel = GetDefaultRefLevel();
    std::int64_t m_vScale = GetDefaultVScale();
    std::int64_t m_rbw = 0;
    unsigned m_updateInterval = 0;
    bool m_rangeCheckOff = false;
    bool m_channelIdentifierOn = true;
    BBCChannelizationID m_channelIdentifier;
    std::uint32_t m_channelPowerTraceIndex = 0;
    bool m_markerOn = false;
    std::int64_t m_markerValue = 0;
    std::int64_t m_markerRValue = 0;
    std::uint32_t m_markerType = 0;
    std::uint32_t m_markerTraceIndex = 0;
    bool m_hoverToolTipOn = false;
    bool m_loaded = false;
    std::vector<RejectedValue> m_rejected;
};
