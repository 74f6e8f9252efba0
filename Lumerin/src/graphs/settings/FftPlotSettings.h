#pragma once
// Settings of the three FFT plots: the real-time FFT, the FFT duty cycle and the swept
// spectrogram. They add no keys of their own: they set defaults, fix the number of traces and
// name their elements. The duty-cycle plot and the spectrogram keep the top and the bottom of
// their vertical or colour range in RefLevel and VScale (whole per cent or dBm), so those keys
// hold top and bottom for them.

#include "settings/CGraphSettings.h"

class CPlotTraceSettingsRTFFT : public CPlotTraceSettings {
public:
    static constexpr const char* kElement = "RealtimeFFTTrace";

    CPlotTraceSettingsRTFFT();
    void Save(BXmlDocument& document) const override;
};

class CPlotSettingsRTFFT : public CGraphSettings {
public:
    static constexpr const char* kSection = "RealTimeFFTGraphSettings";
    static constexpr int kTraceCapacity = 3;

    static bool CanLoad(const BXmlElement& section);

    CPlotSettingsRTFFT();

    void Save(BXmlDocument& document) const override;
    int GetTraceCapacity() const override;
    bool HasChannelPower() const override;
};

class CPlotTraceSettingsFFTDC : public CPlotTraceSettings {
public:
    static constexpr const char* kElement = "FFTDutyCycleTrace";

    CPlotTraceSettingsFFTDC();
    void Save(BXmlDocument& document) const override;
};

class CPlotSettingsFFTDC : public CGraphSettings {
public:
    static constexpr const char* kSection = "FFTDutyCycleGraphSettings";
    static constexpr int kTraceCapacity = 3;
    // Per cent, kept in RefLevel and VScale.
    static constexpr std::int64_t kDefaultTop = 100;
    static constexpr std::int64_t kDefaultBottom = 0;

    static bool CanLoad(const BXmlElement& section);

    CPlotSettingsFFTDC();

    void Save(BXmlDocument& document) const override;
    int GetTraceCapacity() const override;
};

class CPlotTraceSettingsSpec : public CPlotTraceSettings {
public:
    static constexpr const char* kElement = "SweptSpectogramTrace";

    CPlotTraceSettingsSpec();
    void Save(BXmlDocument& document) const override;
};

class CPlotSettingsSpec : public CGraphSettings {
public:
    static constexpr const char* kSection = "SweptSpectogramSettings";
    static constexpr int kTraceCapacity = 1;
    // dBm of the colour range, kept in RefLevel and VScale.
    static constexpr std::int64_t kDefaultTop = -35;
    static constexpr std::int64_t kDefaultBottom = -105;

    static bool CanLoad(const BXmlElement& section);

    CPlotSettingsSpec();

    void Save(BXmlDocument& document) const override;
    int GetTraceCapacity() const override;
};
