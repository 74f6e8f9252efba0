#pragma once
// A numeric row that also steps: a spin control at the right of the value cell while the row is
// selected (and writable), and the up and down keys in its in-place edit. A run of steps is
// silent and reported once when the button or key is let go, unless every step reports.
#include "ui/propgrid/CPropGridItemEdit.h"

#include <cstdint>
#include <optional>

class CPropGridSpinCtrl;

class CPropGridItemEditSpin : public CPropGridItemEdit {
public:
    // Width the spin control takes from the value cell, and its own width.
    static constexpr int kSpinRoom = 17;
    static constexpr int kSpinWidth = 16;

    CPropGridItemEditSpin(int captionId, int unitKind, double minimum, double maximum, double value, double step);
    CPropGridItemEditSpin(const QString& caption, int unitKind, double minimum, double maximum, double value,
                          double step);
    ~CPropGridItemEditSpin() override;

    QRect GetValueRect() const override;
    void OnSelect() override;
    void OnDeselect() override;
    void SetReadOnly(bool readOnly) override;

    // Moves the value by `steps` steps of the range's size (0 re-applies it) and reports it
    // when `notify`; nothing on a read-only row or outside the range. Silent steps make a run.
    void SpinBy(int steps, bool notify);
    // A run of silent steps (a held key or button) ends: the value it reached is reported once.
    // A run that left the value where it was (steps at the end of the range) reports nothing,
    // so the rows that follow this one (a stop after its start) stay as they are.
    void EndSpinRun();
    // The step of the last SpinBy (the constructor's before the first).
    double GetStep() const { return m_step; }
    void SetMinimumStep(std::int64_t step) { m_minimumStep = static_cast<double>(step); }
    // Null until the row was first selected while writable.
    CPropGridSpinCtrl* GetSpinCtrl() const { return m_spin; }

protected:
    QWidget* CreateInplaceEdit(QWidget* parent) override;
    void PlaceInplaceEdit(QWidget& edit) override;
    void ReleaseInplaceEdit(QWidget& edit) override;

private:
    void ShowSpinCtrl();

    CPropGridSpinCtrl* m_spin = nullptr;  // a child of the grid; deleted with the row
    double m_step;
    double m_minimumStep = 1.0;
    // The value before the current run of silent steps; none outside a run.
    std::optional<double> m_runStart;
};
