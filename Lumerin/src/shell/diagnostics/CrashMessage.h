#pragma once
// The user's message after a crash: the fixed texts, and the box the program run again shows.
#include "diagnostics/SignalSafeText.h"

#include <QString>

#include <memory>

class QMessageBox;

enum class CrashOutcome {
    FileNotCreated,  // the report file could not be opened
    Saved,           // the report was written
    NotSaved,        // writing the report failed
};

// The outcome's text with the report path and, where it has one, the error number, then what
// ended the program: the uncaught exception (type and text) when there was one, else the signal.
void ComposeCrashMessage(SignalSafeText& message, CrashOutcome outcome, const char* path, int error, int signal,
                         const char* exception);

namespace CrashMessageBox {
// The private option under which the crash handler runs the program again for its box.
inline constexpr char kOption[] = "--crash-message";
// True when the arguments are "--crash-message CAPTION TEXT", and nothing else.
bool IsAsked(int argc, char** argv);
// The box: the text under the caption, a critical icon and only OK.
std::unique_ptr<QMessageBox> Make(const QString& caption, const QString& text);
// Shows TEXT under CAPTION in the box; returns the program's exit code.
int Show(int argc, char** argv);
}  // namespace CrashMessageBox
