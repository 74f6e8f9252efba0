#pragma once
// The console's settings file, LocalSettings.xml in the LocalSettings folder of the data
// folder: the console-wide values held here and the settings groups of the other parts of the
// console, which the store owns. Used on the GUI thread only.
//
// Play-back brings a recording's own copy of the file, loaded partially. From the first such
// load until the default file is loaded again, Save keeps writing the user's sensor mode,
// remote address, high-definition FFT choice and band/channel group as they were before it
// (updated by the setters of those three values), so that a recording never replaces them.
//
// Several consoles may run on one installation, each with its own copy. A save writes only
// what this console changed since it started (or last saved): its changed values over the file
// as it is now, so that what another console saved in between stays, and its own values only
// where the file lacks them. A console that changed nothing leaves a file it read whole as it
// is (even one removed or damaged since); a console that started on a missing or damaged file
// gives the file only what it lacks. A value is a child of GlobalSensorSettings or
// DateFormats, a sensor record, one of the single values, or a group's element as a whole.
// A value the file held otherwise than the store writes it (an older layout, a number out of
// range) counts as changed, so that a save puts it right. Elements of the file that this store
// does not write are kept.

#include "settings/BSettingsContainer.h"
#include "platform/files/WriteOutcome.h"
#include "xml/BXmlElementCopy.h"

#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class AppPaths;

class BLocalSettings {
public:
    // Names of the sensor types; the default views of one are kept in the other's record
    // (files written so far rely on it).
    static constexpr std::string_view kSensorTypeWifi = "WIFI";
    static constexpr std::string_view kSensorTypeRfid = "RFID";

    static constexpr const char* kFileName = "LocalSettings.xml";

    // Default spectrum views of one sensor type.
    class CSensorSettings {
    public:
        explicit CSensorSettings(std::string_view name) : m_name(name) {}
        virtual ~CSensorSettings() = default;

        std::string_view GetName() const { return m_name; }
        // index 0 or 1; empty for any other index.
        QString GetDefaultSpectrumView(int index) const;
        bool IsDefaultViewSet() const { return m_isDefaultViewSet; }

    private:
        friend class BLocalSettings;

        std::string_view m_name;
        std::array<QString, 2> m_defaultSpectrumViews;
        bool m_isDefaultViewSet = false;
    };

    // The single store, made on first use in the folders given to UsePaths (or, without them,
    // the running program's).
    static BLocalSettings& GetInstance();
    // Ends the single store and forgets the folders given to UsePaths.
    static void ReleaseInstance();
    // Where the single store keeps its file; call before the first GetInstance.
    static void UsePaths(const AppPaths& paths);
    // The single store on these paths: made there, or moved there when it was made earlier for
    // another folder (with the values it holds until its next full load).
    static BLocalSettings& InstanceFor(const AppPaths& paths);

    // A store whose file lies in settingsFolder (made when missing).
    explicit BLocalSettings(std::filesystem::path settingsFolder);
    virtual ~BLocalSettings();
    BLocalSettings(const BLocalSettings&) = delete;
    BLocalSettings& operator=(const BLocalSettings&) = delete;

    // Reads the file at path (empty: the default file). A full load reads everything; a
    // partial one only the sensor mode, remote address, high-definition FFT flag and the
    // band/channel group. False when the file is missing or unreadable; the defaults stay. A
    // damaged file gives what was read whole before the damage. A full load of the default
    // file after the start keeps its starting values anew.
    bool Load(const QString& path, bool full);
    // The console has started: its file is loaded and the services set up from it. The values
    // it holds now where the file gave none (a missing or damaged file, an element the file
    // lacks) are its starting values, not changes of its own (see above).
    void KeepStartingValues();
    // Writes what changed since the start or the last save into the default file (see above);
    // true without writing when nothing did. False when its folder cannot be made or writing
    // failed; the failure is told (message box and trace log).
    bool Save();
    // As Save, for the saves the console makes on its own (going idle, the exit): a failure
    // already told for the same settings and the same reason is not told again.
    bool SaveTellingNewFailuresOnly();
    // The default file's path, making its folder; empty (after message 346) when that fails.
    QString GetSettingsFilePath();
    // The folder of the default file, which also holds the saved views; empty when unknown.
    const std::filesystem::path& GetSettingsFolder() const { return m_settingsFolder; }

    CSensorSettings& SetDefaultSpectrumView(const QString& viewName, int index, std::string_view sensorType);
    QString GetDefaultSpectrumView(int index, std::string_view sensorType) const;
    bool IsDefaultViewSet(std::string_view sensorType) const;

    // rgb as 0xAARRGGBB: unchanged, or with white plots each colour component inverted.
    std::uint32_t MapPlotColor(std::uint32_t rgb) const;
    bool IsRemoteSensor() const { return m_sensorMode == 2; }
    // The user's registry value AllowRemoteSensor is present and not 0.
    bool IsRemoteSensorAllowed() const;

    std::int32_t GetDefaultView() const { return m_defaultView; }
    void SetDefaultView(std::int32_t value) { m_defaultView = value; }
    std::int32_t GetKeepCurrentView() const { return m_keepCurrentView; }
    void SetKeepCurrentView(std::int32_t value) { m_keepCurrentView = value; }
    std::int32_t GetDefaultToUnknownAP() const { return m_defaultToUnknownAP; }
    void SetDefaultToUnknownAP(std::int32_t value) { m_defaultToUnknownAP = value; }
    std::int32_t GetShowWhitePlot() const { return m_showWhitePlot; }
    void SetShowWhitePlot(std::int32_t value) { m_showWhitePlot = value; }
    // 0 local sensor, 1 local sensor with the external antenna, 2 remote sensor, 3 play-back.
    std::int32_t GetSensorMode() const { return m_sensorMode; }
    void SetSensorMode(std::int32_t value);
    std::int32_t GetStopCriteria() const { return m_stopCriteria; }
    void SetStopCriteria(std::int32_t value) { m_stopCriteria = value; }
    std::int32_t GetStopParam() const { return m_stopParam; }
    void SetStopParam(std::int32_t value) { m_stopParam = value; }
    std::int32_t GetFifoInterval() const { return m_fifoInterval; }
    void SetFifoInterval(std::int32_t value) { m_fifoInterval = value; }
    bool GetPromptAtStartup() const { return m_promptAtStartup; }
    void SetPromptAtStartup(bool value) { m_promptAtStartup = value; }
    // Never saved; cleared by every load.
    bool GetRestartRequired() const { return m_restartRequired; }
    void SetRestartRequired(bool value) { m_restartRequired = value; }
    bool GetFifoEnabled() const { return m_fifoEnabled; }
    void SetFifoEnabled(bool value) { m_fifoEnabled = value; }
    bool GetUseHdRtfft() const { return m_useHdRtfft; }
    void SetUseHdRtfft(bool value);
    const QString& GetCaptureFile() const { return m_captureFile; }
    void SetCaptureFile(const QString& value) { m_captureFile = value; }
    const QString& GetRemoteIP() const { return m_remoteIP; }
    void SetRemoteIP(const QString& value);
    // The strftime picture of the dates the console shows.
    const QString& GetDateFormats() const { return m_dateFormats; }
    void SetDateFormats(const QString& value) { m_dateFormats = value; }
    const QString& GetSnapshotBufferDir() const { return m_snapshotBufferDir; }
    void SetSnapshotBufferDir(const QString& value) { m_snapshotBufferDir = value; }
    std::int32_t GetControlPanelStatus() const { return m_controlPanelStatus; }
    void SetControlPanelStatus(std::int32_t value) { m_controlPanelStatus = value; }

    // The groups' places. Registering hands the group to the store (a group already there is
    // deleted); the getters lend it.
    BSettingsContainer* GetDevicesViewSettings() const { return group(Group::DevicesView); }
    void SetDevicesViewSettings(std::unique_ptr<BSettingsContainer> group) { setGroup(Group::DevicesView, std::move(group)); }
    BSettingsContainer* GetChannelsViewSettings() const { return group(Group::ChannelsView); }
    void SetChannelsViewSettings(std::unique_ptr<BSettingsContainer> group) { setGroup(Group::ChannelsView, std::move(group)); }
    BSettingsContainer* GetAlertSettings() const { return group(Group::Alerts); }
    void SetAlertSettings(std::unique_ptr<BSettingsContainer> group) { setGroup(Group::Alerts, std::move(group)); }
    BSettingsContainer* GetBandChannelSettings() const { return group(Group::BandChannel); }
    void SetBandChannelSettings(std::unique_ptr<BSettingsContainer> group) { setGroup(Group::BandChannel, std::move(group)); }
    BSettingsContainer* GetNetworkFilterSettings() const { return group(Group::NetworkFilter); }
    void SetNetworkFilterSettings(std::unique_ptr<BSettingsContainer> group) { setGroup(Group::NetworkFilter, std::move(group)); }
    BSettingsContainer* GetSnmpSettings() const { return group(Group::Snmp); }
    void SetSnmpSettings(std::unique_ptr<BSettingsContainer> group) { setGroup(Group::Snmp, std::move(group)); }

private:
    enum class Group { DevicesView, ChannelsView, Alerts, BandChannel, NetworkFilter, Snmp, Count };
    enum class FileUse { OtherFile, DefaultFile, BeforeSave };

    // What a play-back must not overwrite in the user's file.
    struct UserChoices {
        std::int32_t sensorMode = 0;
        QString remoteIP;
        bool useHdRtfft = false;
        std::vector<BXmlElementCopy> bandChannelElements;
    };

    BSettingsContainer* group(Group slot) const { return m_groups[static_cast<std::size_t>(slot)].get(); }
    void setGroup(Group slot, std::unique_ptr<BSettingsContainer> group);
    CSensorSettings& recordFor(std::string_view sensorType);
    const CSensorSettings& recordFor(std::string_view sensorType) const;
    QString defaultFilePath() const;
    bool isDefaultFile(const QString& path) const;
    void keepUserChoices();
    bool loadFile(const QString& path, bool full);
    // The file's root; intact when it parsed whole. A file that does not parse is reported and,
    // unless another file, kept beside itself; a load gets the children of its root that were
    // read whole (or nothing), a save nothing.
    BXmlElement readFile(BXmlDocument& document, const QString& filePath, FileUse use, bool& intact);
    void readSensorRecords(const BXmlElement& root);
    void writeDocument(BXmlDocument& document);
    // The default file's elements below the root as they are now; none when it is missing or
    // damaged (whole false).
    std::vector<BXmlElementCopy> readCurrentFile(const QString& path, bool& whole);

    std::filesystem::path m_settingsFolder;
    // Kept by value in creation order: RFID, then WIFI.
    CSensorSettings m_rfidRecord{kSensorTypeRfid};
    CSensorSettings m_wifiRecord{kSensorTypeWifi};
    std::int32_t m_defaultView = 0;
    std::int32_t m_keepCurrentView = 0;
    std::int32_t m_defaultToUnknownAP = 0;
    std::int32_t m_showWhitePlot = 0;
    std::int32_t m_sensorMode = 0;
    std::int32_t m_stopCriteria = 0;
    std::int32_t m_stopParam = 0;
    std::int32_t m_fifoInterval = 0;
    bool m_promptAtStartup = false;
    bool m_restartRequired = false;
    bool m_fifoEnabled = false;
    bool m_useHdRtfft = false;
    QString m_captureFile;
    QString m_remoteIP;
    QString m_dateFormats;
    QString m_snapshotBufferDir;
    std::array<std::unique_ptr<BSettingsContainer>, static_cast<std::size_t>(Group::Count)> m_groups;
    std::int32_t m_controlPanelStatus = 0;
    std::optional<UserChoices> m_userChoices;
    // The values this console does not count as its own changes: the default file's as it last
    // fully loaded or saved them, and its starting values where the file gave none. A value the
    // store still writes as it stands here is not this console's change; one that has no
    // counterpart here (before KeepStartingValues) is.
    std::vector<BXmlElementCopy> m_baseline;
    // The default file was read whole at the last full load or written by the last save: a
    // console that changed nothing since has nothing to give it.
    bool m_fileReadWhole = false;
    // KeepStartingValues was called: the console's services are set up.
    bool m_started = false;
    // The damaged default file this console already kept a copy of and told about (a hash of
    // its bytes), so that reading it again neither copies nor tells it again.
    QByteArray m_damageKept;
    // The file's values at a partial load since: those the store still holds so are the
    // file's, not this console's changes (settled by the next save).
    std::optional<std::vector<BXmlElementCopy>> m_reread;
    // The settings of the last save that failed, and why: the same save failing again for the
    // same reason (going idle, then the exit) is not told twice.
    std::vector<BXmlElementCopy> m_failedSave;
    QString m_failedSaveReason;
    bool save(bool tellRepeatedFailure);
    // bytes (empty when the document could not be serialised) as the whole default file.
    static platform::WriteOutcome writeFile(const QString& path, const QByteArray& bytes);
};
