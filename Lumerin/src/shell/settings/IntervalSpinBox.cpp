#include "settings/IntervalSpinBox.h"

#include <algorithm>

IntervalSpinBox::IntervalSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(kMinimum, kMaximum);
}

int IntervalSpinBox::ClampedValue(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) {
            break;
        }
        // Above the maximum the rest of the digits cannot bring it back.
        value = std::min(value * 10 + c.digitValue(), kMaximum + 1);
    }
    return std::clamp(value, kMinimum, kMaximum);
}

QValidator::State IntervalSpinBox::validate(QString& input, int& pos) const
{
    for (const QChar c : input) {
        if (!c.isDigit()) {
            return QValidator::Invalid;
        }
    }
    // Rewriting the input here, not in a textChanged handler, changes the text only once.
    const QString held = QString::number(ClampedValue(input));
    if (held != input) {
        input = held;
        pos = static_cast<int>(held.size());
    }
    return QValidator::Acceptable;
}

void IntervalSpinBox::fixup(QString& input) const
{
    input = QString::number(ClampedValue(input));
}
