#include "ui/NumberBoxFilter.h"
#include "core/InputFilter.h"
#include <algorithm>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>

namespace halvick {

namespace {

bool isEditingShortcut(const QKeyEvent& key)
{
    // Shortcuts are not typing: paste passes unfiltered, copy, cut and select-all change nothing typed.
    for (auto sequence : {QKeySequence::Paste, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::SelectAll}) {
        if (key.matches(sequence))
            return true;
    }
    return false;
}

// The key-down and key-press rules: a key that types a character is judged by the character,
// any other key by its key code.
bool typedKeyPasses(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)
        return true; // moving between controls is no typing
    if (isEditingShortcut(key))
        return true;
    const QString text = key.text();
    const bool typesCharacter = text.size() == 1 && (text[0] == u'\b' || (text[0] >= u' ' && text[0] != u'\x7f'));
    if (typesCharacter)
        return keyPressPasses(text[0].unicode());
    return keyDownPasses(virtualKeyCode(key.key()));
}

} // namespace

int virtualKeyCode(int qtKey)
{
    using namespace keycode;
    switch (qtKey) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Left: return kLeft;
    case Qt::Key_Up: return kUp;
    case Qt::Key_Right: return kRight;
    case Qt::Key_Down: return kDown;
    case Qt::Key_Delete: return kDelete;
    default: break;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return kDigit0 + (qtKey - Qt::Key_0);
    return 0;
}

NumberBoxFilter::NumberBoxFilter(QLineEdit* box, std::function<bool(const QString&)> validText,
                                 std::function<void()> rejected)
    : QObject(box), box_(box), validText_(std::move(validText)), rejected_(std::move(rejected))
{
    box->installEventFilter(this);
}

bool NumberBoxFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_)
        return false;
    if (event->type() == QEvent::KeyPress)
        return !typedKeyPasses(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::InputMethod) {
        // Text composed through an input method is typed too.
        const QString typed = static_cast<QInputMethodEvent*>(event)->commitString();
        return std::any_of(typed.begin(), typed.end(), [](QChar c) { return !keyPressPasses(c.unicode()); });
    }
    if (event->type() == QEvent::FocusOut) {
        // A menu, a context menu or another window taking the focus is no leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            leave();
    }
    return false;
}

void NumberBoxFilter::leave()
{
    if (validText_ && !validText_(box_->text())) {
        // The message waits until the focus change that brought us here is complete.
        QMetaObject::invokeMethod(this, [this] { rejected_(); }, Qt::QueuedConnection);
        return;
    }
    if (box_->text().isEmpty())
        box_->setText(QStringLiteral("0"));
}

} // namespace halvick
