#pragma once
// Per-user values of the console kept outside the settings file (folders of file dialogs,
// window placement, switches set by hand or by the installation), in INI files:
//   user root:         $XDG_CONFIG_HOME/Lumerin/Lumerin.ini (~/.config/Lumerin/Lumerin.ini)
//   installation root: Lumerin.ini in the program folder, or the file named by
//                      $LUMERIN_INSTALLATION_INI; read-only at run time.
// The sub-key is a group of the file. Every call opens its own QSettings, so entries on
// different threads share nothing; readers never create a file or folder.
//
//     std::uint32_t allow = 0;
//     if (BConsoleRegEntry_CU().GetDWord(regvalue::kAllowRemoteSensor, allow) && allow != 0) ...

#include <QAnyStringView>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

enum class RegRoot { None, CurrentUser, Installation };

class BConsoleRegEntry {
public:
    BConsoleRegEntry() = default;
    virtual ~BConsoleRegEntry() = default;

    void SetRoot(RegRoot root) { m_root = root; }
    void SetSubKey(const QString& subKey) { m_subKey = subKey; }

    // True and the value when it exists and reads as an unsigned 32-bit number (decimal or
    // 0x hex); otherwise false and `value` unchanged.
    bool GetDWord(QAnyStringView name, std::uint32_t& value) const;
    bool SetDWord(QAnyStringView name, std::uint32_t value) const;
    // The bytes of a binary value; empty when missing or not binary.
    std::optional<QByteArray> GetBinary(QAnyStringView name) const;
    bool SetBinary(QAnyStringView name, const QByteArray& value) const;
    // The text of a string value ("" is a value); empty when missing or not a string.
    std::optional<QString> GetString(QAnyStringView name) const;
    bool SetString(QAnyStringView name, const QString& value) const;

    // The file behind a root; empty for RegRoot::None.
    static std::filesystem::path FileOf(RegRoot root);

private:
    RegRoot m_root = RegRoot::None;
    QString m_subKey;
};

// The console's own key of the user root.
class BConsoleRegEntry_CU : public BConsoleRegEntry {
public:
    BConsoleRegEntry_CU();
};

// The console's key name. Equal to the English string 146 but never taken from a language
// library: a translation must not move the user's values.
inline constexpr char kConsoleRegistryKey[] = "Lumerin";

// Names of the console's values (README, "Registry values of the console").
namespace regvalue {
inline constexpr char kAllowRemoteSensor[] = "AllowRemoteSensor";
inline constexpr char kTrapsDuringQrdPlay[] = "Traps_During_QRD_Play";
inline constexpr char kCaptureStreamFolder[] = "CaptureStreamFolder";
inline constexpr char kCaptureDisplayFolder[] = "CaptureDisplayFolder";
inline constexpr char kMapLoadFolder[] = "MapLoadFolder";
inline constexpr char kMainWindowPlacement[] = "MainWindowPlacement";
inline constexpr char kAirTrafficViewOpen[] = "AirTrafficViewOpen";
inline constexpr char kCommandBars[] = "CommandBars";
inline constexpr char kUserLayout[] = "UserLayout";
inline constexpr char kSkipSplash[] = "SkipSplash";
inline constexpr char kMiniDumpFlags[] = "MiniDumpFlags";
inline constexpr char kTemporaryView[] = "TemporaryView";
inline constexpr char kVspDebugFlags[] = "VspDebugFlags";
inline constexpr std::uint32_t kDefaultMiniDumpFlags = 0x40;
}  // namespace regvalue
