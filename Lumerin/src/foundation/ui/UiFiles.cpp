// Export files, the save-as flow of text exports and deleting folders.
#include "ui/UIUtilities.h"

#include "format/DisplayTimeZone.h"
#include "format/ValueText.h"
#include "support/ConsoleRegEntry.h"
#include "support/SaveFailureText.h"
#include "support/StringTable.h"
#include "ui/UiPrompts.h"
#include "ui/UiStringIds.h"

#include "platform/files/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kExportTemplate[] = "expXXXXXX";
constexpr char kExportSuffix[] = "csv";
constexpr std::size_t kMostTimeBytes = 128;

std::unique_ptr<UiPrompts>& PromptsSlot()
{
    static std::unique_ptr<UiPrompts> prompts = std::make_unique<QtUiPrompts>();
    return prompts;
}

std::filesystem::path LocalPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

SaveFileRequest ExportRequest(const std::optional<QString>& rememberedFolder, int helpTopic)
{
    SaveFileRequest request;
    request.helpTopic = helpTopic;
    request.title = LoadResString(stringid::kExportDialogTitle);
    request.filter = LoadResString(stringid::kExportDialogFilter);
    request.defaultSuffix = QString::fromLatin1(kExportSuffix);
    request.proposedName = LoadResString(stringid::kExportFilePrefix) + UIUtilities::FileNameTimeStamp(std::time(nullptr));
    request.initialFolder = UIUtilities::InitialCaptureFolder(rememberedFolder);
    return request;
}

}  // namespace

std::unique_ptr<UiPrompts> UIUtilities::SetPrompts(std::unique_ptr<UiPrompts> prompts)
{
    std::unique_ptr<UiPrompts> previous = std::move(PromptsSlot());
    PromptsSlot() = prompts ? std::move(prompts) : std::make_unique<QtUiPrompts>();
    return previous;
}

UiPrompts& UIUtilities::Prompts()
{
    return *PromptsSlot();
}

std::unique_ptr<ExportFile> UIUtilities::CreateTempExportFile(const QString& folder)
{
    const QString base = folder.isEmpty() ? QDir::tempPath() : folder;
    auto file = std::make_unique<QTemporaryFile>(QDir(base).filePath(QString::fromLatin1(kExportTemplate)));
    // QTemporaryFile creates the file exclusively and readable by its owner only.
    file->setAutoRemove(false);
    if (!file->open()) {
        Prompts().ShowMessage(StringTable::Instance().Format(stringid::kExportTempNotMade, base, file->errorString()));
        return nullptr;
    }
    return std::make_unique<ExportFile>(std::move(file));
}

QString UIUtilities::SaveCapturedDisplay(std::unique_ptr<ExportFile> file, int helpTopic)
{
    if (!file)
        return {};
    const QString temporary = file->Path();
    // A part of the data is no export: the user is told before being asked where to put it.
    const bool written = file->Close();
    const QString failure = file->ErrorText();
    file.reset();
    if (!written) {
        QFile::remove(temporary);
        Prompts().ShowMessage(StringTable::Instance().Format(stringid::kExportTempNotWritten, failure));
        return {};
    }

    const std::optional<QString> remembered = BConsoleRegEntry_CU().GetString(regvalue::kCaptureDisplayFolder);
    const std::optional<QString> chosen = Prompts().AskSaveFileName(ExportRequest(remembered, helpTopic));
    if (!chosen || chosen->isEmpty()) {
        QFile::remove(temporary);
        return {};
    }
    RememberCaptureFolder(*chosen, remembered);

    // An export is the user's file, made from a private temporary one. No other name is tried:
    // it could hold a file of the user's that nobody asked about.
    const platform::WriteOutcome outcome =
        platform::MoveFileReplacing(QFile::encodeName(temporary).toStdString(), QFile::encodeName(*chosen).toStdString());
    if (outcome.ok())
        return *chosen;
    SaveFailure told = SaveFailureOf(LoadResString(stringid::kExportBeingSaved), outcome);
    told.path = *chosen;
    told.dataKeptIn = temporary;
    Prompts().ShowMessage(SaveFailureText(told));
    return {};
}

bool UIUtilities::DeleteFolder(const QString& path, bool permanent)
{
    if (path.isEmpty())
        return false;
    if (!permanent)
        return QFile::moveToTrash(path);
    std::error_code error;
    // remove_all removes symbolic links themselves and never follows them.
    const auto removed = std::filesystem::remove_all(LocalPath(path), error);
    return !error && removed != 0 && removed != static_cast<std::uintmax_t>(-1);
}

QString UIUtilities::InitialCaptureFolder(const std::optional<QString>& remembered)
{
    if (!remembered || remembered->isEmpty())
        return {};
    // Made when missing (with ~/Documents, which a fresh account may lack); an unusable folder
    // leaves the dialog its own choice.
    QDir().mkpath(*remembered);
    return QFileInfo(*remembered).isDir() ? *remembered : QString();
}

void UIUtilities::RememberCaptureFolder(const QString& chosenPath, const std::optional<QString>& remembered,
                                        const char* valueName)
{
    const QString folder = GetFolderOfPath(chosenPath);
    if (!remembered || *remembered != folder)
        BConsoleRegEntry_CU().SetString(valueName != nullptr ? valueName : regvalue::kCaptureDisplayFolder, folder);
}

QString UIUtilities::FileNameTimeStamp(std::time_t when)
{
    const auto pattern = StringTable::Instance().Pattern(stringid::kExportFileTimePattern, "t");
    if (!pattern)
        return {};
    return format::DisplayTimeZone::GetInstance().Format(pattern->c_str(), when, kMostTimeBytes);
}
