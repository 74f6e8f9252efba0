/*
 * Supplies the defaults a derived view overrides as needed: left alone, a view receives nothing,
 * agrees to closing, shows no control panel and leaves F1 to its frame.
 */
#include "ui/frames/CBaseView.h"

CBaseView::CBaseView(QWidget* parent) : QWidget(parent) {}

CBaseView::~CBaseView() = default;

void CBaseView::StartView() {}

void CBaseView::StopView() {}

int CBaseView::QueryClose()
{
    return kCloseAgreed;
}

bool CBaseView::ShowControlPanel()
{
    return false;
}

void CBaseView::OnViewActivated() {}

void CBaseView::OnViewDeactivated() {}

bool CBaseView::ShowHelp()
{
    return false;
}

int CBaseView::HelpTopic() const
{
    return kHelpTopic;
}

void CBaseView::OnThemeChanged() {}

void CBaseView::OnWhitePlotChanged() {}

void CBaseView::OnDateFormatChanged() {}
