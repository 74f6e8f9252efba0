#include "views/PlaceholderView.h"

#include "support/StringTable.h"

#include <QLabel>
#include <QVBoxLayout>

QString PlaceholderView::DocumentStringItem(const QString& documentString, int index)
{
    const QStringList items = documentString.split(u'\n');
    return index < items.size() ? items[index] : QString();
}

PlaceholderView::PlaceholderView(int documentStringId, QWidget* parent)
    : CBaseView(parent), m_title(DocumentStringItem(StringTable::Instance().Text(documentStringId), 1))
{
    setWindowTitle(m_title);
    auto* label = new QLabel(m_title, this);
    label->setAlignment(Qt::AlignCenter);
    label->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
