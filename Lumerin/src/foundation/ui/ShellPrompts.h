#pragma once
// Every message box and modal dialog of the console goes through this one port: the program shows
// real boxes, tests script the answers and read what was asked.
#include <QString>

class QMessageBox;
class QWidget;

class ShellPrompts {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Icon { None, Information, Question, Warning, Error };
    enum class Answer { Ok, Cancel, Yes, No };

    struct Request {
        int stringId = 0;   // the text's id (a language string or one of the program's own)
        QString text;       // the text shown
        QString caption;    // empty: the application's name
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
    };

    virtual ~ShellPrompts() = default;
    virtual Answer Ask(const Request& request) = 0;

    // The installed port (the real boxes unless a test installed its own). Borrowed.
    static ShellPrompts& Installed();
    static void Install(ShellPrompts* prompts);
    // Shows the language string `stringId`.
    static Answer AskString(int stringId, Buttons buttons, Icon icon);
};

// QMessageBox, owned by the active window.
class QtShellPrompts : public ShellPrompts {
public:
    Answer Ask(const Request& request) override;
    // The box Ask shows, not yet shown: its text wraps, however long a path in it, so that the
    // box fits the screen.
    static void Prepare(QMessageBox& box, const Request& request);
};

// Answers without showing anything, with the answer that keeps the user's data (Yes, OK), and
// traces each question: for a shut-down that no one can watch, e.g. after the display is gone.
class UnattendedPrompts : public ShellPrompts {
public:
    Answer Ask(const Request& request) override;
};
