#include "ui/ShellPrompts.h"

#include "format/BreakableText.h"
#include "session/SessionEventDispatcher.h"
#include "support/StringTable.h"
#include "support/Trace.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

namespace {
ShellPrompts* g_installed = nullptr;

// A message box's text can be selected with the mouse and copied (Ctrl+C, its menu, or the
// selection itself). The box shows it with invisible break points; a copy of it is cleared of
// them while the box is open, so a path pasted elsewhere still names the file.
class CopiesWithoutBreakPoints : public QObject {
public:
    CopiesWithoutBreakPoints(QMessageBox& box, QString given) : QObject(&box), m_given(std::move(given))
    {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &CopiesWithoutBreakPoints::Clean);
    }

private:
    void Clean(QClipboard::Mode mode)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString copied = clipboard->text(mode);
        const QString plain = WithoutBreakPoints(copied);
        // Only a copy of this box's text (whichever program the clipboard says it holds, as not
        // every platform tells). Setting the plain text changes the clipboard once more, and that
        // copy has nothing left to clear.
        if (plain != copied && m_given.contains(plain))
            clipboard->setText(plain, mode);
    }

    const QString m_given;
};
}  // namespace

ShellPrompts& ShellPrompts::Installed()
{
    static QtShellPrompts real;
    return g_installed != nullptr ? *g_installed : real;
}

void ShellPrompts::Install(ShellPrompts* prompts)
{
    g_installed = prompts;
}

ShellPrompts::Answer ShellPrompts::AskString(int stringId, Buttons buttons, Icon icon)
{
    Request request;
    request.stringId = stringId;
    request.text = StringTable::Instance().Text(stringId);
    request.buttons = buttons;
    request.icon = icon;
    return Installed().Ask(request);
}

void QtShellPrompts::Prepare(QMessageBox& box, const Request& request)
{
    box.setWindowTitle(request.caption.isEmpty() ? QApplication::applicationName() : request.caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(BreakableText(request.text));
    if (box.text() != request.text)
        new CopiesWithoutBreakPoints(box, request.text);
    switch (request.icon) {
    case Icon::None: break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    switch (request.buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
}

ShellPrompts::Answer QtShellPrompts::Ask(const Request& request)
{
    QMessageBox box(QApplication::activeWindow());
    Prepare(box, request);
    // One box at a time: a session error that arrives meanwhile (and its sensor error dialog)
    // waits until this box is answered, instead of opening over it.
    const SessionEventHold hold;
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

ShellPrompts::Answer UnattendedPrompts::Ask(const Request& request)
{
    const bool yesNo = request.buttons == Buttons::YesNo || request.buttons == Buttons::YesNoCancel;
    BTraceLog(true, kTraceApplication)
        .Trace("Message %d answered %s unseen: %s\n", request.stringId, yesNo ? "Yes" : "OK",
               request.text.toUtf8().constData());
    return yesNo ? Answer::Yes : Answer::Ok;
}
