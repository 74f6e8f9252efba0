#include "settings/IntervalSpinBox.h"

#include "format/ValueText.h"

#include <QLineEdit>
#include <QToolTip>

#include <algorithm>

namespace {
constexpr int kRangeMessage = 510;  // "Enter a value from %1 to %2."
}  // namespace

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
            // A decimal separator or a letter is refused where it is typed, with a word why.
            QToolTip::showText(lineEdit()->mapToGlobal(QPoint(0, lineEdit()->height())), RefusalNote(), lineEdit());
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

QString IntervalSpinBox::RefusalNote()
{
    return FormatResourceMessage(kRangeMessage, QString::number(kMinimum), QString::number(kMaximum));
}

void IntervalSpinBox::fixup(QString& input) const
{
    input = QString::number(ClampedValue(input));
}
