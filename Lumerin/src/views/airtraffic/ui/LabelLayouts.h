#pragma once
// Text layouts kept from render to render: a label is shaped and measured once, then drawn as
// often as it appears.

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

namespace airtraffic {

class LabelLayouts {
public:
    struct Layout {
        QStaticText text;
        int advance = 0;  // the text's horizontal advance in the font
    };

    // The font of the layouts to come; those of another font are forgotten.
    void SetFont(const QFont& font);
    const Layout& Of(const QString& text);

private:
    QFont m_font;
    QHash<QString, Layout> m_layouts;
};

}  // namespace airtraffic
