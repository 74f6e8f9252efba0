#pragma once
// The graph view's operations on its windows that need no widget: adding a window by command,
// loading and saving view files, saving under a name, duplicating a window's settings and the
// copy check. They run over the view's GraphWindowList and answer the message the view shows
// (0 when none).

#include "viewfile/GraphInstanceLimits.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>

class CGraphSettings;
class GraphWindowList;

namespace graphview {

struct Outcome {
    // What the operation reports: see each operation.
    bool done = false;
    int messageId = 0;
    // Loading: false when the file could not be read or parsed.
    bool readable = true;
    // Loading: the note that names the file and the values replaced by defaults; empty when
    // every value was taken.
    QString note{};
};

// done: the command is a graph kind's (handled, even when refused). A full view and a kind at
// its limit refuse with their message; otherwise the window is appended, laid out, selected
// alone, the control panel shown and the view marked modified.
Outcome AddGraphWindow(GraphWindowList& windows, std::uint32_t command);

// done: a window was made. Appends a window per section the view has room for (the instance
// limits are not checked here), selects the first one made alone, lays the view out; sections
// left over by a full view give the full view's message. Values no panel accepts give the note.
Outcome LoadViewFile(GraphWindowList& windows, const QString& path);

// The parser's reason when the file is there but cannot be parsed (cut, not XML), naming it by
// its file name only; empty when it parses or cannot be opened at all.
QString ViewFileDamage(const QString& path);

// The windows (only the selected ones when asked), in display order; false when the file could not
// be written (a file already there then stays as it was), with the reason in `reason` when given,
// else in a message box.
bool SaveViewFile(const GraphWindowList& windows, const QString& path, bool selectedOnly, QString* reason = nullptr);

// Saves every window as <folder>/<name>.xml and clears the modified flag. The name comes
// already checked as a plain file name by the caller; one that would still leave the folder
// (a "/" or a NUL in it) is refused. False, with the reason when asked, when nothing was written.
bool SaveViewAs(GraphWindowList& windows, const std::filesystem::path& folder, const QString& name,
                QString* reason = nullptr);

// Settings equal to the window's, through the view file's own format in memory; null when the
// window's kind makes no settings.
std::unique_ptr<CGraphSettings> DuplicateWindow(const GraphWindowList& windows, int index);

// Whether the window may be copied into this view.
GraphInstanceLimits::CopyCheck CanCopyWindow(const GraphWindowList& windows, int index);

}  // namespace graphview
