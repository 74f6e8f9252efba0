/*
 * Composes the crash text in the caller's fixed buffer and, separately, shows a caption and text
 * taken from the command line in a message box. ComposeCrashMessage joins a fixed opening, a
 * sentence for the outcome and the cause. IsAsked has to be true before Show is called, since Show
 * reads argv[2] and argv[3] without counting the arguments.
 */
#include "diagnostics/CrashMessage.h"

#include "diagnostics/CrashReport.h"

#include <QApplication>
#include <QMessageBox>

#include <csignal>
#include <cstring>

namespace {
constexpr char kUnhandled[] = "An unhandled exception occurred in the application.  ";

// What the signal means to a user.
const char* SignalMeaning(int signal)
{
    switch (signal) {
    case SIGSEGV: return "invalid memory access";
    case SIGBUS: return "bus error";
    case SIGILL: return "illegal instruction";
    case SIGFPE: return "arithmetic error";
    case SIGABRT: return "aborted";
    default: return "fatal signal";
    }
}

// An exception text takes precedence, as an uncaught exception normally ends in SIGABRT, which
// says less. Without one, a SIGSEGV numbered 11 reads "  Signal SIGSEGV (invalid memory access,
// 11).".
void AppendCause(SignalSafeText& message, int signal, const char* exception)
{
    if (exception != nullptr && exception[0] != '\0') {
        message.Append("  Uncaught exception: ").Append(exception).Append(".");
        return;
    }
    message.Append("  Signal ").Append(CrashReport::SignalName(signal)).Append(" (").Append(SignalMeaning(signal));
    message.Append(", ").AppendDecimal(signal).Append(").");
}

}  // namespace

void ComposeCrashMessage(SignalSafeText& message, CrashOutcome outcome, const char* path, int error, int signal,
                         const char* exception)
{
    message.Clear();
    message.Append(kUnhandled);
    // Only the two failures print the error number; for Saved it is ignored.
    switch (outcome) {
    case CrashOutcome::FileNotCreated:
        message.Append("Failed to create dump file '").Append(path).Append("' (error ").AppendDecimal(error).Append(")");
        break;
    case CrashOutcome::Saved:
        message.Append("A diagnostic dump file was saved to '").Append(path).Append("'.");
        break;
    case CrashOutcome::NotSaved:
        message.Append("Failed to save dump file to '").Append(path).Append("' (error ").AppendDecimal(error).Append(")");
        break;
    }
    AppendCause(message, signal, exception);
}

bool CrashMessageBox::IsAsked(int argc, char** argv)
{
    return argc == 4 && std::strcmp(argv[1], kOption) == 0;
}

std::unique_ptr<QMessageBox> CrashMessageBox::Make(const QString& caption, const QString& text)
{
    return std::make_unique<QMessageBox>(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

int CrashMessageBox::Show(int argc, char** argv)
{
    // Both texts are read before QApplication exists, because it may remove arguments it
    // recognises from argv and lower argc.
    const QString caption = QString::fromLocal8Bit(argv[2]);
    const QString text = QString::fromLocal8Bit(argv[3]);
    QApplication qt(argc, argv);
    Make(caption, text)->exec();
    return 0;
}
