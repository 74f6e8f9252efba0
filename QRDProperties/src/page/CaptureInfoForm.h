#pragma once
// Builds a page form of the language library and fills its value labels, found by names
// made from the control ids ("control_1225").

#include "info/RecordingInfo.h"
#include "language/LanguageLibrary.h"

#include <QString>

class QDialog;
class QWidget;

namespace qrd {

constexpr int kPageTemplate = 694;
constexpr int kDialogTemplate = 695;

// The form of templateId from the library, or null when it has none or it does not build.
QWidget* loadForm(const LanguageLibrary& library, int templateId, QWidget* parent);

// The value label of a control id in a built form; null when the form lacks it.
QString valueLabelName(int controlId);

// The language text of a read problem; empty for none.
QString problemText(const LanguageLibrary& library, ReadProblem problem);

// Reads the recording and sets its texts into the form's value labels, and why it could not
// be read into the label "readProblem" (shown only then).
void fillForm(QWidget* form, const LanguageLibrary& library, const QString& path);

// The modal dialog (form 695) filled for the recording, its OK and Cancel wired; null when
// the library has no dialog form. The caller keeps the library loaded while it lives.
QDialog* buildDialog(const LanguageLibrary& library, const QString& path, QWidget* owner);

// The recording's texts as the page shows them: bands one per line without the "\r".
QString displayText(const std::string& text);

}  // namespace qrd
