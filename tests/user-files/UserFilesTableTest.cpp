// Every writer of a file a user keeps or names, under every hard condition, as one table: each
// row drives the real writer at a name in a folder that holds files of the user's, and checks
// that what the user had stays byte for byte, that no empty or cut file is left under a name,
// that a failure is told, and that a write that succeeds leaves a whole file.

#include "RecorderFakes.h"
#include "RecordingTestSupport.h"
#include "PlaybackTestSupport.h"

#include "common/ExportAnswers.h"
#include "common/OrdinaryUser.h"
#include "common/RecordingNotifier.h"
#include "common/SmallFileSystem.h"
#include "common/TestRun.h"
#include "common/XercesTestEnvironment.h"

#include "recording/RecordingRecovery.h"
#include "session/PredefinedViews.h"
#include "settings/BLocalSettings.h"
#include "settings/DamagedSettingsFile.h"
#include "snapshot/ZipArchiveWriter.h"
#include "support/StringTable.h"
#include "ui/ExportFile.h"
#include "ui/ImageSave.h"
#include "ui/UIUtilities.h"
#include "viewfile/SavedViewWriter.h"

#include <Kestor/PlaybackData.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace userfiles {
namespace {

namespace fs = std::filesystem;
using recordingfixture::u16;

enum class WriterId { Recording, RecoveredRecording, InstantReplay, SavedView, Settings, DamagedSettingsCopy, Picture,
                      TextExport, SnapshotArchive, PredefinedView };
enum class Condition { FullDisk, ReadOnlyFolder, RemovedFolder, LinkAtName, UsersFileAtOwnName, SecondConsole };

const char* NameOf(WriterId writer)
{
    switch (writer) {
    case WriterId::Recording: return "Recording";
    case WriterId::RecoveredRecording: return "RecoveredRecording";
    case WriterId::InstantReplay: return "InstantReplay";
    case WriterId::SavedView: return "SavedView";
    case WriterId::Settings: return "Settings";
    case WriterId::DamagedSettingsCopy: return "DamagedSettingsCopy";
    case WriterId::Picture: return "Picture";
    case WriterId::TextExport: return "TextExport";
    case WriterId::SnapshotArchive: return "SnapshotArchive";
    case WriterId::PredefinedView: return "PredefinedView";
    }
    return "?";
}

const char* NameOf(Condition condition)
{
    switch (condition) {
    case Condition::FullDisk: return "FullDisk";
    case Condition::ReadOnlyFolder: return "ReadOnlyFolder";
    case Condition::RemovedFolder: return "RemovedFolder";
    case Condition::LinkAtName: return "LinkAtName";
    case Condition::UsersFileAtOwnName: return "UsersFileAtOwnName";
    case Condition::SecondConsole: return "SecondConsole";
    }
    return "?";
}

// What a writer's caller learns: done, or failed with what it can tell the user.
struct Outcome {
    bool ok = false;
    std::string told;
    // Where a writer that names its own file put it.
    fs::path written;
};

Outcome Done(fs::path written = {})
{
    Outcome outcome;
    outcome.ok = true;
    outcome.written = std::move(written);
    return outcome;
}

Outcome Failed(std::string told)
{
    Outcome outcome;
    outcome.told = std::move(told);
    return outcome;
}

// How a writer treats a link at its name.
enum class LinkRule {
    Replace,  // the link is replaced by the file, what it led to stays
    Follow,   // the file it leads to is written (the settings file, a recording completed where it is)
    Keep,     // the name is left as it is (it is the user's)
};

struct Writer {
    std::string fileName;
    LinkRule link = LinkRule::Replace;
    // Writes over a file at its name (else it never touches one, and is run on a free name).
    bool replaces = true;
    bool makesItsFolder = false;
    // A writer that refuses when a file of the user's holds one of its own names.
    bool refusesOwnName = false;
    // Puts the file the user has under the name (the default: a text of the user's).
    std::function<void(const fs::path& at)> placeExisting;
    std::function<Outcome(const fs::path& target)> write;
    // The file a successful write left is whole.
    std::function<bool(const fs::path& file)> whole;
    // Names beside the target the writer makes for its own use.
    std::vector<std::string> ownNames;
    // Names beside the file that a successful write uses up.
    std::vector<std::string> usedUp;
    // The folder the file is kept in (the predefined views go into the sensor type's).
    std::string folderName = "keep";
    // The writer names a file of its own beside the one at the name, and never writes that one.
    bool namesItsFile = false;
    // What the writer reads, made once before the row (two consoles share it).
    std::function<void()> prepare;
    // Why a condition cannot be met by this writer.
    std::map<Condition, std::string> notApplicable;
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string UsersNotes(const std::string& what)
{
    std::string text;
    for (int line = 1; text.size() < 20 * 1024; ++line)
        text += "Notes of the user's (" + what + "), line " + std::to_string(line) + "\n";
    return text;
}

// Every entry below the folders: its bytes, a link's target, or a folder's mark.
using Tree = std::map<std::string, std::string>;

Tree TreeOf(const std::vector<fs::path>& folders)
{
    Tree tree;
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(folder, error))) {
            tree[folder.string()] = "<missing>";
            continue;
        }
        tree[folder.string()] = "<folder>";
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            const fs::path& path = it->path();
            if (path.filename() == "filler")
                continue;
            const auto status = fs::symlink_status(path);
            if (fs::is_symlink(status))
                tree[path.string()] = "-> " + fs::read_symlink(path).string();
            else if (fs::is_directory(status))
                tree[path.string()] = "<folder>";
            else
                tree[path.string()] = ReadText(path);
        }
    }
    return tree;
}

// The differences, shortly: names only.
std::string Differences(const Tree& before, const Tree& after)
{
    std::string text;
    for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        if (it == after.end())
            text += " gone: " + name + ";";
        else if (it->second != bytes)
            text += " changed: " + name + " (" + std::to_string(bytes.size()) + " -> " +
                    std::to_string(it->second.size()) + " bytes);";
    }
    for (const auto& [name, bytes] : after) {
        if (before.count(name) == 0)
            text += " new: " + name + " (" + std::to_string(bytes.size()) + " bytes);";
    }
    return text;
}

constexpr kestor::time32 kStart = 1700000100;
constexpr std::uint32_t kFftKey = 0x0102;

// The free space the recorder is told: the file system's own.
void TellRealFreeSpace(recordingfixture::RecorderRig& rig, const fs::path& target)
{
    struct statvfs info {};
    *rig.freeBytes = ::statvfs(target.parent_path().c_str(), &info) == 0
                         ? std::uint64_t{info.f_bavail} * info.f_frsize
                         : std::uint64_t{0};
}

class UserFilesTable : public playbacktest::PlaybackTest,
                       public ::testing::WithParamInterface<std::tuple<WriterId, Condition>> {
protected:
    void SetUp() override
    {
        PlaybackTest::SetUp();
        writer = MakeWriter(std::get<0>(GetParam()));
        root = folder() / "case";
        keep = root / writer.folderName;
        elsewhere = root / "elsewhere";
        work = root / "work";
        for (const fs::path& path : {keep, elsewhere, work})
            fs::create_directories(path);
        settingsOfRecordings = work / "LocalSettings.xml";
        WriteText(settingsOfRecordings, "<settings/>");
        if (writer.prepare)
            writer.prepare();
        config = std::make_unique<testcommon::ScopedVariable>("XDG_CONFIG_HOME", QString::fromStdString((work / "config").string()));
        data = std::make_unique<testcommon::ScopedVariable>("XDG_DATA_HOME", QString::fromStdString((work / "data").string()));
        StringTable::Instance().Reset();
        notifier = std::make_unique<RecordingNotifier>();
    }
    void TearDown() override
    {
        // A read-only folder an ordinary user left behind.
        std::error_code error;
        fs::permissions(keep, fs::perms::owner_all, fs::perm_options::add, error);
        notifier.reset();
        PlaybackTest::TearDown();
    }

    Writer MakeWriter(WriterId id);
    // Runs the row's condition around the write; "" when every expectation held.
    std::string RunRow(Condition condition);
    std::string CheckWrite(const fs::path& target, bool expectOk, const Tree& before,
                           const std::vector<fs::path>& folders, const fs::path& newFileAt);
    std::string CheckWrite(const Outcome& outcome, bool expectOk, const Tree& before, const Tree& after,
                           const fs::path& newFileAt);
    std::string SecondConsole(const fs::path& target);
    std::string SettingsSecondConsole();

    fs::path root, keep, elsewhere, work, settingsOfRecordings;
    std::unique_ptr<testcommon::ScopedVariable> config, data;
    std::unique_ptr<RecordingNotifier> notifier;
    Writer writer;
};

// A recording of three FFT seconds at the path; its outcome.
Outcome Record(const fs::path& target, const fs::path& settings)
{
    recordingfixture::RecorderRig rig(u16(target), u16(settings));
    TellRealFreeSpace(rig, target);
    recordingfixture::FakeStream fft(sarn::HW_FFT, kFftKey, {0xAA, 0xBB});
    const int started = rig.recorder->writeHeader(kStart, {kFftKey});
    if (started != kestor::RECORD_HEADER_WRITTEN)
        return Failed("start refused: " + std::to_string(started) + ", errno " + std::to_string(rig.recorder->systemError()));
    rig.recorder->addStream(&fft);
    if (const int armed = rig.recorder->arm(); armed != 0)
        return Failed("not begun: errno " + std::to_string(armed));
    for (int i = 1; i <= 3; ++i) {
        auto message = recordingfixture::fftMessage(kStart + i, 50, static_cast<std::uint8_t>(i));
        fft.deliver(message.get());
    }
    const auto closed = rig.recorder->close(kStart + 4);
    if (closed != kestor::RecordCloseResult::COMPLETED || rig.recorder->writeFailed())
        return Failed("close " + std::to_string(static_cast<int>(closed)) + ", errno " +
                           std::to_string(rig.recorder->systemError()));
    return Done();
}

bool IsWholeRecording(const fs::path& path, std::size_t seconds)
{
    PlaybackData data(u16(path).c_str());
    if (data.parseHeader() != sarn::OPEN_CONNECTED || data.sectionIndex.count(kFftKey) == 0)
        return false;
    return recordingfixture::sectionMessages(data, kFftKey).size() == seconds;
}

// A recording whose writer was killed after two seconds: the header with a length of 0 and its
// stream file beside it.
void RecordUntilKilled(const fs::path& target, const fs::path& settings)
{
    const pid_t child = ::fork();
    if (child == 0) {
        recordingfixture::RecorderRig rig(u16(target), u16(settings));
        recordingfixture::FakeStream fft(sarn::HW_FFT, kFftKey, {0xAA, 0xBB});
        if (rig.recorder->writeHeader(kStart, {kFftKey}) != 0)
            ::_exit(1);
        rig.recorder->addStream(&fft);
        if (rig.recorder->arm() != 0)
            ::_exit(1);
        for (int i = 1; i <= 2; ++i) {
            auto message = recordingfixture::fftMessage(kStart + i, 50, static_cast<std::uint8_t>(i));
            fft.deliver(message.get());
        }
        ::raise(SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

playbacktest::RecordingLayout ReplayLayout()
{
    playbacktest::RecordingLayout layout = playbacktest::layoutOf(20);
    layout.sections = {playbacktest::aqSection(0x0105, 1, 20)};
    return layout;
}

std::string ReplayBytes()
{
    const auto bytes = recordingfixture::buildRecording(ReplayLayout()).bytes;
    return {bytes.begin(), bytes.end()};
}

QImage Picture()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 200));
    return picture;
}

QByteArray EmptyView()
{
    SavedViewWriter view;
    return view.SaveToMemory();
}

const std::string kExportText = "Frequency,Level\r\n2412000000,-71.5\r\n";
const std::string kPredefinedView = "<?xml version=\"1.0\"?>\n<SavedView><Predefined/></SavedView>\n";

Writer UserFilesTable::MakeWriter(WriterId id)
{
    Writer w;
    const std::vector<std::string> generic = {".NAME.XXXXXX", "NAME.tmp", "NAME~", "NAME.1", "NAME.19", ".NAME.swp"};
    switch (id) {
    case WriterId::Recording:
        w.fileName = "Site.qrd";
        w.write = [this](const fs::path& target) { return Record(target, settingsOfRecordings); };
        w.whole = [](const fs::path& file) { return IsWholeRecording(file, 3); };
        // The stream file of the recording's FFT stream.
        w.ownNames = {"Site.qrd." + std::to_string(kFftKey) + ".dat", "Site." + std::to_string(kFftKey) + ".dat"};
        w.refusesOwnName = true;
        break;
    case WriterId::RecoveredRecording:
        w.fileName = "Site.qrd";
        w.link = LinkRule::Follow;
        w.placeExisting = [this](const fs::path& at) { RecordUntilKilled(at, settingsOfRecordings); };
        w.write = [](const fs::path& target) -> Outcome {
            const auto result = kestor::recoverRecording(u16(target));
            if (result == kestor::RecoveryResult::RECOVERED)
                return Done();
            return Failed("recovery " + std::to_string(static_cast<int>(result)));
        };
        w.whole = [](const fs::path& file) { return IsWholeRecording(file, 2); };
        // A file of the user's named like a stream file of a key the recording has not.
        w.ownNames = {"Site.qrd.7.dat", "Site.7.dat"};
        w.usedUp = {"Site.qrd." + std::to_string(kFftKey) + ".dat"};
        break;
    case WriterId::InstantReplay:
        w.fileName = "Replay.qrd";
        w.write = [this](const fs::path& target) -> Outcome {
            const fs::path replay = work / ("replay-" + std::to_string(::getpid()) + ".qrd");
            recordingfixture::writeFile(replay, recordingfixture::buildRecording(ReplayLayout()).bytes);
            auto controller = openAt(u16(replay), true);
            controller->pause();
            controller->seek(5);
            if (controller->saveReplayAs(u16(target).c_str()))
                return Done();
            const int error = controller->saveError();
            return Failed(error != 0 ? "save error " + std::to_string(error) : std::string());
        };
        w.whole = [](const fs::path& file) { return ReadText(file) == ReplayBytes(); };
        break;
    case WriterId::SavedView:
        w.fileName = "Office.xml";
        w.write = [](const fs::path& target) -> Outcome {
            SavedViewWriter view;
            QString reason;
            if (view.SaveToFile(QString::fromStdString(target.string()), &reason))
                return Done();
            return Failed(reason.toStdString());
        };
        w.whole = [](const fs::path& file) { return ReadText(file) == EmptyView().toStdString(); };
        break;
    case WriterId::Settings:
        w.fileName = BLocalSettings::kFileName;
        w.link = LinkRule::Follow;
        w.makesItsFolder = true;
        w.placeExisting = [](const fs::path& at) {
            WriteText(at, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LocalSettings>\n<FifoInterval>5</FifoInterval>\n"
                          "</LocalSettings>\n");
        };
        w.write = [this](const fs::path& target) -> Outcome {
            notifier->messages.clear();
            BLocalSettings store(target.parent_path());
            store.Load(QString(), true);
            store.KeepStartingValues();
            store.SetFifoInterval(9);
            if (store.Save())
                return Done();
            return Failed(notifier->messages.empty() ? std::string() : notifier->messages[0].first.toStdString());
        };
        w.whole = [](const fs::path& file) {
            const std::string text = ReadText(file);
            return text.find("<FifoInterval>9</FifoInterval>") != std::string::npos &&
                   text.find("</LocalSettings>") != std::string::npos;
        };
        break;
    case WriterId::DamagedSettingsCopy: {
        // The copy of a settings file that could not be read, kept for the user beside it.
        w.fileName = BLocalSettings::kFileName;
        w.namesItsFile = true;
        w.notApplicable[Condition::RemovedFolder] = "the copy is of a file in the folder: without the folder there is nothing to copy";
        const std::string damaged = "<?xml version=\"1.0\"?>\n<LocalSettings>\n<FifoInterval>5</Fifo";
        w.placeExisting = [damaged](const fs::path& at) { WriteText(at, damaged); };
        w.write = [](const fs::path& target) -> Outcome {
            QString error;
            const QString copy = damagedsettings::KeepCopy(QString::fromStdString(target.string()), error);
            if (copy.isEmpty())
                return Failed(error.toStdString());
            return Done(copy.toStdString());
        };
        w.whole = [damaged](const fs::path& file) { return ReadText(file) == damaged; };
        // The copy's names for the next seconds.
        const QDateTime now = QDateTime::currentDateTime();
        for (int second = 0; second < 4; ++second)
            w.ownNames.push_back("LocalSettings.damaged-" + now.addSecs(second).toString("yyyyMMdd-HHmmss").toStdString() + ".xml");
        break;
    }
    case WriterId::Picture:
        w.fileName = "capture.png";
        w.write = [](const fs::path& target) -> Outcome {
            QString reason;
            if (imagesave::Write(Picture(), QString::fromStdString(target.string()), "png", &reason))
                return Done();
            return Failed(reason.toStdString());
        };
        w.whole = [](const fs::path& file) { return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32) == Picture(); };
        break;
    case WriterId::TextExport:
        w.fileName = "levels.csv";
        w.write = [this](const fs::path& target) -> Outcome {
            auto answer = std::make_unique<testcommon::SaveAnswer>(QString::fromStdString(target.string()));
            testcommon::SaveAnswer* prompts = answer.get();
            auto previous = UIUtilities::SetPrompts(std::move(answer));
            auto file = UIUtilities::CreateTempExportFile(QString::fromStdString(work.string()));
            Outcome outcome;
            if (file) {
                file->WriteString(u"Frequency,Level\n2412000000,-71.5\n");
                outcome.ok = !UIUtilities::SaveCapturedDisplay(std::move(file), 37).isEmpty();
                outcome.told = prompts->messages.join(u'\n').toStdString();
            }
            UIUtilities::SetPrompts(std::move(previous));
            return outcome;
        };
        w.whole = [](const fs::path& file) { return ReadText(file) == kExportText; };
        break;
    case WriterId::SnapshotArchive:
        w.fileName = "snapshots.zip";
        w.replaces = false;
        w.prepare = [this] { WriteText(work / "snapshot.txt", UsersNotes("snapshot")); };
        w.write = [this](const fs::path& target) -> Outcome {
            const fs::path part = work / "snapshot.txt";
            int error = 0;
            auto archive = kestor::ZipArchiveWriter::create(target, error);
            if (!archive)
                return Failed("create: errno " + std::to_string(error));
            error = archive->add(part, "snapshot.txt");
            if (error == 0)
                error = archive->keep();
            if (error != 0)
                return Failed("errno " + std::to_string(error));
            return Done();
        };
        w.whole = [](const fs::path& file) {
            const std::string bytes = ReadText(file);
            return bytes.rfind("PK\x03\x04", 0) == 0 && bytes.find("PK\x05\x06") != std::string::npos;
        };
        break;
    case WriterId::PredefinedView:
        w.fileName = "Overview.xml";
        w.folderName = "WIFI";
        w.link = LinkRule::Keep;
        w.replaces = false;
        w.makesItsFolder = true;
        w.prepare = [this] {
            fs::create_directories(work / "Predefined");
            WriteText(work / "Predefined" / "Overview.1.dsv.wifi", kPredefinedView);
        };
        w.write = [this](const fs::path& target) -> Outcome {
            const fs::path predefined = work / "Predefined";
            // The saved views' folder is the one above the sensor type's.
            const PredefinedViewFolders folders{predefined, target.parent_path().parent_path()};
            std::vector<std::string> defaults;
            const PredefinedViewSettings settings{
                [](std::string_view) { return false; },
                [&defaults](const QString& name, int, std::string_view) { defaults.push_back(name.toStdString()); }};
            if (InstallPredefinedViews(folders, 1, "WIFI", settings) == 1 && defaults == std::vector<std::string>{"Overview"})
                return Done();
            return Failed("no default view set");
        };
        w.whole = [](const fs::path& file) { return ReadText(file) == kPredefinedView; };
        break;
    }
    for (const std::string& pattern : generic) {
        std::string name = pattern;
        name.replace(name.find("NAME"), 4, w.fileName);
        w.ownNames.push_back(name);
    }
    return w;
}

// The write at target, then: a failure was told and nothing in the folders changed; or a success
// left a whole file at newFileAt and nothing else changed.
std::string UserFilesTable::CheckWrite(const fs::path& target, bool expectOk, const Tree& before,
                                       const std::vector<fs::path>& folders, const fs::path& newFileAt)
{
    const Outcome outcome = writer.write(target);
    const Tree after = TreeOf(folders);
    std::string verdict;
    if (outcome.ok && !outcome.written.empty()) {
        // A name the writer chose for itself must have been free.
        if (before.count(outcome.written.string()) != 0)
            verdict += " wrote over what was at " + outcome.written.string() + ";";
        return verdict + CheckWrite(outcome, expectOk, before, after, outcome.written);
    }
    return verdict + CheckWrite(outcome, expectOk, before, after, newFileAt);
}

std::string UserFilesTable::CheckWrite(const Outcome& outcome, bool expectOk, const Tree& before, const Tree& after,
                                       const fs::path& newFileAt)
{
    std::string verdict;
    if (outcome.ok != expectOk)
        verdict += expectOk ? "failed (" + outcome.told + ");" : "succeeded where it cannot;";
    if (!outcome.ok && outcome.told.empty())
        verdict += " the failure was not told;";
    if (outcome.ok) {
        if (!newFileAt.empty() && !writer.whole(newFileAt))
            verdict += " the file written is not whole;";
        Tree expected = before;
        if (!newFileAt.empty()) {
            expected[newFileAt.string()] = after.count(newFileAt.string()) ? after.at(newFileAt.string()) : "";
            // A folder the writer made for the file.
            for (fs::path up = newFileAt.parent_path();; up = up.parent_path()) {
                const auto now = after.find(up.string());
                const auto was = before.find(up.string());
                if (now == after.end() || now->second != "<folder>" || (was != before.end() && was->second == "<folder>"))
                    break;
                expected[up.string()] = "<folder>";
            }
        }
        // What the writer used up on its way (the stream files a recovered recording was made of).
        for (const std::string& name : writer.usedUp) {
            expected.erase((newFileAt.parent_path() / name).string());
            expected.erase((keep / name).string());
        }
        const std::string differences = Differences(expected, after);
        if (!differences.empty())
            verdict += " beside the file written:" + differences;
    } else {
        const std::string differences = Differences(before, after);
        if (!differences.empty())
            verdict += " after the failure:" + differences;
    }
    return verdict;
}

// The verdict of a row run in a child process: written beside the case, read by the test.
int ReportFromChild(const fs::path& verdictFile, const std::string& verdict)
{
    WriteText(verdictFile, verdict);
    return verdict.empty() ? 0 : 1;
}

std::string UserFilesTable::RunRow(Condition condition)
{
    const fs::path target = keep / writer.fileName;
    const std::string notes = UsersNotes(writer.fileName);
    auto placeUsersFile = [&](const fs::path& at) {
        if (writer.placeExisting)
            writer.placeExisting(at);
        else
            WriteText(at, notes);
    };
    const fs::path verdictFile = root / "verdict.txt";
    if (const auto it = writer.notApplicable.find(condition); it != writer.notApplicable.end())
        return "not applicable: " + it->second;
    switch (condition) {
    case Condition::FullDisk: {
        const int code = testcommon::InSmallFileSystem(keep.string(), 2 * 1024 * 1024, [&](const std::string&) {
            if (writer.replaces)
                placeUsersFile(target);
            if (!testcommon::FillFileSystem(keep.string()))
                return ReportFromChild(verdictFile, "the file system could not be filled");
            const Tree before = TreeOf({keep, elsewhere});
            return ReportFromChild(verdictFile, CheckWrite(target, false, before, {keep, elsewhere}, {}));
        });
        if (code == testcommon::kNoSmallFileSystem)
            return "skip: this kernel allows no private tmpfs mount";
        return code < 0 ? "the child did not end" : ReadText(verdictFile);
    }
    case Condition::ReadOnlyFolder: {
        if (writer.replaces)
            placeUsersFile(target);
        const int code = testcommon::AsOrdinaryUser(root.string(), [&] {
            fs::permissions(keep, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            const Tree before = TreeOf({keep, elsewhere});
            const std::string verdict = CheckWrite(target, false, before, {keep, elsewhere}, {});
            fs::permissions(keep, fs::perms::owner_write, fs::perm_options::add);
            return ReportFromChild(verdictFile, verdict);
        });
        if (code == testcommon::kNoOrdinaryUser)
            return "skip: no ordinary user can reach the test's folder";
        return code < 0 ? "the child did not end" : ReadText(verdictFile);
    }
    case Condition::RemovedFolder: {
        fs::remove_all(keep);
        const Tree before = TreeOf({keep, elsewhere});
        return CheckWrite(target, writer.makesItsFolder, before, {keep, elsewhere}, writer.makesItsFolder ? target : fs::path());
    }
    case Condition::LinkAtName: {
        if (writer.namesItsFile) {
            // Links at the names the writer would give its file, to a file of the user's.
            placeUsersFile(target);
            const fs::path users = elsewhere / "notes.txt";
            WriteText(users, notes);
            for (const std::string& name : writer.ownNames)
                fs::create_symlink(users, keep / name);
            const Tree before = TreeOf({keep, elsewhere});
            return CheckWrite(target, true, before, {keep, elsewhere}, {});
        }
        const fs::path users = elsewhere / writer.fileName;
        placeUsersFile(users);
        fs::create_symlink(users, target);
        const Tree before = TreeOf({keep, elsewhere});
        switch (writer.link) {
        case LinkRule::Replace:
            if (!writer.replaces)
                return CheckWrite(target, false, before, {keep, elsewhere}, {});
            return CheckWrite(target, true, before, {keep, elsewhere}, target) +
                   (fs::is_symlink(target) ? " the link is still there;" : "");
        case LinkRule::Follow:
            return CheckWrite(target, true, before, {keep, elsewhere}, users) +
                   (fs::is_symlink(target) ? "" : " the link to the user's own file was replaced;");
        case LinkRule::Keep: {
            const std::string verdict = CheckWrite(target, true, before, {keep, elsewhere}, {});
            return verdict;
        }
        }
        return "unknown link rule";
    }
    case Condition::UsersFileAtOwnName: {
        // A writer that keeps what has its name (the predefined views) meets the user's file there too.
        const bool keepsName = writer.link == LinkRule::Keep;
        if (writer.replaces || keepsName)
            placeUsersFile(target);
        for (const std::string& name : writer.ownNames)
            WriteText(keep / name, UsersNotes(name));
        const Tree before = TreeOf({keep, elsewhere});
        return CheckWrite(target, !writer.refusesOwnName, before, {keep, elsewhere}, keepsName ? fs::path() : target);
    }
    case Condition::SecondConsole:
        if (std::get<0>(GetParam()) == WriterId::Settings)
            return SettingsSecondConsole();
        if (writer.replaces)
            placeUsersFile(target);
        return SecondConsole(target);
    }
    return "unknown condition";
}

// Two consoles write the name at the same moment, each in a process of its own: the name ends
// up holding one whole file, each console that failed was told, and nothing else is left.
std::string UserFilesTable::SecondConsole(const fs::path& target)
{
    const Tree before = TreeOf({keep, elsewhere});
    int go[2];
    if (::pipe(go) != 0)
        return "no pipe";
    const fs::path childVerdict = root / "second.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(go[1]);
        char byte = 0;
        (void)!::read(go[0], &byte, 1);
        const Outcome outcome = writer.write(target);
        WriteText(childVerdict, outcome.ok ? "ok" : outcome.told.empty() ? "failed untold" : "failed told");
        ::_exit(0);
    }
    ::close(go[0]);
    (void)!::write(go[1], "g", 1);
    ::close(go[1]);
    const Outcome outcome = writer.write(target);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "the second console did not end";
    const std::string second = ReadText(childVerdict);
    std::string verdict;
    if (!outcome.ok && outcome.told.empty())
        verdict += " a failure was not told;";
    if (second == "failed untold")
        verdict += " the second console's failure was not told;";
    if (!outcome.ok && second != "ok")
        verdict += " neither console wrote the file;";
    const Tree after = TreeOf({keep, elsewhere});
    if (writer.namesItsFile) {
        // Each console's own file, whole; nothing that was there changed.
        Tree expected = before;
        for (const auto& [name, bytes] : after) {
            if (before.count(name) == 0) {
                expected[name] = bytes;
                if (!writer.whole(name))
                    verdict += " " + name + " is not whole;";
            }
        }
        return verdict + Differences(expected, after);
    }
    if (!writer.whole(target))
        verdict += " the file at the name is not whole;";
    Tree expected = before;
    expected[target.string()] = after.count(target.string()) ? after.at(target.string()) : "";
    for (const std::string& name : writer.usedUp)
        expected.erase((target.parent_path() / name).string());
    const std::string differences = Differences(expected, after);
    if (!differences.empty())
        verdict += " beside the file:" + differences;
    return verdict;
}

// The settings store's second console: started, like the first, on a missing file, it stays idle
// and saves at its exit after the first saved its change; the change stays.
std::string UserFilesTable::SettingsSecondConsole()
{
    BLocalSettings first(keep);
    BLocalSettings second(keep);
    first.Load(QString(), true);
    first.KeepStartingValues();
    second.Load(QString(), true);
    second.KeepStartingValues();
    first.SetFifoInterval(9);
    std::string verdict;
    if (!first.Save())
        verdict += " the first console's save failed;";
    if (!second.Save())
        verdict += " the idle console's save failed;";
    if (!writer.whole(keep / writer.fileName))
        verdict += " the idle console wrote its values over the first's change;";
    return verdict;
}

TEST_P(UserFilesTable, KeepsTheUsersFilesAndTellsAFailure)
{
    const std::string verdict = RunRow(std::get<1>(GetParam()));
    // A row the writer cannot meet passes with its reason, shown and kept in the test report: a
    // skip would mark the whole program skipped.
    if (verdict.rfind("not applicable: ", 0) == 0) {
        RecordProperty("not_applicable", verdict.substr(16));
        std::cout << verdict << "\n";
        return;
    }
    if (verdict.rfind("skip: ", 0) == 0) {
        const std::string reason = verdict.substr(6);
        if (std::get<1>(GetParam()) == Condition::FullDisk)
            TESTS_REQUIRE_KERNEL(false, reason);
        TESTS_REQUIRE(false, reason);
    }
    EXPECT_EQ(verdict, "");
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<WriterId, Condition>>& row)
{
    return std::string(NameOf(std::get<0>(row.param))) + "_" + NameOf(std::get<1>(row.param));
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, UserFilesTable,
    ::testing::Combine(::testing::Values(WriterId::Recording, WriterId::RecoveredRecording, WriterId::InstantReplay,
                                         WriterId::SavedView, WriterId::Settings, WriterId::DamagedSettingsCopy,
                                         WriterId::Picture,
                                         WriterId::TextExport, WriterId::SnapshotArchive, WriterId::PredefinedView),
                       ::testing::Values(Condition::FullDisk, Condition::ReadOnlyFolder, Condition::RemovedFolder,
                                         Condition::LinkAtName, Condition::UsersFileAtOwnName,
                                         Condition::SecondConsole)),
    RowName);

}  // namespace
}  // namespace userfiles
