#pragma once
// How a row's embedded form reports to its row. Each row forwards what it cares about to the
// grid's owner; the rest does nothing.
class CPropGridDlgListener {
public:
    // An embedded combo box selected entry `index`.
    virtual void OnSelectionChanged(int /*index*/) {}
    // An embedded check box or on/off pair changed state.
    virtual void OnCheckChanged(bool /*state*/) {}
    // An embedded button was clicked: its control id, or kFirstTool + the tool's index.
    virtual void OnButtonClicked(int /*code*/) {}

protected:
    ~CPropGridDlgListener() = default;
};
