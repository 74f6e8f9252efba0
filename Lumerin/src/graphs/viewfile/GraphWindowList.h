#pragma once
// What the view operations on graph windows (adding, loading, saving, copying) ask of the view
// that holds the windows. The graph view implements it over its windows; tests implement it
// over plain settings.

#include <cstdint>
#include <memory>
#include <vector>

class CGraphSettings;
struct GraphTypeEntry;

class GraphWindowList {
public:
    virtual ~GraphWindowList() = default;

    // The windows in display order.
    virtual int GetWindowCount() const = 0;
    virtual const CGraphSettings& GetWindowSettings(int index) const = 0;
    virtual bool IsWindowSelected(int index) const = 0;
    // The commands of the window's class and of its bases, its own first.
    virtual std::vector<std::uint32_t> GetKindChain(int index) const = 0;

    // Makes a window of the kind with the settings (null: the kind's defaults) and appends it;
    // false when no window could be made.
    virtual bool AppendWindow(const GraphTypeEntry& kind, std::unique_ptr<CGraphSettings> settings) = 0;
    virtual void SelectExclusively(int index) = 0;
    // Gives the window its unselected frame colours.
    virtual void ShowUnselected(int index) = 0;
    virtual void LayoutWindows() = 0;
    virtual void ShowControlPanel() = 0;
    virtual void SetModified(bool modified) = 0;
};
