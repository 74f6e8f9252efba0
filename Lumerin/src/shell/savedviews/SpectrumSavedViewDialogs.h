#pragma once
// The saved-view dialogs port over the spectrum flavours of the shell's dialogs, installed at
// start-up for the spectrum views.
#include "ports/SavedViewDialogs.h"

class SpectrumSavedViewDialogs : public SavedViewDialogs {
public:
    bool HasSavedViews() override;
    Result Open(const QString& currentName, const QString& defaultName, QWidget* parent) override;
    Result Save(const QString& currentName, const QString& defaultName, QWidget* parent) override;
    std::optional<std::filesystem::path> SavedViewPath(const QString& name, int sensorType) override;
    // From the program folder's Predefined/.
    std::optional<std::filesystem::path> PredefinedViewPath(unsigned viewIndex, int sensorType) override;

    std::filesystem::path programFolder;
};

// Installs the program's one instance; without a program folder there are no predefined views.
void InstallSpectrumSavedViewDialogs(const std::filesystem::path& programFolder = {});
