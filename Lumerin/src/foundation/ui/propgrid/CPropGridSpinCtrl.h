#pragma once
// The spin buttons of a spin row. The control's own value stays 0: each step moves the row.
// While a button is held the steps are silent and speed up by how long it has been held
// (SpinAcceleration); letting go reports the value once. Other steps (the wheel) report each.
// It never takes the focus, which stays in the row's edit.
#include <QAbstractSpinBox>
#include <QElapsedTimer>

class CPropGridItemEditSpin;

class CPropGridSpinCtrl : public QAbstractSpinBox {
    Q_OBJECT

public:
    CPropGridSpinCtrl(CPropGridItemEditSpin* item, QWidget* parent);
    // The row is going: it steps nothing any more.
    void Detach() { m_item = nullptr; }

    void stepBy(int steps) override;
    // Steps a repeat tick makes now: 1 unless a button has been held for a while.
    int StepsPerTick() const;

protected:
    StepEnabled stepEnabled() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CPropGridItemEditSpin* m_item;
    QElapsedTimer m_held;  // valid while a button is held
};
