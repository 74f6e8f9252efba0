#pragma once
// The spectrum view's flavours of the saved-view dialogs: captions 520 and 521, and the views
// folder of the sensor type.
#include "savedviews/CViewOpen.h"
#include "savedviews/CViewSave.h"

class CSpectrumViewOpen : public CViewOpen {
    Q_OBJECT
public:
    CSpectrumViewOpen(const QString& currentName, const QString& defaultName, QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
};

class CSpectrumViewSave : public CViewSave {
    Q_OBJECT
public:
    CSpectrumViewSave(const QString& currentName, const QString& defaultName, QWidget* parent = nullptr);

protected:
    // The sub folder GetSavedViewPath chose last (chosen now when it never did).
    QString GetSubFolder() const override;
};
