#include "ui/frames/FrameActivation.h"

#include "ui/frames/CBaseFrame.h"

#include <QMdiArea>

FrameActivation* FrameActivation::Attach(QMdiArea* area)
{
    if (area == nullptr)
        return nullptr;
    if (auto* existing = area->findChild<FrameActivation*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new FrameActivation(area);
}

FrameActivation::FrameActivation(QMdiArea* area) : QObject(area)
{
    m_active = qobject_cast<CBaseFrame*>(area->activeSubWindow());
    connect(area, &QMdiArea::subWindowActivated, this, &FrameActivation::OnSubWindowActivated);
}

void FrameActivation::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* entered = qobject_cast<CBaseFrame*>(window);
    if (entered == m_active)
        return;
    // A dialog or another program took the activation: the frame stays the area's current one
    // and is the same when the window comes back. Nobody left; nothing to report either way.
    auto* area = qobject_cast<QMdiArea*>(parent());
    if (entered == nullptr && area != nullptr && m_active != nullptr && area->currentSubWindow() == m_active)
        return;
    // Cleared before the report, so a report that changes activation again starts afresh.
    CBaseFrame* left = m_active;
    m_active = entered;
    if (left != nullptr)
        left->ReportActivation(false);
    if (entered != nullptr && entered == m_active)
        entered->ReportActivation(true);
}

void FrameActivation::FrameGoing(CBaseFrame* frame)
{
    if (frame == nullptr || frame != m_active)
        return;
    m_active = nullptr;
    frame->ReportActivation(false);
}
