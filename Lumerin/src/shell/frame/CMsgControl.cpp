#include "frame/CMsgControl.h"

#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"

#include <QLabel>
#include <QVBoxLayout>

CMsgControl::CMsgControl(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MessageBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (QWidget* form = FormLoader::Load(kTemplate, this)) {
        layout->addWidget(form);
        m_text = FormLoader::Control<QLabel>(*form, kTextControl);
    }
    if (m_text == nullptr) {
        // Without its form the bar still says what it must.
        m_text = new QLabel(this);
        m_text->setWordWrap(true);
        m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(m_text);
    }
    // The bar takes the theme's light colour, as the other bars do.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, UIUtilities::GetThemeColor(2));
    setPalette(colours);
}

void CMsgControl::SetMessage(int stringId)
{
    m_text->setText(StringTable::Instance().Text(stringId));
    repaint();
}

QString CMsgControl::Text() const
{
    return m_text->text();
}
