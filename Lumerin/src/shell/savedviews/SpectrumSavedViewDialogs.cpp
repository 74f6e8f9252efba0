/*
 * Answers the shell's requests about saved views by running the spectrum Open and Save dialogs
 * modally and handing back whether they were accepted, the chosen name and the default name. Paths
 * of saved views come from CViewSave, while predefined ones are looked up under the program
 * folder, which the install function sets before it registers the one object.
 */
#include "savedviews/SpectrumSavedViewDialogs.h"

#include "savedviews/CSpectrumViewDialogs.h"
#include "session/PredefinedViews.h"

bool SpectrumSavedViewDialogs::HasSavedViews()
{
    return CViewOpen::HasSavedViews();
}

SavedViewDialogs::Result SpectrumSavedViewDialogs::Open(const QString& currentName, const QString& defaultName,
                                                        QWidget* parent)
{
    CSpectrumViewOpen dialog(currentName, defaultName, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A cancel gives an empty name, but the default name is taken from the dialog either way.
    return {accepted, accepted ? dialog.GetSelectedName() : QString(), dialog.GetDefaultName()};
}

SavedViewDialogs::Result SpectrumSavedViewDialogs::Save(const QString& currentName, const QString& defaultName,
                                                        QWidget* parent)
{
    CSpectrumViewSave dialog(currentName, defaultName, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    return {accepted, accepted ? dialog.GetName() : QString(), dialog.GetDefaultName()};
}

std::optional<std::filesystem::path> SpectrumSavedViewDialogs::SavedViewPath(const QString& name, int sensorType)
{
    return CViewSave::GetSavedViewPath(name, sensorType);
}

std::optional<std::filesystem::path> SpectrumSavedViewDialogs::PredefinedViewPath(unsigned viewIndex, int sensorType)
{
    if (programFolder.empty())
        return std::nullopt;
    return PredefinedViewFile(programFolder / "Predefined", sensorType, static_cast<int>(viewIndex));
}

void InstallSpectrumSavedViewDialogs(const std::filesystem::path& programFolder)
{
    // Static, so the address given to Install outlives this call; calling again only changes the
    // folder of the same object.
    static SpectrumSavedViewDialogs dialogs;
    dialogs.programFolder = programFolder;
    SavedViewDialogs::Install(&dialogs);
}
