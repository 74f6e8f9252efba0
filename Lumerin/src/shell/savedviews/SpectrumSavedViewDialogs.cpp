#include "savedviews/SpectrumSavedViewDialogs.h"

#include "savedviews/CSpectrumViewDialogs.h"

bool SpectrumSavedViewDialogs::HasSavedViews()
{
    return CViewOpen::HasSavedViews();
}

SavedViewDialogs::Result SpectrumSavedViewDialogs::Open(const QString& currentName, const QString& defaultName,
                                                        QWidget* parent)
{
    CSpectrumViewOpen dialog(currentName, defaultName, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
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

void InstallSpectrumSavedViewDialogs()
{
    static SpectrumSavedViewDialogs dialogs;
    SavedViewDialogs::Install(&dialogs);
}
