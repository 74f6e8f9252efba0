#pragma once
// The in-place edit of a spin row: the up and down keys step the row silently, and letting the
// key go reports the value once.
#include <QLineEdit>

class CPropGridItemEditSpin;

class CPropGridItemEditInPlace : public QLineEdit {
    Q_OBJECT

public:
    CPropGridItemEditInPlace(CPropGridItemEditSpin* item, QWidget* parent);
    // The row is closing the edit: it steps nothing any more.
    void Detach() { m_item = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    CPropGridItemEditSpin* m_item;
    bool m_arrowHeld = false;
};
