// Status bar panes with a text colour each.
#include "ui/mainwindow/CXTPColoredStatusBar.h"

#include <QLabel>

CXTPColoredStatusBar::CXTPColoredStatusBar(QWidget* parent) : QStatusBar(parent) {}

int CXTPColoredStatusBar::AddPane(const QString& objectName, int minWidth)
{
    auto* pane = new QLabel(this);
    pane->setObjectName(objectName);
    // Keeps a text that contains markup characters from being shown as rich text.
    pane->setTextFormat(Qt::PlainText);
    pane->setMinimumWidth(minWidth);
    pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addPermanentWidget(pane);
    // Panes are only ever appended, so an index, once returned, keeps meaning the same pane.
    m_panes.append(pane);
    const int index = static_cast<int>(m_panes.size()) - 1;
    // Picks up a colour that was stored for this index before the pane existed.
    ApplyColor(index);
    return index;
}

// Null for an index out of range and also for a label that was deleted elsewhere, since the list
// holds QPointers.
QLabel* CXTPColoredStatusBar::Pane(int index) const
{
    return index >= 0 && index < m_panes.size() ? m_panes.at(index).data() : nullptr;
}

bool CXTPColoredStatusBar::SetPaneText(int index, const QString& text)
{
    QLabel* pane = Pane(index);
    if (pane == nullptr)
        return false;
    pane->setText(text);
    return true;
}

QString CXTPColoredStatusBar::PaneText(int index) const
{
    const QLabel* pane = Pane(index);
    return pane != nullptr ? pane->text() : QString();
}

// Negative indexes are dropped, as no pane can ever have one. An index past the last pane is kept
// in the map until AddPane reaches it.
void CXTPColoredStatusBar::SetPaneTextColor(int index, const QColor& color)
{
    if (index < 0)
        return;
    if (color.isValid())
        m_colors[index] = color;
    else
        m_colors.erase(index);
    ApplyColor(index);
}

// A stored colour is returned even if its pane has not been added yet.
QColor CXTPColoredStatusBar::PaneTextColor(int index) const
{
    const auto found = m_colors.find(index);
    if (found != m_colors.end())
        return found->second;
    const QLabel* pane = Pane(index);
    return (pane != nullptr ? pane->palette() : palette()).color(QPalette::WindowText);
}

void CXTPColoredStatusBar::ApplyColor(int index)
{
    QLabel* pane = Pane(index);
    if (pane == nullptr)
        return;
    // Only the text role is set: the rest, and the text of a pane without a colour, follow
    // the bar's palette.
    QPalette colors;
    const auto found = m_colors.find(index);
    if (found != m_colors.end())
        colors.setColor(QPalette::WindowText, found->second);
    // Without a stored colour this palette sets no role, which undoes an earlier colour.
    pane->setPalette(colors);
}
