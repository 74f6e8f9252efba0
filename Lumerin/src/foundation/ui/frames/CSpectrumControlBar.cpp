/*
 * Shows one view's panel at a time on a stack that also holds an empty, gradient-painted page.
 * ShowControl passes through HideControl before it brings up the new panel, and m_current and
 * m_showing together record the state. The panels belong to the views, so the destructor detaches
 * them before the stack is deleted.
 */
#include "ui/frames/CSpectrumControlBar.h"

#include "ui/UIUtilities.h"

#include <QPainter>
#include <QStackedWidget>

namespace {

CSpectrumControlBar*& Registered()
{
    static CSpectrumControlBar* host = nullptr;
    return host;
}

// The host's face while no panel is shown: the theme's gradient.
class EmptyPage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        UIUtilities::PaintGradient(&painter, this);
    }
};

}  // namespace

CSpectrumControlBar::CSpectrumControlBar(QWidget* parent)
    : QDockWidget(parent), m_pages(new QStackedWidget(this)), m_emptyPage(new EmptyPage(m_pages))
{
    setObjectName(QLatin1String(kObjectName));
    m_pages->addWidget(m_emptyPage);
    setWidget(m_pages);
    // A destroyed panel leaves the pages; the stack would then show another view's panel.
    connect(m_pages, &QStackedWidget::widgetRemoved, this, [this] {
        // Either test catches a destroyed panel: its QPointer is null, or the stack no longer
        // finds it.
        QWidget* wanted = m_current;
        if (wanted == nullptr || m_pages->indexOf(wanted) < 0)
            wanted = m_emptyPage;
        if (m_pages->currentWidget() != wanted)
            m_pages->setCurrentWidget(wanted);
    });
    if (Registered() == nullptr)
        Registered() = this;
}

CSpectrumControlBar::~CSpectrumControlBar()
{
    if (Registered() == this)
        Registered() = nullptr;
    // Counts down, because each removal shifts the indexes of the pages after it.
    for (int index = m_pages->count() - 1; index >= 0; --index) {
        QWidget* panel = m_pages->widget(index);
        if (panel == m_emptyPage)
            continue;
        m_pages->removeWidget(panel);
        panel->hide();
        // removeWidget leaves the panel a child of the stack, which would otherwise delete it.
        panel->setParent(nullptr);
    }
}

CSpectrumControlBar* CSpectrumControlBar::GetInstance()
{
    return Registered();
}

bool CSpectrumControlBar::ShowControl(QWidget* panel)
{
    if (panel == nullptr || (m_showing && panel == m_current))
        return false;
    HideControl();
    AddControl(panel);
    m_pages->setCurrentWidget(panel);
    m_current = panel;
    m_showing = true;
    update();
    UIUtilities::PumpPaintMessages();
    return true;
}

bool CSpectrumControlBar::AddControl(QWidget* panel)
{
    if (panel == nullptr)
        return false;
    // A page that is not current is hidden by the stack.
    if (m_pages->indexOf(panel) < 0)
        m_pages->addWidget(panel);
    return true;
}

bool CSpectrumControlBar::HideControl()
{
    // Tests the flag, not m_current: a panel destroyed while shown has already cleared the
    // pointer.
    if (!m_showing)
        return false;
    m_pages->setCurrentWidget(m_emptyPage);
    if (m_current)
        m_current->hide();
    m_current = nullptr;
    m_showing = false;
    update();
    return true;
}
