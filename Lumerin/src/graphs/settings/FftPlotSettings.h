#pragma once
// Settings of the three FFT plots: the real-time FFT, the FFT duty cycle and the swept
// spectrogram. They add no keys of their own: they set defaults, fix the number of traces and
// name their elements. The duty-cycle plot and the spectrogram keep the top and the bottom of
// their vertical or colour range in RefLevel and VScale (whole per cent or dBm), so those keys
// hold top and bottom for them.

#include "settings/CGraphSettings.h"

namespace fft {

// What the range rows of the duty-cycle plot and the spectrogram accept for the top (RefLevel)
// and the bottom (VScale): per cent, or dBm for a spectrogram of power.
struct WholeNumberRange {
    std::int64_t minimum;
    std::int64_t maximum;
};
inline constexpr WholeNumberRange kPercentRange{0, 100};
inline constexpr WholeNumberRange kDbmRange{-170, 30};

}  // namespace fft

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
    AmplitudeBounds GetAmplitudeBounds() const override { return kPowerAmplitude; }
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
    AmplitudeBounds GetAmplitudeBounds() const override
    {
        return {fft::kPercentRange.minimum, fft::kPercentRange.maximum, fft::kPercentRange.minimum,
                fft::kPercentRange.maximum};
    }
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
    // The trace (read after these keys) says whether the range is dBm or per cent: either.
    AmplitudeBounds GetAmplitudeBounds() const override
    {
        return {fft::kDbmRange.minimum, fft::kPercentRange.maximum, fft::kDbmRange.minimum,
                fft::kPercentRange.maximum};
    }
};
