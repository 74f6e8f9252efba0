#pragma once
// Installs the installation's predefined spectrum views for a sensor type into the data
// folder's saved views, and records them as the type's default views.
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

struct PredefinedViewFolders {
    std::filesystem::path predefined;  // the installation's Predefined/
    std::filesystem::path savedViews;  // the data folder's LocalSettings/SavedSpectrumViews/
};

struct PredefinedViewSettings {
    std::function<bool(std::string_view key)> isDefaultViewSet;
    std::function<void(const QString& name, int index, std::string_view key)> setDefaultView;
};

// The view name and default-view index a predefined file's name stands for; false when the
// name has no ".dsv." in lower case or no default-view number (1 or 2) just before it.
// "Office.2.dsv.wifi" -> Office, 1.
bool ParsePredefinedViewName(const QString& fileName, QString& name, int& index);

struct PredefinedView {
    std::filesystem::path file;
    QString name;
    int index = 0;  // the default view it is for, from 0
};

// The predefined views of the sensor type in the folder, in the folder's order: sensorType 1
// (Wi-Fi) takes the "*.dsv.wifi" files, any other type the "*.dsv.rfid" ones (the type in any
// case).
std::vector<PredefinedView> ListPredefinedViews(const std::filesystem::path& predefined, int sensorType);

// The file a first start makes the default view of that index for the sensor type (of several
// for one index, the last installed); nothing when there is none.
std::optional<std::filesystem::path> PredefinedViewFile(const std::filesystem::path& predefined, int sensorType,
                                                        int index);

// sensorType 1 (Wi-Fi) uses the WIFI folder and "*.dsv.wifi" files, any other RFID and
// "*.dsv.rfid"; key is the settings key of the sensor (by its Wi-Fi support). A view is copied
// only where nothing has its name: a saved view (or a link) of that name is left as it is and
// made the default in the predefined one's place. Returns how many default views were set; a
// view that could not be copied (a full disk) sets none, and is tried again at the next start.
int InstallPredefinedViews(const PredefinedViewFolders& folders, int sensorType, std::string_view key,
                           const PredefinedViewSettings& settings);
