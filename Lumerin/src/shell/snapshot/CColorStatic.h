#pragma once
// A static text with colours of its own: wraps a form's label, whose palette then carries the
// text colour and an auto-filled background.
#include <QColor>

class QLabel;

class CColorStatic {
public:
    CColorStatic() = default;
    // Borrowed; null leaves the colours unapplied until a label is attached.
    void Attach(QLabel* label);

    // RGB as the console stores colours: 0x00BBGGRR.
    void SetTextColor(unsigned colorRef);
    void SetBkColor(unsigned colorRef);
    QColor TextColor() const { return m_text; }

private:
    void Apply();

    QLabel* m_label = nullptr;
    QColor m_background;  // invalid: the palette's button colour
    QColor m_text = Qt::black;
};
