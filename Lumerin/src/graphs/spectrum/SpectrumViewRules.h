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
// The views' own name in their captions ("Spectrum"); the menu texts of the two view commands
// ("Spectrum 1", "Spectrum 2") would number the second view twice.
inline constexpr int kCaptionText = 3100;
inline constexpr int kViewHelpTopic = 43;
inline constexpr int kPopupMenu = 149;
// The submenus that hold the add-window commands: the plots and the charts. Twelve kinds beside
// the view's other commands leave too few letters for a mnemonic of each in one menu.
inline constexpr int kAddPlotMenu = 29207;
inline constexpr int kAddChartMenu = 29208;
// The commands of the plot kinds lie below this one; the charts' above.
inline constexpr std::uint32_t kFirstChartCommand = 32795;

// Commands of the view beside the add-window commands of the graph-type table.
inline constexpr std::uint32_t kOpenView = 32780;
inline constexpr std::uint32_t kSaveView = 32781;
inline constexpr std::uint32_t kNewView = 32782;

// A new spectrum view's index: the lowest one no living view holds, so the first view has 0 and
// the second 1, and a view closed and opened again gets its index, and with it its default
// view and caption, back.
unsigned TakeViewIndex();
// Gives a destroyed view's index back.
void ReturnViewIndex(unsigned index);

// The caption: the views' name, " (n)" with n = index + 1 from the second view on, and
// " '<name>'" for a named view.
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
