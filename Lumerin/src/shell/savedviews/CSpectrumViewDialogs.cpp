/*
 * Ties the open and save dialogs to the views folder of the current sensor type and sets their
 * captions before the first show reads them.
 */
#include "savedviews/CSpectrumViewDialogs.h"

CSpectrumViewOpen::CSpectrumViewOpen(const QString& currentName, const QString& defaultName, QWidget* parent)
    : CViewOpen(currentName, defaultName, parent)
{
    m_captionId = savedviews::kOpenCaption;
}

void CSpectrumViewOpen::OnInitDialog()
{
    FillList(CViewSave::GetSavedViewPath(QString()));
}

CSpectrumViewSave::CSpectrumViewSave(const QString& currentName, const QString& defaultName, QWidget* parent)
    : CViewSave(currentName, defaultName, parent)
{
    m_captionId = savedviews::kSaveCaption;
}

QString CSpectrumViewSave::GetSubFolder() const
{
    // Called for its side effect: GetSavedViewPath stores the sub folder that LastSubFolder
    // returns.
    if (LastSubFolder().isEmpty()) {
        GetSavedViewPath(QString());
    }
    return LastSubFolder();
}
