/*
 * Gives one compile-time table through which code can read and write the configuration struct by
 * field number instead of by member name. Each row pairs a name and a byte width with a getter and
 * a setter that pass the value as 32 bits. A row's position is its meaning, so moving one changes
 * both which file line sets a field and what a recorded value stands for. The check at the end
 * guards the recorded part at compile time.
 */
#pragma once
// The protocol configuration's fields in their fixed order: the order of the lines of
// "vspconfig.txt" and of the values recordings keep.

#include <Sarn/SarnRecords.h>

#include <array>
#include <cstdint>
#include <type_traits>

namespace sarn::detail {

struct ConfigField {
    const char* name;
    unsigned width;  // bytes
    bool hex;        // the configuration file gives it as "0x..."
    std::uint32_t (*get)(const SarnVSPConfigParams&);
    void (*set)(SarnVSPConfigParams&, std::uint32_t);  // truncates to the field's width
};

template <auto Member>
constexpr ConfigField configField(const char* name, bool hex = false) {
    using Value = std::remove_cvref_t<decltype(std::declval<SarnVSPConfigParams&>().*Member)>;
    // The member is a template argument, so the lambdas capture nothing and convert to plain
    // function pointers. The setter narrows without a range check: 0x1FF put into an unsigned
    // one-byte field stores 0xFF.
    return {name, sizeof(Value), hex,
            [](const SarnVSPConfigParams& p) { return static_cast<std::uint32_t>(p.*Member); },
            [](SarnVSPConfigParams& p, std::uint32_t v) { p.*Member = static_cast<Value>(v); }};
}

using VspConfig = SarnVSPConfigParams;
// Add new rows at the end and raise the bound with them. With too few rows the array still
// compiles, but its last entries hold null names and null function pointers. The last row is
// written by hand because its setter keeps the high byte: 0x1234 set with 0x56 becomes 0x1256.
inline constexpr std::array<ConfigField, 36> CONFIG_FIELDS = {
    configField<&VspConfig::debugMode>("debugMode"),
    configField<&VspConfig::updateMs>("updateMs"),
    configField<&VspConfig::updateMs5>("updateMs5"),
    configField<&VspConfig::dwellMs>("dwellMs"),
    configField<&VspConfig::dwellMs5>("dwellMs5"),
    configField<&VspConfig::bandWord>("bandWord"),
    configField<&VspConfig::bandWord5>("bandWord5"),
    configField<&VspConfig::bandParam>("bandParam"),
    configField<&VspConfig::bandParam5>("bandParam5"),
    configField<&VspConfig::classifierWord>("classifierWord", true),
    configField<&VspConfig::aqMask>("aqMask", true),
    configField<&VspConfig::aqLevel>("aqLevel"),
    configField<&VspConfig::aqLevel5>("aqLevel5"),
    configField<&VspConfig::aqByte>("aqByte"),
    configField<&VspConfig::bandByte>("bandByte"),
    configField<&VspConfig::bandByte5>("bandByte5"),
    configField<&VspConfig::hwFftByte>("hwFftByte"),
    configField<&VspConfig::pvtByte>("pvtByte"),
    configField<&VspConfig::pvfByte>("pvfByte"),
    configField<&VspConfig::pvtLevel>("pvtLevel", true),
    configField<&VspConfig::pvfLevelAlt>("pvfLevelAlt", true),
    configField<&VspConfig::pvfLevel>("pvfLevel", true),
    configField<&VspConfig::monWordA>("monWordA"),
    configField<&VspConfig::monWordB>("monWordB"),
    configField<&VspConfig::monByteA>("monByteA"),
    configField<&VspConfig::monByteB>("monByteB"),
    configField<&VspConfig::monByteC>("monByteC"),
    configField<&VspConfig::monByteD>("monByteD"),
    configField<&VspConfig::monWordC>("monWordC"),
    configField<&VspConfig::monWordD>("monWordD"),
    configField<&VspConfig::updateMsLow>("updateMsLow"),
    configField<&VspConfig::dwellMsLow>("dwellMsLow"),
    configField<&VspConfig::bandWordLow>("bandWordLow"),
    configField<&VspConfig::bandParamLow>("bandParamLow"),
    configField<&VspConfig::aqLevelLow>("aqLevelLow"),
    // Only its low byte is set from the file.
    {"bandByteLow", 1, false, [](const VspConfig& p) { return static_cast<std::uint32_t>(p.bandByteLow); },
     [](VspConfig& p, std::uint32_t v) { p.bandByteLow = static_cast<std::uint16_t>((p.bandByteLow & 0xFF00u) | (v & 0xFFu)); }},
};

// Recordings keep the fields up to monByteC: the first 67 bytes of the layout.
inline constexpr std::size_t RECORDED_CONFIG_FIELDS = 27;

// Adds the declared widths, not struct offsets, so padding in the struct does not count.
constexpr unsigned recordedConfigBytes() {
    unsigned bytes = 0;
    for (std::size_t i = 0; i < RECORDED_CONFIG_FIELDS; ++i)
        bytes += CONFIG_FIELDS[i].width;
    return bytes;
}
// Stops the build when a change alters the recorded size. Swapping two fields of equal width keeps
// the sum and passes unnoticed.
static_assert(recordedConfigBytes() == 67);

}  // namespace sarn::detail
