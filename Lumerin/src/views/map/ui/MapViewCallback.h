#pragma once
// The map manager's callback. Progress arrives on the session library's thread: each message is
// posted to the GUI thread and reaches the progress dialog there only while that dialog exists.

#include "map/ui/CDlgProgress.h"

#include <Kestor/KestorCallbacks.h>

#include <QPointer>

class QObject;

class MapViewCallback : public MapManagerCallback {
public:
    // `guiContext` lives on the GUI thread and outlives every posted message's delivery (the map
    // view); messages still queued when it goes are dropped.
    explicit MapViewCallback(QObject& guiContext) : m_context(guiContext) {}

    // GUI thread: the dialog of the running reading, or null.
    void SetDialog(CDlgProgress* dialog) { m_dialog = dialog; }

    void notify() override {}
    void readingProgress(int percent) override;
    // The status's low byte is the outcome (0 succeeded); the second argument is not used.
    void readingDone(int status, bool enoughSpots) override;

private:
    void Post(int percentOrDone, int status);

    QObject& m_context;
    QPointer<CDlgProgress> m_dialog;  // read on the GUI thread only
};
