/*
 * Wraps a borrowed label and colours it through its palette. Attaching a label and setting a
 * colour both end in Apply, so colours may be set before or after the label arrives.
 */
#include "snapshot/CColorStatic.h"

#include <QLabel>
#include <QPalette>

namespace {

// Red sits in the low byte: 0x7F gives QColor(127, 0, 0), a dark red.
QColor FromColorRef(unsigned colorRef)
{
    return QColor(static_cast<int>(colorRef & 0xFFu), static_cast<int>((colorRef >> 8) & 0xFFu),
                  static_cast<int>((colorRef >> 16) & 0xFFu));
}

}  // namespace

void CColorStatic::Attach(QLabel* label)
{
    m_label = label;
    Apply();
}

void CColorStatic::SetTextColor(unsigned colorRef)
{
    m_text = FromColorRef(colorRef);
    Apply();
}

void CColorStatic::SetBkColor(unsigned colorRef)
{
    m_background = FromColorRef(colorRef);
    Apply();
}

void CColorStatic::Apply()
{
    if (m_label == nullptr)
        return;
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, m_text);
    palette.setColor(QPalette::Window, m_background.isValid() ? m_background : palette.color(QPalette::Button));
    m_label->setPalette(palette);
    m_label->setAutoFillBackground(true);
    m_label->update();
}
