#include "airtraffic/ui/LabelLayouts.h"

#include <QFontMetrics>

namespace airtraffic {

void LabelLayouts::SetFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_layouts.clear();
    m_font = font;
}

const LabelLayouts::Layout& LabelLayouts::Of(const QString& text)
{
    // Labels change little between renders; a long session's many names are not all kept.
    constexpr qsizetype kMostLayouts = 512;
    if (m_layouts.size() > kMostLayouts)
        m_layouts.clear();
    auto found = m_layouts.find(text);
    if (found == m_layouts.end()) {
        Layout layout{QStaticText(text), QFontMetrics(m_font).horizontalAdvance(text)};
        layout.text.setTextFormat(Qt::PlainText);
        found = m_layouts.insert(text, layout);
    }
    return found.value();
}

}  // namespace airtraffic
