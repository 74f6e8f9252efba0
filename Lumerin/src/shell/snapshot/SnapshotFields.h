#pragma once
// The snapshot-buffer capture's fields as values: reading a typed text into a bounded value,
// the normalised text each field shows, and the band the start frequency falls in, which
// bounds the stop frequency and the reference amplitude. Free of widgets, so the rules can be
// checked on their own.

#include <QString>

#include <cstdint>
#include <vector>

namespace snapshot {

// Control ids of form 713.
namespace control {
inline constexpr int kCount = 716;
inline constexpr int kNoTrigger = 717;
inline constexpr int kRssiTrigger = 1232;
inline constexpr int kClassifierTrigger = 1233;
inline constexpr int kTriggerValue = 1234;
inline constexpr int kTriggerDelay = 1235;
inline constexpr int kActiveInterferers = 1236;
inline constexpr int kReferenceAmplitude = 1239;
inline constexpr int kNote = 1230;
inline constexpr int kSweepTime = 1241;
inline constexpr int kStart = 1242;
inline constexpr int kStop = 1243;
inline constexpr int kStep = 1244;
inline constexpr int kFolder = 1246;
inline constexpr int kBrowse = 1247;
}  // namespace control

enum class UnitLetters { None, Frequency, Time };

// The number at the start of the trimmed text (C locale) times the multiplier of its unit
// letter, or, without a known letter, the multiplier the previous value was shown with;
// bounded to [minimum, maximum]. A text that reads as NaN keeps the previous value.
double ParseValue(UnitLetters letters, double previous, const QString& text, double minimum, double maximum);

// A monitored band as the start-frequency rule needs it.
struct BandLimits {
    double startHz = 0.0;
    double endHz = 0.0;
    int minAmplitude = 0;
    int maxAmplitude = 0;
};

// What bounds the fields beyond their fixed limits.
struct FieldContext {
    std::vector<BandLimits> monitoredBands;  // in the band manager's order
    std::int64_t minSweepUsecs = 0;
    std::int64_t maxSweepUsecs = 0;
    QString snapshotBufferDir;  // the setting
    QString dataFolder;         // where the console keeps its files, with or without "/"
};

inline constexpr double kNoBandLimit = 9.9e10;
inline constexpr double kMaxStartHz = 99'000'000'000.0;

// The value each field stands for, and the band found for the start frequency.
struct CaptureFields {
    int count = 1;
    int triggerMode = 0;  // 0 none, 1 RSSI, 2 classifier
    double triggerValue = -40.0;
    double triggerDelayUsecs = 0.0;
    double sweepUsecs = 5000.0;
    double startHz = 0.0;
    double stopHz = 0.0;
    double stepHz = 100000.0;
    double referenceAmplitude = -20.0;
    QString folder;
    double lowBandLimit = kNoBandLimit;
    double highBandLimit = kNoBandLimit;
    int minAmplitude;
    int maxAmplitude;

    CaptureFields();
};

// The texts a new dialog starts from (before they are normalised).
struct DefaultTexts {
    QString count, triggerValue, triggerDelay, sweepTime, start, stop, step, referenceAmplitude, folder;
};
DefaultTexts MakeDefaultTexts();

// Reads field id's text into its value and returns the text the field shows for it. Ids
// without a value of their own (the note 1230) return the text unchanged.
QString NormaliseField(const QString& text, int id, CaptureFields& fields, const FieldContext& context);

// True for a number field's text that is no number (or a number followed by something other
// than a unit): the field keeps its value and the user is told.
bool IsRefusedNumber(int id, const QString& text);

// Empty: the setting; that empty too: the data folder's "SnapshotBuffers/". Ends with "/".
QString NormaliseFolder(const QString& text, const FieldContext& context);

}  // namespace snapshot
