#pragma once
// The status bar's session panes: the indicators in their fixed order, shown as the indicator
// list says, each as wide as its text in the bar's font plus 2 pixels; the Wi-Fi warning red.
#include "session/StatusTexts.h"

#include <map>
#include <vector>

class CXTPColoredStatusBar;

class SessionStatusPanes {
public:
    // Adds the panes (all but the message pane) to the bar.
    explicit SessionStatusPanes(CXTPColoredStatusBar& bar);

    // keep false: the indicator list is built again (the Wi-Fi and slave panes come and go).
    void Update(const StatusTexts& texts, bool slave, bool keep);

    const std::vector<int>& Indicators() const { return m_indicators; }
    // The pane index of an indicator, -1 when the bar has none.
    int PaneOf(int indicator) const;

private:
    CXTPColoredStatusBar& m_bar;
    std::map<int, int> m_panes;
    std::vector<int> m_indicators;
};
