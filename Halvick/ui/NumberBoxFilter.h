#pragma once
// The event filter of one number box: typed keys pass the key-down and key-press rules (pasted
// text is not typed and passes), and leaving the box checks and completes its text.
#include <QObject>
#include <functional>

class QLineEdit;

namespace halvick {

class NumberBoxFilter : public QObject {
    Q_OBJECT
public:
    // validText: the check on leaving (none for a box without one); rejected runs, after focus has
    // moved on, when the text fails it: it shows the message and brings the focus back.
    NumberBoxFilter(QLineEdit* box, std::function<bool(const QString&)> validText,
                    std::function<void()> rejected);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leave();

    QLineEdit* box_;
    std::function<bool(const QString&)> validText_;
    std::function<void()> rejected_;
};

// The virtual-key code of a Qt key for the key-down rule; 0 for keys it does not know.
int virtualKeyCode(int qtKey);

} // namespace halvick
