// The window's side of its control panel: making it, and what the panel asks of its window.
#include "window/ui/CGraphWnd.h"

#include "settings/BandWarningSink.h"
#include "window/GraphControlPanel.h"
#include "window/GraphViewPort.h"

#include "ui/frames/CSpectrumControlBar.h"

#include <QApplication>

GraphControlPanel* CGraphWnd::GetControlPanel()
{
    if (m_controlPanel)
        return m_controlPanel.get();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_controlPanel.reset(CreateControlPanel());
    if (m_controlPanel) {
        // In the bar's pages from the start, so that a bar that goes first hands it back.
        if (QWidget* page = m_controlPanel->Page()) {
            page->hide();
            if (CSpectrumControlBar* bar = CSpectrumControlBar::GetInstance())
                bar->AddControl(page);
        }
        m_controlPanel->Create();
    }
    QApplication::restoreOverrideCursor();
    return m_controlPanel.get();
}

void CGraphWnd::MarkViewModified()
{
    if (m_view)
        m_view->SetModified(true);
}

void CGraphWnd::ShowBandWarning()
{
    BandWarningSink::Request();
}
