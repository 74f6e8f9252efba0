/*
 * Parses, bounds and reformats the capture dialog's fields. NormaliseField picks the rule by
 * control id, reads the text against the field's previous value, stores the result in
 * CaptureFields and returns the text to show. Fields affect each other through that structure:
 * ApplyBandRule sets the limits for the stop frequency and the reference amplitude, so the start
 * frequency has to be normalised before them.
 */
#include "snapshot/SnapshotFields.h"

#include "bbc/BBCBand.h"
#include "format/TypedNumber.h"
#include "format/ValueText.h"
#include "xml/XmlNumbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace snapshot {

namespace {

constexpr int kMinCount = 1;
constexpr int kMaxCount = 100;
constexpr double kMinTriggerValue = -130.0;
constexpr double kMaxTriggerValue = 6.0;
// In microseconds: the delay runs from -10 ms to 100 ms.
constexpr double kMinTriggerDelay = -10000.0;
constexpr double kMaxTriggerDelay = 100000.0;
constexpr double kMinStepHz = 1000.0;
constexpr double kMaxStepHz = 20'000'000.0;
constexpr const char* kSnapshotSubfolder = "SnapshotBuffers/";

// The multiplier a bare number takes: the scale the previous value was shown in.
double MultiplierFromPrevious(UnitLetters letters, double previous)
{
    // After 2.4e9 Hz a typed 2.45 means 2.45 GHz, and after 5000 microseconds a typed 7 means 7
    // ms. Previous values below 1000, zero and negative ones included, give a multiplier of 1.
    switch (letters) {
    case UnitLetters::Frequency:
        if (previous >= 1e9)
            return 1e9;
        if (previous >= 1e6)
            return 1e6;
        return previous >= 1000.0 ? 1000.0 : 1.0;
    case UnitLetters::Time:
        if (previous >= 1e6)
            return 1e6;
        return previous >= 1000.0 ? 1000.0 : 1.0;
    case UnitLetters::None:
        break;
    }
    return 1.0;
}

// The multiplier of a unit letter; 0 for a letter the set does not know.
double MultiplierOfLetter(UnitLetters letters, QChar letter)
{
    // The letter m stands for mega among frequencies and for milli among times, so the two sets
    // cannot be merged. Time multipliers lead to microseconds.
    if (letters == UnitLetters::Frequency) {
        switch (letter.unicode()) {
        case u'g': return 1e9;
        case u'h': return 1.0;
        case u'k': return 1000.0;
        case u'm': return 1e6;
        default: return 0.0;
        }
    }
    if (letters == UnitLetters::Time) {
        switch (letter.unicode()) {
        case u'm': return 1000.0;
        case u's': return 1e6;
        case u'u': return 1.0;
        default: return 0.0;
        }
    }
    return 0.0;
}

// The start frequency's band: the band holding it, else the lowest band above it, which the
// frequency then moves up to. Nothing found leaves frequency and limits as they are.
void ApplyBandRule(CaptureFields& fields, const FieldContext& context)
{
    const BandLimits* above = nullptr;
    for (const BandLimits& band : context.monitoredBands) {
        // Both edges belong to the band and the first match wins, so a frequency shared by two
        // touching bands goes to the one listed first.
        if (band.startHz <= fields.startHz && band.endHz >= fields.startHz) {
            fields.lowBandLimit = band.startHz;
            fields.highBandLimit = band.endHz;
            fields.minAmplitude = band.minAmplitude;
            fields.maxAmplitude = band.maxAmplitude;
            return;
        }
        // With bands of 2400 to 2500 MHz and 5150 to 5350 MHz, a start of 3000 MHz moves up to
        // 5150 MHz, whatever the order of the list.
        if (band.startHz > fields.startHz && (above == nullptr || band.startHz < above->startHz))
            above = &band;
    }
    if (above == nullptr)
        return;
    fields.lowBandLimit = above->startHz;
    fields.highBandLimit = above->endHz;
    fields.minAmplitude = above->minAmplitude;
    fields.maxAmplitude = above->maxAmplitude;
    fields.startHz = above->startHz;
}

}  // namespace

CaptureFields::CaptureFields()
    : minAmplitude(BBCBand::kDefaultMinAmplitude), maxAmplitude(BBCBand::kDefaultMaxAmplitude)
{
}

// The limits also apply to a previous value that is kept, so refused text can still change the
// value when the limits have moved since.
double ParseValue(UnitLetters letters, double previous, const QString& text, double minimum, double maximum)
{
    // Text that is no number, or a number followed by something that is no unit, keeps the
    // previous value.
    const std::optional<TypedNumber> typed = ReadTypedQuantity(text);
    double value = previous;
    if (typed) {
        const QString unit = typed->rest.toLower();
        double multiplier = MultiplierFromPrevious(letters, previous);
        // Only the first letter counts, after lowering: MHz and ms both come down to m, and the
        // letter set decides between 1e6 and 1000. An unknown letter falls back on the previous
        // value's scale.
        if (!unit.isEmpty()) {
            if (const double ofLetter = MultiplierOfLetter(letters, unit.front()); ofLetter != 0.0)
                multiplier = ofLetter;
        }
        // 5 ms gives 5 * 1000 = 5000 microseconds.
        value = typed->value * multiplier;
    }
    // Raised first, then lowered: bounds that cross (no band found yet) end at the maximum.
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    return value;
}

DefaultTexts MakeDefaultTexts()
{
    // Start, stop and folder are not set here and keep what DefaultTexts gives them;
    // NormaliseFolder replaces a folder that is empty.
    DefaultTexts texts;
    texts.count = QStringLiteral("1");
    texts.triggerValue = FormatValueByKind(unitkind::kLevel, -40.0);
    texts.triggerDelay = FormatValueByKind(unitkind::kDurationUs, 0.0);
    texts.sweepTime = FormatValueByKind(unitkind::kDurationUs, 5000.0);
    texts.step = FormatValueByKind(unitkind::kFrequencyHz, 100000.0);
    texts.referenceAmplitude = FormatValueByKind(unitkind::kLevel, -20.0);
    return texts;
}

// The typed folder comes first, then the stored one, then the subfolder below the data folder:
// /data gives /data/SnapshotBuffers/. An empty data folder leaves the relative SnapshotBuffers/.
// The result ends in a slash in each case, so a file name can be appended directly.
QString NormaliseFolder(const QString& text, const FieldContext& context)
{
    QString folder = text;
    if (folder.isEmpty())
        folder = context.snapshotBufferDir;
    if (folder.isEmpty()) {
        folder = context.dataFolder;
        if (!folder.isEmpty() && !folder.endsWith(u'/'))
            folder += u'/';
        folder += QLatin1String(kSnapshotSubfolder);
    }
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

bool IsRefusedNumber(int id, const QString& text)
{
    switch (id) {
    case control::kFolder:
    case control::kNote:
        return false;
    default:
        // The same reader as in ParseValue, so a number field is reported as refused exactly when
        // its previous value was kept.
        return !ReadTypedQuantity(text);
    }
}

QString NormaliseField(const QString& text, int id, CaptureFields& fields, const FieldContext& context)
{
    switch (id) {
    case control::kFolder:
        fields.folder = NormaliseFolder(text, context);
        return fields.folder;
    case control::kCount:
        // A typed 250 becomes 100 and 0 becomes 1; refused text keeps the previous count.
        if (!IsRefusedNumber(id, text))
            fields.count = std::clamp<std::int32_t>(xmlnumbers::ScanInt32(text), kMinCount, kMaxCount);
        return QString::number(fields.count);
    case control::kTriggerValue:
        fields.triggerValue =
            ParseValue(UnitLetters::None, fields.triggerValue, text, kMinTriggerValue, kMaxTriggerValue);
        return FormatValueByKind(unitkind::kLevel, fields.triggerValue);
    case control::kTriggerDelay:
        fields.triggerDelayUsecs =
            ParseValue(UnitLetters::Time, fields.triggerDelayUsecs, text, kMinTriggerDelay, kMaxTriggerDelay);
        return FormatValueByKind(unitkind::kDurationUs, fields.triggerDelayUsecs);
    case control::kReferenceAmplitude:
        // Held to the amplitudes of the start frequency's band, or to the BBCBand defaults until a
        // band has been found.
        fields.referenceAmplitude = ParseValue(UnitLetters::None, fields.referenceAmplitude, text,
                                               fields.minAmplitude, fields.maxAmplitude);
        return FormatValueByKind(unitkind::kLevel, fields.referenceAmplitude);
    case control::kSweepTime:
        fields.sweepUsecs = ParseValue(UnitLetters::Time, fields.sweepUsecs, text,
                                       static_cast<double>(context.minSweepUsecs),
                                       static_cast<double>(context.maxSweepUsecs));
        return FormatValueByKind(unitkind::kDurationUs, fields.sweepUsecs);
    case control::kStart:
        fields.startHz = ParseValue(UnitLetters::Frequency, fields.startHz, text, 0.0, kMaxStartHz);
        // Needs the new start frequency and may move it, so it runs after the parsing and before
        // the text is made.
        ApplyBandRule(fields, context);
        return FormatValueByKind(unitkind::kFrequencyHz, fields.startHz);
    case control::kStop:
        fields.stopHz = ParseValue(UnitLetters::Frequency, fields.stopHz, text, fields.lowBandLimit,
                                   fields.highBandLimit);
        // Applied after the band limits so that the range cannot run backwards: with a start of
        // 2450 MHz, a stop typed as 2420 MHz ends at 2450 MHz.
        fields.stopHz = std::max(fields.stopHz, fields.startHz);
        return FormatValueByKind(unitkind::kFrequencyHz, fields.stopHz);
    case control::kStep:
        fields.stepHz = ParseValue(UnitLetters::Frequency, fields.stepHz, text, kMinStepHz, kMaxStepHz);
        return FormatValueByKind(unitkind::kFrequencyHz, fields.stepHz);
    default:
        return text;
    }
}

}  // namespace snapshot
