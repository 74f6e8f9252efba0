#pragma once
// The spectrum view's decisions without its widgets: the process-wide view index, the caption,
// the sensor mode key of the default views and saved-view folders, the saved view's element
// names and when each of the view's own commands is enabled.

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

class Kestor;

namespace spectrumview {

inline constexpr char kRootElement[] = "SpectrumViewSettings";
inline constexpr char kListElement[] = "OpenPlots";
inline constexpr int kCaptionText = 32807;
inline constexpr int kViewHelpTopic = 43;
inline constexpr int kPopupMenu = 149;

// Commands of the view beside the add-window commands of the graph-type table.
inline constexpr std::uint32_t kOpenView = 32780;
inline constexpr std::uint32_t kSaveView = 32781;
inline constexpr std::uint32_t kNewView = 32782;

// The next spectrum view's index: 0 for the first view constructed, 1 for the second, ...
// (never given back).
unsigned TakeViewIndex();

// The caption: the first line of string 32807 (its menu text without the "&"), " (n)" with
// n = index + 1 from the second view on, and " '<name>'" for a named view.
QString Caption(unsigned viewIndex, const QString& viewName);

// "WIFI" or "RFID": kind -1 asks the session (RFID without one), 0 is Wi-Fi, any other RFID.
std::string_view GetSensorModeKey(int kind, Kestor* session);

struct CommandContext {
    int sessionState = 0;  // BSensorStateMachine's state, 0 idle
    bool soloMode = false;  // windows are hidden while the selected ones are shown alone
    int sensorType = 0;     // 1 Wi-Fi
};
// Whether the view's command is enabled; nothing for a command that is not the view's own.
std::optional<bool> CommandEnabled(std::uint32_t command, const CommandContext& context);

}  // namespace spectrumview
