#include "settings/BLocalSettings.h"

#include "format/ValueText.h"
#include "platform/files/NewFileMode.h"
#include "ports/BMessageNotifier.h"
#include "support/AppPaths.h"
#include "support/ConsoleRegEntry.h"
#include "settings/DamagedSettingsFile.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlNodeList.h"
#include "xml/SaveTarget.h"
#include "xml/XmlSafeParser.h"
#include "xml/XmlSalvage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <system_error>

namespace {

constexpr int kDefaultDateFormatsString = 149;
constexpr int kSettingsFolderFailedString = 346;
constexpr int kTheSettingsString = 3109;
constexpr std::int32_t kLargestFifoInterval = 60;
constexpr std::int32_t kLargestStopCriteria = 2;

std::unique_ptr<BLocalSettings>& instanceSlot()
{
    static std::unique_ptr<BLocalSettings> instance;
    return instance;
}

std::filesystem::path& configuredFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

QString toQString(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

using Elements = std::vector<BXmlElementCopy>;

Elements childrenOf(const BXmlElement& element)
{
    Elements copies;
    const BXmlNodeList children = element.GetChildren(nullptr);
    for (int i = 0; i < children.GetCount(); ++i)
        copies.push_back(BXmlElementCopy::Capture(children.GetItem(i)));
    return copies;
}

// The store's own elements whose children are separate choices. A sensor record's three values
// go together, as does everything in a group's element.
bool holdsSeparateChoices(const QString& name)
{
    return name == QLatin1String("GlobalSensorSettings") || name == QLatin1String("DateFormats") ||
           name == QLatin1String("SensorSettings");
}

// The element of others in the place of elements[index]: the same name, after as many namesakes.
const BXmlElementCopy* counterpart(const Elements& elements, std::size_t index, const Elements& others)
{
    const QString& name = elements[index].name;
    std::size_t namesakes = 0;
    for (std::size_t i = 0; i < index; ++i)
        namesakes += elements[i].name == name ? 1 : 0;
    for (const BXmlElementCopy& other : others) {
        if (other.name == name && namesakes-- == 0)
            return &other;
    }
    return nullptr;
}

enum class Others { Dropped, Kept };

// Goes through ours choice by choice, each with its counterparts in known and onDisk (either may
// be null); choose gives the element to keep for it, or null for none. With Others::Kept the
// elements of onDisk that ours has no counterpart of follow, as they are.
template <typename Choose>
Elements choiceByChoice(const Elements& ours, const Elements& known, const Elements& onDisk, const Choose& choose,
                        Others others = Others::Dropped, bool underRoot = true)
{
    static const Elements none;
    Elements result;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const BXmlElementCopy& mine = ours[i];
        const BXmlElementCopy* knownCopy = counterpart(ours, i, known);
        const BXmlElementCopy* diskCopy = counterpart(ours, i, onDisk);
        if (underRoot && holdsSeparateChoices(mine.name) && !mine.children.empty()) {
            BXmlElementCopy parent{mine.name, QString(),
                                   choiceByChoice(mine.children, knownCopy ? knownCopy->children : none,
                                                  diskCopy ? diskCopy->children : none, choose, others, false)};
            if (!parent.children.empty())
                result.push_back(std::move(parent));
        } else if (const BXmlElementCopy* kept = choose(mine, knownCopy, diskCopy)) {
            result.push_back(*kept);
        }
    }
    if (others == Others::Kept) {
        for (std::size_t i = 0; i < onDisk.size(); ++i) {
            if (counterpart(onDisk, i, ours) == nullptr)
                result.push_back(onDisk[i]);
        }
    }
    return result;
}

// For a save: another console's value where this one changed nothing.
const BXmlElementCopy* theirsWhereUnchanged(const BXmlElementCopy& mine, const BXmlElementCopy* known,
                                            const BXmlElementCopy* onDisk)
{
    return known != nullptr && *known == mine && onDisk != nullptr ? onDisk : &mine;
}

// At the end of the start: the file's value where it gave one, else the console's own.
const BXmlElementCopy* knownElseNow(const BXmlElementCopy& mine, const BXmlElementCopy* known,
                                    const BXmlElementCopy*)
{
    return known != nullptr ? known : &mine;
}

// After a partial load: a value held as the file held it then is no change of this console.
const BXmlElementCopy* knownWhereAsOnDisk(const BXmlElementCopy& mine, const BXmlElementCopy* known,
                                          const BXmlElementCopy* onDisk)
{
    return onDisk != nullptr && *onDisk == mine ? &mine : known;
}

}  // namespace

QString BLocalSettings::CSensorSettings::GetDefaultSpectrumView(int index) const
{
    if (index < 0 || index > 1)
        return QString();
    return m_defaultSpectrumViews[static_cast<std::size_t>(index)];
}

BLocalSettings& BLocalSettings::GetInstance()
{
    std::unique_ptr<BLocalSettings>& instance = instanceSlot();
    if (!instance) {
        std::filesystem::path folder = configuredFolder();
        if (folder.empty()) {
            if (const std::optional<AppPaths> paths = AppPaths::ForRunningProgram())
                folder = paths->LocalSettingsFolder();
        }
        instance = std::make_unique<BLocalSettings>(std::move(folder));
    }
    return *instance;
}

void BLocalSettings::ReleaseInstance()
{
    instanceSlot().reset();
    // The folder went with the store: one made later waits for its own paths.
    configuredFolder().clear();
}

void BLocalSettings::UsePaths(const AppPaths& paths)
{
    configuredFolder() = paths.LocalSettingsFolder();
}

BLocalSettings& BLocalSettings::InstanceFor(const AppPaths& paths)
{
    UsePaths(paths);
    BLocalSettings& store = GetInstance();
    // A store made before (before the paths were known, or for others) would go on loading and
    // saving another folder's file. It moves here; it is kept, not replaced, because the services
    // made with it hold it.
    if (store.m_settingsFolder != configuredFolder()) {
        store.m_settingsFolder = configuredFolder();
        store.m_baseline.clear();
        store.m_reread.reset();
        store.m_fileReadWhole = false;
    }
    return store;
}

BLocalSettings::BLocalSettings(std::filesystem::path settingsFolder) : m_settingsFolder(std::move(settingsFolder)) {}

BLocalSettings::~BLocalSettings()
{
    // The groups go in a fixed order: band and channel settings last.
    for (Group slot : {Group::DevicesView, Group::ChannelsView, Group::Alerts, Group::NetworkFilter, Group::Snmp,
                       Group::BandChannel})
        m_groups[static_cast<std::size_t>(slot)].reset();
}

void BLocalSettings::setGroup(Group slot, std::unique_ptr<BSettingsContainer> group)
{
    m_groups[static_cast<std::size_t>(slot)] = std::move(group);
}

QString BLocalSettings::defaultFilePath() const
{
    if (m_settingsFolder.empty())
        return QString();
    return toQString(m_settingsFolder / kFileName);
}

QString BLocalSettings::GetSettingsFilePath()
{
    std::error_code error;
    if (!m_settingsFolder.empty())
        std::filesystem::create_directories(m_settingsFolder, error);
    if (m_settingsFolder.empty() || !std::filesystem::is_directory(m_settingsFolder, error)) {
        BMessageNotifier::Show(StringTable::Instance().Text(kSettingsFolderFailedString),
                               BMessageNotifier::Icon::Exclamation);
        return QString();
    }
    return defaultFilePath();
}

bool BLocalSettings::isDefaultFile(const QString& path) const
{
    if (path.isEmpty())
        return true;
    const QString defaultPath = defaultFilePath();
    if (defaultPath.isEmpty())
        return false;
    std::error_code error;
    const std::filesystem::path given = std::filesystem::weakly_canonical(toPath(path), error);
    if (error)
        return false;
    const std::filesystem::path ours = std::filesystem::weakly_canonical(toPath(defaultPath), error);
    return !error && given == ours;
}

BLocalSettings::CSensorSettings& BLocalSettings::recordFor(std::string_view sensorType)
{
    return sensorType == kSensorTypeWifi ? m_rfidRecord : m_wifiRecord;
}

const BLocalSettings::CSensorSettings& BLocalSettings::recordFor(std::string_view sensorType) const
{
    return sensorType == kSensorTypeWifi ? m_rfidRecord : m_wifiRecord;
}

BLocalSettings::CSensorSettings& BLocalSettings::SetDefaultSpectrumView(const QString& viewName, int index,
                                                                        std::string_view sensorType)
{
    CSensorSettings& record = recordFor(sensorType);
    if (index == 0 || index == 1) {
        record.m_defaultSpectrumViews[static_cast<std::size_t>(index)] = viewName;
        record.m_isDefaultViewSet = true;
    }
    return record;
}

QString BLocalSettings::GetDefaultSpectrumView(int index, std::string_view sensorType) const
{
    return recordFor(sensorType).GetDefaultSpectrumView(index);
}

bool BLocalSettings::IsDefaultViewSet(std::string_view sensorType) const
{
    return recordFor(sensorType).IsDefaultViewSet();
}

std::uint32_t BLocalSettings::MapPlotColor(std::uint32_t rgb) const
{
    if (m_showWhitePlot == 0)
        return rgb;
    return rgb ^ 0x00FFFFFFu;
}

bool BLocalSettings::IsRemoteSensorAllowed() const
{
    std::uint32_t allowed = 0;
    return BConsoleRegEntry_CU().GetDWord(regvalue::kAllowRemoteSensor, allowed) && allowed != 0;
}

void BLocalSettings::SetSensorMode(std::int32_t value)
{
    m_sensorMode = value;
    if (m_userChoices)
        m_userChoices->sensorMode = value;
}

void BLocalSettings::SetRemoteIP(const QString& value)
{
    m_remoteIP = value;
    if (m_userChoices)
        m_userChoices->remoteIP = value;
}

void BLocalSettings::SetUseHdRtfft(bool value)
{
    m_useHdRtfft = value;
    if (m_userChoices)
        m_userChoices->useHdRtfft = value;
}

void BLocalSettings::keepUserChoices()
{
    UserChoices choices;
    choices.sensorMode = m_sensorMode;
    choices.remoteIP = m_remoteIP;
    choices.useHdRtfft = m_useHdRtfft;
    if (BSettingsContainer* bandChannel = group(Group::BandChannel)) {
        // The group's part of the file, as it would be saved now.
        BXmlDocument scratch("LocalSettings");
        bandChannel->Write(scratch);
        choices.bandChannelElements = childrenOf(scratch.GetRootElement());
    }
    m_userChoices = std::move(choices);
}

bool BLocalSettings::Load(const QString& path, bool full)
{
    const bool loaded = loadFile(path, full);
    // A full load after the start (a play-back that could not start): the services are set up
    // already, so what the file does not give is this console's starting value as it is now.
    if (full && m_started && isDefaultFile(path))
        KeepStartingValues();
    return loaded;
}

bool BLocalSettings::loadFile(const QString& path, bool full)
{
    const bool defaultFile = isDefaultFile(path);
    if (defaultFile)
        m_userChoices.reset();
    else if (!full && !m_userChoices)
        keepUserChoices();
    if (defaultFile && full) {
        m_baseline.clear();
        m_reread.reset();
        m_fileReadWhole = false;
    }

    m_restartRequired = false;
    m_sensorMode = 0;
    m_remoteIP.clear();
    m_useHdRtfft = false;
    if (full) {
        m_defaultView = 0;
        m_keepCurrentView = 0;
        m_defaultToUnknownAP = 0;
        m_showWhitePlot = 0;
        m_stopCriteria = 0;
        m_controlPanelStatus = 0;
        m_stopParam = 1;
        m_promptAtStartup = true;
        m_fifoEnabled = true;
        m_fifoInterval = 1;
        m_dateFormats = StringTable::Instance().Text(kDefaultDateFormatsString);
        m_captureFile.clear();
    }

    const QString filePath = defaultFile ? defaultFilePath() : path;
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile())
        return false;
    BXmlDocument document;
    bool intact = false;
    const BXmlElement root = readFile(document, filePath, defaultFile ? FileUse::DefaultFile : FileUse::OtherFile, intact);
    if (!root)
        return false;

    if (const BXmlElement global = root.GetChild("GlobalSensorSettings")) {
        global.ReadInt(m_sensorMode, "SensorMode");
        global.ReadString(m_remoteIP, "RemoteIP");
        if (full) {
            global.ReadBool(m_promptAtStartup, "PromptAtStartup");
            global.ReadString(m_captureFile, "CaptureFile");
        }
    }
    root.ReadBool(m_useHdRtfft, "UseHdRtfft");

    if (full) {
        readSensorRecords(root);
        if (const BXmlElement dateFormats = root.GetChild("DateFormats"))
            dateFormats.ReadString(m_dateFormats, "List");
        root.ReadInt(m_defaultView, "DefaultView");
        root.ReadInt(m_keepCurrentView, "KeepCurrentView");
        root.ReadInt(m_defaultToUnknownAP, "DefaultToUnknownAP");
        root.ReadInt(m_showWhitePlot, "ShowWhitePlot");
        root.ReadInt(m_controlPanelStatus, "ControlPanelStatus");
        root.ReadInt(m_stopCriteria, "StopCriteria");
        root.ReadInt(m_stopParam, "StopParam");
        root.ReadString(m_snapshotBufferDir, "SnapshotBufferDir");
        if (m_stopCriteria < 0 || m_stopCriteria > kLargestStopCriteria)
            m_stopCriteria = 0;
        if (m_stopParam < 1)
            m_stopParam = 1;
        root.ReadBool(m_fifoEnabled, "FifoEnabled");
        root.ReadInt(m_fifoInterval, "FifoInterval");
        if (m_fifoInterval > kLargestFifoInterval)
            m_fifoInterval = kLargestFifoInterval;
        if (m_fifoInterval < 1)
            m_fifoInterval = 1;
        for (Group slot : {Group::DevicesView, Group::ChannelsView, Group::Alerts, Group::NetworkFilter, Group::Snmp}) {
            if (BSettingsContainer* settingsGroup = group(slot))
                settingsGroup->Read(root);
        }
    }
    if (BSettingsContainer* bandChannel = group(Group::BandChannel))
        bandChannel->Read(root);

    // Kept as read: writing the groups here would set their users going (the SNMP agent), and
    // the services set up after the load still derive values from it (KeepStartingValues). Of
    // a damaged file, what was read whole.
    if (defaultFile && full) {
        m_baseline = childrenOf(root);
        m_fileReadWhole = intact;
    } else if (defaultFile && !full) {
        m_reread = childrenOf(root);
    }
    return true;
}

void BLocalSettings::KeepStartingValues()
{
    BXmlDocument document("LocalSettings");
    writeDocument(document);
    const Elements ours = childrenOf(document.GetRootElement());
    m_baseline = choiceByChoice(ours, m_baseline, ours, knownElseNow);
    m_started = true;
}

BXmlElement BLocalSettings::readFile(BXmlDocument& document, const QString& filePath, FileUse use, bool& intact)
{
    intact = false;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        BMessageNotifier::Show(QStringLiteral("%1: %2").arg(filePath, file.errorString()), BMessageNotifier::Icon::None);
        return BXmlElement();
    }
    // One byte beyond the parser's limit lets it tell an oversized file.
    const QByteArray bytes = file.read(XmlSafeParser::kMaxDocumentBytes + 1);
    damagedsettings::Outcome outcome;
    const BXmlElement root = document.ParseQuietly(bytes, filePath, outcome.reason);
    if (root) {
        intact = true;
        return root;
    }

    // A save replaces the damaged file (after a load, the next one): the user's own file is
    // kept beside it, once.
    outcome.path = filePath;
    outcome.saving = use == FileUse::BeforeSave;
    BXmlElement salvaged;
    const QByteArray whole = outcome.saving ? QByteArray() : xmlsalvage::CompleteTopLevelElements(bytes);
    if (!whole.isEmpty()) {
        QString ignored;
        salvaged = document.ParseQuietly(whole, filePath, ignored);
    }
    outcome.someKept = salvaged && salvaged.GetChildren(nullptr).GetCount() > 0;
    const QByteArray damage = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (use == FileUse::OtherFile || damage != m_damageKept) {
        if (use != FileUse::OtherFile) {
            outcome.copyPath = damagedsettings::KeepCopy(filePath, outcome.copyError);
            m_damageKept = damage;
        }
        BMessageNotifier::Show(damagedsettings::Message(outcome), BMessageNotifier::Icon::Exclamation);
    }
    return outcome.someKept ? salvaged : BXmlElement();
}

void BLocalSettings::readSensorRecords(const BXmlElement& root)
{
    const BXmlNodeList records = root.GetChildren("SensorSettings");
    for (int i = 0; i < records.GetCount(); ++i) {
        const BXmlElement element = records.GetItem(i);
        CSensorSettings& record = element.IsNamed("RFID") ? m_rfidRecord : m_wifiRecord;
        QString view;
        element.ReadString(view, "DefaultSpectrumView");
        record.m_defaultSpectrumViews[0] = view;
        view.clear();
        element.ReadString(view, "DefaultSpectrumView2");
        record.m_defaultSpectrumViews[1] = view;
        std::int32_t isSet = 0;
        element.ReadInt(isSet, "IsDefaultViewSet");
        record.m_isDefaultViewSet = isSet != 0;
    }
}

void BLocalSettings::writeDocument(BXmlDocument& document)
{
    const UserChoices* kept = m_userChoices ? &*m_userChoices : nullptr;

    document.BeginElement("GlobalSensorSettings");
    document.WriteInt(kept ? kept->sensorMode : m_sensorMode, "SensorMode");
    document.WriteBool(m_promptAtStartup, "PromptAtStartup");
    document.WriteString(m_captureFile, "CaptureFile");
    document.WriteString(kept ? kept->remoteIP : m_remoteIP, "RemoteIP");
    document.EndElement("GlobalSensorSettings");

    document.BeginElement("DateFormats");
    document.WriteString(m_dateFormats, "List");
    document.EndElement("DateFormats");

    document.BeginElement("SensorSettings");
    for (const CSensorSettings* record : {&m_rfidRecord, &m_wifiRecord}) {
        const std::string name(record->GetName());
        document.BeginElement(name.c_str());
        document.WriteInt(record->m_isDefaultViewSet ? 1 : 0, "IsDefaultViewSet");
        document.WriteString(record->m_defaultSpectrumViews[0], "DefaultSpectrumView");
        document.WriteString(record->m_defaultSpectrumViews[1], "DefaultSpectrumView2");
        document.EndElement(name.c_str());
    }
    document.EndElement("SensorSettings");

    document.WriteInt(m_defaultView, "DefaultView");
    document.WriteInt(m_keepCurrentView, "KeepCurrentView");
    document.WriteInt(m_defaultToUnknownAP, "DefaultToUnknownAP");
    document.WriteInt(m_showWhitePlot, "ShowWhitePlot");
    document.WriteBool(kept ? kept->useHdRtfft : m_useHdRtfft, "UseHdRtfft");
    document.WriteInt(m_controlPanelStatus, "ControlPanelStatus");
    document.WriteInt(m_stopCriteria, "StopCriteria");
    document.WriteInt(m_stopParam, "StopParam");
    document.WriteBool(m_fifoEnabled, "FifoEnabled");
    document.WriteInt(m_fifoInterval, "FifoInterval");
    document.WriteString(m_snapshotBufferDir, "SnapshotBufferDir");

    if (kept) {
        for (const BXmlElementCopy& element : kept->bandChannelElements)
            document.WriteCopy(element);
    } else if (BSettingsContainer* bandChannel = group(Group::BandChannel)) {
        bandChannel->Write(document);
    }
    for (Group slot : {Group::DevicesView, Group::ChannelsView, Group::Alerts, Group::NetworkFilter, Group::Snmp}) {
        if (BSettingsContainer* settingsGroup = group(slot))
            settingsGroup->Write(document);
    }
}

Elements BLocalSettings::readCurrentFile(const QString& path, bool& whole)
{
    whole = false;
    if (!QFileInfo(path).isFile())
        return Elements();
    BXmlDocument document;
    const BXmlElement root = readFile(document, path, FileUse::BeforeSave, whole);
    return whole ? childrenOf(root) : Elements();
}

platform::WriteOutcome BLocalSettings::writeFile(const QString& path, const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        platform::WriteOutcome outcome;
        outcome.target = path.toStdString();
        outcome.failed = platform::WriteStep::Write;
        outcome.reason = "the settings could not be put into XML";
        outcome.targetExisted = QFileInfo::exists(path);
        return outcome;
    }
    // The user may keep the file in a synced folder behind a link of their own.
    return savetarget::Write(path, bytes, platform::UserFileMode(), platform::LinkAtName::FollowOwnLink);
}

bool BLocalSettings::Save()
{
    return save(true);
}

bool BLocalSettings::SaveTellingNewFailuresOnly()
{
    return save(false);
}

bool BLocalSettings::save(bool tellRepeatedFailure)
{
    const QString path = GetSettingsFilePath();
    if (path.isEmpty()) {
        BTraceLog(true, kTraceApplication)
            .Trace("Settings not saved: the settings folder %s cannot be made\n", m_settingsFolder.c_str());
        return false;
    }
    // Written on every save, changed or not: writing a group brings its users in line with it
    // (the SNMP agent and traps).
    BXmlDocument document("LocalSettings");
    writeDocument(document);
    Elements ours = childrenOf(document.GetRootElement());
    if (m_reread) {
        m_baseline = choiceByChoice(ours, m_baseline, *m_reread, knownWhereAsOnDisk);
        m_reread.reset();
    }
    // Nothing of this console's own over a file it knows: the file stays as it is now, perhaps
    // newer from another console, or removed or damaged by someone else.
    if (m_fileReadWhole && ours == m_baseline)
        return true;

    // Another console may have saved since: what this one did not change is taken from the file,
    // and what the file holds that this console does not write stays.
    bool diskWhole = false;
    const Elements onDisk = readCurrentFile(path, diskWhole);
    const Elements merged = choiceByChoice(ours, m_baseline, onDisk, theirsWhereUnchanged, Others::Kept);
    if (!diskWhole || merged != onDisk) {
        QByteArray bytes;
        if (merged == ours) {
            bytes = document.SaveToMemory();
        } else {
            BXmlDocument combined("LocalSettings");
            for (const BXmlElementCopy& element : merged)
                combined.WriteCopy(element);
            bytes = combined.SaveToMemory();
        }
        const platform::WriteOutcome outcome = writeFile(path, bytes);
        if (!outcome.ok()) {
            const QString reason = QString::fromLocal8Bit(outcome.reason.c_str());
            BTraceLog(true, kTraceApplication)
                .Trace("Settings not saved in %s (%s): %s\n", qUtf8Printable(path),
                       platform::WriteStepName(outcome.failed), qUtf8Printable(reason));
            if (tellRepeatedFailure || ours != m_failedSave || reason != m_failedSaveReason)
                BMessageNotifier::ShowFailedSave(SaveFailureOf(LoadResString(kTheSettingsString), outcome));
            m_failedSave = std::move(ours);
            m_failedSaveReason = reason;
            return false;
        }
        if (outcome.folderSyncError != 0)
            BTraceLog(true, kTraceApplication)
                .Trace("Settings saved in %s, but its folder could not be synced: %s\n", qUtf8Printable(path),
                       std::strerror(outcome.folderSyncError));
    }
    m_failedSave.clear();
    m_failedSaveReason.clear();
    // The values taken from the file are still not this console's: its own stay the reference.
    m_baseline = std::move(ours);
    m_fileReadWhole = true;
    return true;
}
