/*
 * Turns the files of a predefined folder into saved views for one sensor type. The listing filters
 * directory entries by the type after the marker and has the name parser supply the view name and
 * index. Installation walks that list, puts each file under its view name in the type's folder and
 * then reports it through the settings callback. The lookup for a single index walks the same
 * list, so both see the files in the same order.
 */
#include "session/PredefinedViews.h"

#include "platform/files/ReplaceFile.h"
#include "support/Trace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/stat.h>

namespace {
constexpr int kSensorTypeWifi = 1;
constexpr int kDefaultViews = 2;
}

// "Office.2.dsv.wifi" has the stem "Office.2", split at its last point into "Office" and "2",
// which gives index 1. Earlier points stay in the name: "My.Room.1.dsv.rfid" gives "My.Room" and
// 0.
bool ParsePredefinedViewName(const QString& fileName, QString& name, int& index)
{
    const qsizetype marker = fileName.indexOf(QLatin1String(".dsv."));
    if (marker < 0) {
        return false;
    }
    const QString stem = fileName.left(marker);
    const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
    const QString number = dot < 0 ? stem : stem.mid(dot + 1);
    // The whole text between the point and ".dsv." is the number, and there are two default
    // views: "Overview.1x.dsv.wifi" or "Overview.3.dsv.wifi" names no default and is skipped.
    const bool digitsOnly = !number.isEmpty() && number.size() <= 9 &&
                            std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Nine digits at most keep toInt within an int. Text that is no number becomes 0, which the
    // range check below refuses.
    const int view = digitsOnly ? number.toInt() : 0;
    if (dot < 0 || view < 1 || view > kDefaultViews) {
        return false;
    }
    index = view - 1;
    name = stem.left(dot);
    // ".1.dsv.wifi" leaves an empty name and fails only here, with both outputs already written,
    // so use them only when the result is true.
    return !name.isEmpty();
}

std::vector<PredefinedView> ListPredefinedViews(const std::filesystem::path& predefined, int sensorType)
{
    namespace fs = std::filesystem;
    const std::string suffix = sensorType == kSensorTypeWifi ? "wifi" : "rfid";
    std::vector<PredefinedView> views;
    std::error_code error;
    // The error_code overloads report failure without throwing: a folder that cannot be opened
    // skips the loop and gives an empty list.
    for (fs::directory_iterator it(predefined, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        const std::string fileName = it->path().filename().string();
        // The folder search ignores case in the type; the ".dsv." marker must be lower case.
        const std::size_t marker = fileName.find(".dsv.");
        if (marker == std::string::npos) {
            continue;
        }
        // The marker is five characters long. All that follows it must equal the type, so
        // "Office.2.dsv.wifi.bak" is left out.
        std::string type = fileName.substr(marker + 5);
        for (char& c : type) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (type != suffix) {
            continue;
        }
        PredefinedView view;
        if (ParsePredefinedViewName(QString::fromStdString(fileName), view.name, view.index)) {
            view.file = it->path();
            views.push_back(std::move(view));
        }
    }
    // The list is not sorted; its order is whatever the directory iteration gave.
    return views;
}

std::optional<std::filesystem::path> PredefinedViewFile(const std::filesystem::path& predefined, int sensorType,
                                                        int index)
{
    std::optional<std::filesystem::path> file;
    for (const PredefinedView& view : ListPredefinedViews(predefined, sensorType)) {
        if (view.index == index) {
            // No break here: a later match replaces an earlier one, as a later setDefaultView call
            // for the same index follows the earlier one during installation.
            file = view.file;
        }
    }
    return file;
}

int InstallPredefinedViews(const PredefinedViewFolders& folders, int sensorType, std::string_view key,
                           const PredefinedViewSettings& settings)
{
    namespace fs = std::filesystem;
    const bool wifi = sensorType == kSensorTypeWifi;
    const fs::path typeFolder = folders.savedViews / (wifi ? "WIFI" : "RFID");
    std::error_code error;
    // Must be read before create_directories, after which the folder exists in either case. A
    // folder that was missing gets its views even when the key already has a default.
    const bool existed = fs::is_directory(typeFolder, error);
    fs::create_directories(typeFolder, error);
    if (error) {
        BTraceLog(true, kTraceApplication).Trace("Views folder %s cannot be made: %s\n", typeFolder.c_str(), error.message().c_str());
        return 0;
    }
    if (existed && settings.isDefaultViewSet(key)) {
        return 0;
    }
    int installed = 0;
    for (const PredefinedView& view : ListPredefinedViews(folders.predefined, sensorType)) {
        const fs::path target = typeFolder / (view.name.toStdString() + ".xml");
        // A view of that name is the user's (edited since an earlier start, or a link of theirs):
        // it stays as it is and stands for the predefined one.
        struct stat atName {};
        // lstat looks at the name itself, so even a link whose target is gone counts as present
        // and is not replaced. Only ENOENT proves the name free; after any other error the view is
        // skipped.
        if (lstat(target.c_str(), &atName) != 0) {
            if (errno != ENOENT) {
                BTraceLog(true, kTraceApplication).Trace("Predefined view %s not copied: %s cannot be looked at: %s\n",
                                                         view.file.filename().c_str(), target.c_str(), std::strerror(errno));
                continue;
            }
            const platform::WriteOutcome outcome = platform::CopyFileReplacing(view.file.string(), target.string());
            if (!outcome.ok()) {
                BTraceLog(true, kTraceApplication).Trace("Predefined view %s not copied to %s (%s): %s\n",
                                                         view.file.filename().c_str(), target.c_str(),
                                                         platform::WriteStepName(outcome.failed), outcome.reason.c_str());
                continue;
            }
        }
        // Reached after a good copy or when the name was already there; the failures above skip
        // it, so no default is set for a view that was not written.
        settings.setDefaultView(view.name, view.index, key);
        ++installed;
    }
    return installed;
}
