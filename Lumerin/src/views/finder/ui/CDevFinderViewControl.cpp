/*
 * Loads the finder's button panel and passes its clicks to the owning view through
 * FinderPanelActions, so it depends on that interface and not on the view's class. The view in
 * turn switches the buttons on and off as its stream opens, delivers and stops.
 */
#include "finder/ui/CDevFinderViewControl.h"

#include "ui/forms/FormLoader.h"
#include "ui/frames/ControlPanelForm.h"

#include <QPushButton>

// The view is held by reference, so it must outlive the panel.
CDevFinderViewControl::CDevFinderViewControl(FinderPanelActions& view, QWidget* parent)
    : QWidget(parent), m_view(view)
{
    m_form = LoadControlPanelForm(*this, kTemplateId);
    // Without the form Button returns null, and the two enabling methods then do nothing.
    if (m_form == nullptr)
        return;
    if (QPushButton* stop = Button(kStopButton))
        connect(stop, &QPushButton::clicked, this, [this] { m_view.StopFinding(false); });
    if (QPushButton* restart = Button(kRestartButton))
        connect(restart, &QPushButton::clicked, this, [this] { m_view.RestartReadings(); });
    if (QPushButton* reset = Button(kResetAllButton)) {
        connect(reset, &QPushButton::clicked, this, [this, reset] {
            m_view.ResetAll();
            reset->setEnabled(false);
        });
        reset->setEnabled(false);
    }
    EnableStreamControls(false);
}

QPushButton* CDevFinderViewControl::Button(int id) const
{
    return m_form != nullptr ? FormLoader::Control<QPushButton>(*m_form, id) : nullptr;
}

void CDevFinderViewControl::EnableStreamControls(bool enable)
{
    for (const int id : {kStopButton, kRestartButton}) {
        if (QPushButton* button = Button(id))
            button->setEnabled(enable);
    }
}

void CDevFinderViewControl::EnableResetAll()
{
    if (QPushButton* reset = Button(kResetAllButton))
        reset->setEnabled(true);
}
