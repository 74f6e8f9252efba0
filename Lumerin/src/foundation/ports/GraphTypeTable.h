#pragma once
// The twelve kinds of graph window a spectrum view can hold: the command that adds one, the
// test that recognises its settings section in a view file, the function that makes its
// settings and the function that makes its window. The command ids are fixed here in the
// table's order (a view file is matched row by row); the graph libraries fill in the other
// columns at start-up. No widget code: a view file is read into settings before any window
// exists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class BXmlElement;
class CGraphSettings;
class QWidget;

// The commands that add a window of each kind, in the table's order.
namespace graphcommand {
inline constexpr std::uint32_t kRealTimeFft = 32783;
inline constexpr std::uint32_t kFftDutyCycle = 32784;
inline constexpr std::uint32_t kSweptSpectrogram = 32785;
inline constexpr std::uint32_t kPowerVsTime = 32788;
inline constexpr std::uint32_t kPowerVsFrequency = 32787;
inline constexpr std::uint32_t kDutyCycleVsTime = 32799;
inline constexpr std::uint32_t kDutyCycleVsChannel = 32798;
inline constexpr std::uint32_t kDevicesVsChannel = 32796;
inline constexpr std::uint32_t kDevicesVsTime = 32797;
inline constexpr std::uint32_t kActiveDevices = 32795;
inline constexpr std::uint32_t kInterferencePower = 32800;
inline constexpr std::uint32_t kSnr = 32801;
}  // namespace graphcommand

struct GraphTypeEntry {
    std::uint32_t commandId = 0;
    // True for the settings element of the kind.
    bool (*canLoad)(const BXmlElement& section) = nullptr;
    // New settings of the kind with their defaults.
    std::unique_ptr<CGraphSettings> (*makeSettings)() = nullptr;
    // Makes a window of the kind inside the view and hands it the settings (loaded from a file
    // or copied from another window); null settings give the kind's defaults.
    QWidget* (*create)(QWidget* view, std::unique_ptr<CGraphSettings> settings) = nullptr;
};

inline constexpr std::size_t kGraphTypeCount = 12;

// The process's table, made on first use.
std::array<GraphTypeEntry, kGraphTypeCount>& GraphTypeTable();

// The row of the command; null when no row has it.
GraphTypeEntry* FindGraphType(std::uint32_t commandId);

// The first row whose probe accepts the element; null when none does.
const GraphTypeEntry* FindGraphTypeForSection(const BXmlElement& section);
