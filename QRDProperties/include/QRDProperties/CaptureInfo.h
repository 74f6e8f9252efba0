#pragma once
// The recording information page ("Capture Info"): what a recording's header says, in the
// forms and texts of the console's language library, found beside this library for the
// user's UI language. Every entry point fails quietly (null, false) when no language library
// loads: nothing is shown then.

#include <QRDProperties/QRDPropertiesExport.h>

#include <QString>
#include <QStringList>

class QWidget;

// The page (form 694) for the recording at path, as a child of parent; null without a
// language library or its form. The language library stays loaded while the page lives.
QRDPROPERTIES_EXPORT QWidget* createCaptureInfoPage(const QString& path, QWidget* parent);

// Shows the modal dialog (form 695, OK and Cancel) for the recording at path with owner as
// its parent and returns once it is closed: the dialog's result (QDialog::Accepted or
// Rejected), or -1 when nothing could be shown.
QRDPROPERTIES_EXPORT int showCaptureInfoDialog(const QString& path, QWidget* owner);

// The page's contents as text: its ten captions and value texts in page order, the
// recording reader's status, and why the header could not be read as the page says it (empty
// when it could).
struct CaptureInfoText {
    int status = 0;
    QStringList captions;
    QStringList values;
    QString problem;
};

// Fills text for the recording at path; false without a language library. Needs no widgets.
QRDPROPERTIES_EXPORT bool describeCaptureFile(const QString& path, CaptureInfoText* text);
