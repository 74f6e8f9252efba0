#pragma once
// The pre-record interval's edit and spin in one: digits only (anything else is refused with a
// note under the field), and whatever is typed is held to 1..60 at once ("75" shows 60, a
// cleared field 1).
#include <QSpinBox>

class IntervalSpinBox : public QSpinBox {
    Q_OBJECT
public:
    static constexpr int kMinimum = 1;
    static constexpr int kMaximum = 60;

    explicit IntervalSpinBox(QWidget* parent = nullptr);

    // The interval a typed text stands for: its leading digits' value (0 when none), held to
    // 1..60.
    static int ClampedValue(const QString& text);
    // The note shown when a keystroke is refused.
    static QString RefusalNote();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
