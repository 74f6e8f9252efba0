#pragma once
// What a graph window asks of the view that holds it: the mouse protocol's selection and drag
// steps, the title-bar actions on the selection, and the view's look. The graph view implements
// it and hands itself to each window it makes (CGraphWnd::SetViewPort); it outlives its windows.
// Every call comes on the GUI thread. Points are screen points unless named otherwise.

#include <QPoint>

#include <cstdint>

class CGraphWnd;

class GraphViewPort {
public:
    virtual ~GraphViewPort() = default;

    // --- Selection
    // Not selected: selects it (exclusive: alone). Selected: exclusive makes it the only one
    // selected, otherwise it is unselected (a toggle).
    virtual void Select(CGraphWnd* window, bool exclusive) = 0;
    virtual int SelectedCount() const = 0;
    virtual bool IsZoomed() const = 0;

    // --- Title-bar actions, on the selected windows
    // May delete the calling window: it is the window's last step.
    virtual void CloseSelected() = 0;
    virtual void PauseSelected() = 0;
    virtual void ResumeSelected() = 0;
    virtual void ToggleZoom() = 0;

    // --- Mouse
    // The view's own context menu, at the cursor.
    virtual void ShowViewContextMenu(const QPoint& screen) = 0;
    // Decides, without a message, whether the window about to be dragged may be copied.
    virtual void DecideCopyAllowed() = 0;
    // Starts dragging the first selected window.
    virtual void BeginDrag() = 0;
    // The cursor moved during a drag; the point is in the view's client coordinates.
    virtual void DragMove(const QPoint& client) = 0;
    // Maps a screen point into the view's client coordinates.
    virtual QPoint MapToClient(const QPoint& screen) const = 0;
    // Drops the dragged window where the drag shows it: a copy or a move. Ends the drag.
    virtual void Drop(bool copy) = 0;
    // After a right-button drag: the copy-or-move menu at the cursor. Ends the drag.
    virtual void ShowDropMenu(const QPoint& screen) = 0;
    // Ends a drag without a drop (Esc).
    virtual void EndDrag() = 0;
    // Ctrl went down or up during a drag: the copy cursor follows.
    virtual void UpdateDragCursor() = 0;
    // The dragged window's content changed: the drag image is taken again.
    virtual void RefreshDragImage() = 0;

    // --- Saving
    // The view asks to be saved when it closes (true), or no longer (false).
    virtual void SetModified(bool modified) = 0;

    // --- Look
    // The colour around the windows, which a window's rounded corners show: 0xAARRGGBB.
    virtual std::uint32_t BackgroundColour() const = 0;
};
