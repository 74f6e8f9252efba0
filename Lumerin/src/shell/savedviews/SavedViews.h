#pragma once
// What the saved-view dialogs work out without a window: where the views of a sensor type
// live, which views a folder holds, the texts of their list entries, the default view after a
// choice, and whether a typed name may become a file name.
#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace savedviews {

// String ids of the dialogs' texts.
inline constexpr int kNoSavedViews = 467;
inline constexpr int kBadViewsFolder = 468;
inline constexpr int kConfirmDelete = 471;
inline constexpr int kNotDeleted = 472;
inline constexpr int kNameMissing = 473;
inline constexpr int kOpenCaption = 520;
inline constexpr int kSaveCaption = 521;
inline constexpr int kReadOnlyNotReplaced = 540;
inline constexpr int kConfirmReplace = 3099;
inline constexpr int kReadOnlyMark = 575;

// "SavedSpectrumViews/WIFI" for a Wi-Fi sensor (type 1), "SavedSpectrumViews/RFID" for any
// other type.
QString SubFolderFor(int sensorType);

// The folder <localSettings>/<subFolder> (made when missing) when name is empty, else the view
// file in it (BSpectrumViewFiles::SavedViewFile, cut to the length limits). Empty when a folder
// cannot be made or the name is no plain file name.
std::optional<std::filesystem::path> BuildViewPath(const std::filesystem::path& localSettings, const QString& name,
                                                   const QString& subFolder);

// The file exists and its owner may not write it (the read-only attribute; it holds for root
// too, where access() would allow the write).
bool IsReadOnly(const std::filesystem::path& file);

struct SavedView {
    QString name;
    bool readOnly = false;
};

enum class ListOutcome { Listed, NoViews, BadFolder };

struct SavedViewList {
    ListOutcome outcome = ListOutcome::NoViews;
    std::vector<SavedView> views;  // sorted by name, ignoring case first
};

// The "<name>.xml" files of the folder. A name that does not decode as UTF-8 or is no plain
// file name is left out, so every entry names its own file. NoViews: the folder is missing or
// holds none; BadFolder: it is no folder, cannot be read, or there is no folder path.
SavedViewList ListSavedViews(const std::optional<std::filesystem::path>& folder);

// The list text: the name, string 575 when read-only, "*" when it is the default view.
QString EntryText(const SavedView& view, const QString& defaultName);

// The default view after the dialog closed on `name`: the name when the default box is
// checked; otherwise empty when the name was the default, else unchanged. Deleting a view is
// the unchecked case.
QString DefaultAfterChoice(const QString& name, bool defaultChecked, const QString& defaultName);

enum class NameCheck { Accepted, Refused, Empty };

// A typed view name (already trimmed): Refused, after message 700, when it holds a character of
// string 455, "/" or NUL or is "." or ".."; Empty when nothing is left; else Accepted.
NameCheck CheckViewName(const QString& name);

}  // namespace savedviews
