#pragma once
// The play-back position slider. It paints the background of the bar it sits on (the bar's
// vertical shade while docked, its base colour while floating), and the main window moves it
// without the move being taken for the user's seek.

#include <QSlider>

class QToolBar;

class CTransSliderCtrl : public QSlider
{
    Q_OBJECT

public:
    explicit CTransSliderCtrl(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    // Moves the slider and repaints it, without valueChanged, while following is set; ignored
    // (false) while the user holds it or until the slider's window exists (its bar shown).
    bool SetPosition(int position);
    // Whether the program moves the thumb; cleared while the user drags it.
    void SetFollowing(bool following) { m_following = following; }
    bool IsFollowing() const { return m_following; }
    bool IsCreated() const;

    // The command id of the slider in its bar.
    void SetControlId(int id) { m_controlId = id; }
    int ControlId() const { return m_controlId; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolBar* Bar() const;

    int m_controlId = 0;
    bool m_following = true;
};
