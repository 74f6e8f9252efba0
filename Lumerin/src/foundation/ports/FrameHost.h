#pragma once
// What a view frame and its view ask of the main window: the control-panel pane follows the
// active view and shows a view's message, and the window forgets a frame that goes away; what the
// windows inside the views ask of it: another view brought forward, the play-back controls
// brought up to date. The main window implements this; frames and windows find it as their
// top-level window.

#include <cstdint>
#include <memory>

class CBaseFrame;

class FrameHost {
public:
    // Stores the control-panel pane's current state for the view being left.
    virtual void SaveControlPanelState(std::uint32_t viewCommand) = 0;
    // Applies the stored pane state for the view being entered.
    virtual void RestoreControlPanelState(std::uint32_t viewCommand) = 0;
    // Forgets the frame kept for the view command (it is being destroyed).
    virtual void ClearView(std::uint32_t viewCommand) = 0;
    // Puts the string in the control-panel pane's message bar, in place of a panel (a view
    // with no single window selected).
    virtual void ShowMessage(int stringId) = 0;
    // Shows or hides the control-panel pane.
    virtual void ShowControlPanel(bool show) = 0;
    // Activates the open frame of the view command, or opens one. Null for a command outside
    // the views or when none could be made.
    virtual CBaseFrame* ActivateView(std::uint32_t viewCommand) = 0;
    // Shows the play-back position and controls anew, after a jump made outside them.
    virtual void UpdatePlaybackControls() = 0;

    // Expires when this host's destructor runs, so a frame destroyed later (the main window's
    // widget base deletes its children after the host part is gone) calls nothing. A main
    // window lists FrameHost after its QWidget base, or deletes its frames in its own
    // destructor.
    std::weak_ptr<FrameHost* const> Lifetime() const { return m_self; }

    FrameHost(const FrameHost&) = delete;
    FrameHost& operator=(const FrameHost&) = delete;

protected:
    FrameHost() : m_self(std::make_shared<FrameHost* const>(this)) {}
    virtual ~FrameHost() = default;

private:
    std::shared_ptr<FrameHost* const> m_self;
};
