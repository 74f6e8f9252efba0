/*
 * Works on the folders and names of saved views and reports results as values, apart from the
 * message for a refused name. BuildViewPath makes the folder and gives the path, ListSavedViews
 * turns the folder's files back into sorted names, and EntryText adds the marks for display. File
 * system errors are taken as error codes and become an empty path or an outcome. The marks are
 * added to the display text alone, so names stay usable as file names.
 */
#include "savedviews/SavedViews.h"

#include "ports/BSpectrumViewFiles.h"
#include "session/BSensorStateMachine.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"
#include "ui/UiStringIds.h"

#include <algorithm>
#include <system_error>

namespace savedviews {

namespace {

namespace fs = std::filesystem;

constexpr char kViewsFolder[] = "SavedSpectrumViews/";
constexpr char kExtension[] = ".xml";
constexpr char kDefaultMark = '*';

// The view's name of a directory entry; empty when the entry is no saved view of ours.
QString ViewNameOf(const fs::path& file)
{
    const std::string fileName = file.filename().string();
    const std::string_view extension = kExtension;
    // A file called just ".xml" has no name left and is skipped, while "Lab.xml" gives the first 7
    // - 4 = 3 characters, "Lab". The test minds case, so "Lab.XML" is left out.
    if (fileName.size() <= extension.size() || !fileName.ends_with(extension)) {
        return {};
    }
    const std::string stem = fileName.substr(0, fileName.size() - extension.size());
    const QString name = QString::fromStdString(stem);
    // Bytes that are no UTF-8 would come back as another name, aiming at another file.
    if (name.toStdString() != stem || !BSpectrumViewFiles::IsPlainFileName(name)) {
        return {};
    }
    return name;
}

bool ComesFirst(const SavedView& a, const SavedView& b)
{
    const int order = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    // Names that differ in case alone compare equal at first; the exact comparison then puts "Lab"
    // before "lab", whatever order the directory returned them in.
    return order != 0 ? order < 0 : a.name < b.name;
}

}  // namespace

QString SubFolderFor(int sensorType)
{
    const char* type = sensorType == BSensorStateMachine::kSensorTypeWifi ? "WIFI" : "RFID";
    return QLatin1String(kViewsFolder) + QLatin1String(type);
}

std::optional<fs::path> BuildViewPath(const fs::path& localSettings, const QString& name, const QString& subFolder)
{
    // An empty base would turn the sub folder into a path relative to the working directory.
    if (localSettings.empty()) {
        return std::nullopt;
    }
    fs::path folder = localSettings;
    if (!subFolder.isEmpty()) {
        folder /= subFolder.toStdString();
    }
    std::error_code error;
    fs::create_directories(folder, error);
    // create_directories reports no failure for a folder that already exists, so success is judged
    // by the error code and a look at the result, not by its return value.
    if (error || !fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    if (name.isEmpty()) {
        return folder;
    }
    fs::path file = BSpectrumViewFiles::SavedViewFile(folder, name);
    if (file.empty()) {
        return std::nullopt;
    }
    return file;
}

bool IsReadOnly(const fs::path& file)
{
    std::error_code error;
    // status follows a link, so the answer is about the file it leads to. A missing file or a
    // failed query counts as not read-only.
    const fs::file_status status = fs::status(file, error);
    return !error && fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

SavedViewList ListSavedViews(const std::optional<fs::path>& folder)
{
    SavedViewList list;
    if (!folder) {
        list.outcome = ListOutcome::BadFolder;
        return list;
    }
    std::error_code error;
    fs::directory_iterator it(*folder, error);
    if (error) {
        list.outcome = error == std::errc::no_such_file_or_directory ? ListOutcome::NoViews : ListOutcome::BadFolder;
        return list;
    }
    // increment sets error instead of throwing and ends the loop, so the error has to be looked at
    // again afterwards.
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        // Has its own error code: an entry whose type cannot be read is skipped without ending the
        // whole listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        const QString name = ViewNameOf(it->path());
        if (!name.isEmpty()) {
            list.views.push_back({name, IsReadOnly(it->path())});
        }
    }
    // A listing that broke off is dropped entirely, so a partial list is not taken for the full
    // one.
    if (error) {
        list.outcome = ListOutcome::BadFolder;
        list.views.clear();
        return list;
    }
    std::sort(list.views.begin(), list.views.end(), ComesFirst);
    list.outcome = list.views.empty() ? ListOutcome::NoViews : ListOutcome::Listed;
    return list;
}

QString EntryText(const SavedView& view, const QString& defaultName)
{
    QString text = view.name;
    if (view.readOnly) {
        text += StringTable::Instance().Text(kReadOnlyMark);
    }
    // The comparison is exact, so with default "Lab" an entry "lab" gets no mark.
    if (view.name == defaultName) {
        text += QLatin1Char(kDefaultMark);
    }
    return text;
}

QString DefaultAfterChoice(const QString& name, bool defaultChecked, const QString& defaultName)
{
    if (defaultChecked) {
        return name;
    }
    // Closing on "Lab" unchecked clears the default if it was "Lab"; a default of "Hall" is left
    // alone.
    return name == defaultName ? QString() : defaultName;
}

NameCheck CheckViewName(const QString& name)
{
    if (!UIUtilities::CheckFileName(name)) {
        return NameCheck::Refused;
    }
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        UIUtilities::Prompts().ShowMessage(StringTable::Instance().Text(stringid::kForbiddenFileNameMessage));
        return NameCheck::Refused;
    }
    // Empty is kept apart from Refused because no message has been shown for it yet;
    // CViewSave::OnOK shows one.
    return name.isEmpty() ? NameCheck::Empty : NameCheck::Accepted;
}

}  // namespace savedviews
