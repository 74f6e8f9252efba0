#pragma once
// A text caption for tool bars (the play-back time, the session's state). Its width follows
// the text's measured width, and the bar is laid out again only when that width changes, so
// a ticking time does not make the bar jump.

#include <QLabel>
#include <QString>

class CXTPControlStaticCustom : public QLabel
{
    Q_OBJECT

public:
    explicit CXTPControlStaticCustom(QWidget* parent = nullptr);

    // "caption\tshortcut": the part after the first tab becomes the shortcut text. The same
    // caption again changes nothing; a caption of the same width repaints only this control.
    void SetCaption(const QString& text);
    QString Caption() const { return text(); }
    QString Shortcut() const { return m_shortcut; }
    // The measured width the control has taken; 0 before the first caption.
    int MeasuredWidth() const { return m_width; }

protected:
    void changeEvent(QEvent* event) override;

private:
    int MeasureWidth() const;
    // Fixed in both directions, so that a new text does not ask the bar for a new layout.
    void FixSize(int width);

    QString m_shortcut;
    int m_width = 0;
};
