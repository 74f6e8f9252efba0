/*
 * Builds the menu of one device by copying a fixed list and then removing, disabling or ticking
 * entries to suit the device and the session. CategoryOf goes the other way, from a chosen
 * category command to the category it stands for.
 */
#include "pane/DeviceMenu.h"

#include <algorithm>

namespace devicemenu {

namespace {

// Menu 155 as the language library lays it out.
const std::vector<Entry>& Template()
{
    // Build depends on this order: it erases the first separator by its index.
    static const std::vector<Entry> entries = {
        {kFindDevice}, {kClassifierSummary}, {kSeparator}, {kKnownCategory}, {kInNetworkCategory},
        {kUnknownCategory}, {kSeparator}, {kExportData},
    };
    return entries;
}

void RemoveCommand(std::vector<Entry>& entries, int command)
{
    // Takes out every entry with the command, so calling it with kSeparator would remove both
    // separators.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [command](const Entry& e) { return e.command == command; }),
                  entries.end());
}

Entry* FindCommand(std::vector<Entry>& entries, int command)
{
    // The pointer leads into the vector and must not be kept across an erase.
    const auto found = std::find_if(entries.begin(), entries.end(), [command](const Entry& e) { return e.command == command; });
    return found != entries.end() ? &*found : nullptr;
}

}  // namespace

std::vector<Entry> Build(const Input& input)
{
    std::vector<Entry> entries = Template();
    // Remembers that the entries have moved up by one: the first separator is at index 2, or at
    // index 1 once the find command is gone.
    bool findRemoved = false;
    if (!input.finderAvailable) {
        RemoveCommand(entries, kFindDevice);
        findRemoved = true;
    }
    // For a remote sensor, a slave session or play-back the find command keeps the enabled state
    // of the template, whatever the device's own state.
    if (!input.remoteSensor && !input.slaveSession && !input.playback) {
        if (Entry* find = FindCommand(entries, kFindDevice))
            find->enabled = input.active && input.canFind;
    }
    const bool network = input.kind == DeviceKind::Bss && input.category != kAdHocCategory;
    if (network) {
        // A category other than the two named here, 0 included, ticks the unknown entry, so
        // exactly one of the three is ticked.
        const int checked = input.category == kKnownApCategory        ? kKnownCategory
                            : input.category == kInNetworkApCategory ? kInNetworkCategory
                                                                     : kUnknownCategory;
        for (const int command : {kKnownCategory, kInNetworkCategory, kUnknownCategory}) {
            Entry* entry = FindCommand(entries, command);
            // The pointer needs no null check, since at most the find command has been removed by
            // now.
            entry->checked = command == checked;
            entry->enabled = !input.playback;
        }
        return entries;
    }
    // The separator before the categories, then the categories.
    entries.erase(entries.begin() + (findRemoved ? 1 : 2));
    // What remains is the find command if available, the classifier summary, one separator and the
    // export.
    for (const int command : {kInNetworkCategory, kKnownCategory, kUnknownCategory})
        RemoveCommand(entries, command);
    return entries;
}

int CategoryOf(int command)
{
    switch (command) {
    case kKnownCategory:
        return kKnownApCategory;
    case kInNetworkCategory:
        return kInNetworkApCategory;
    case kUnknownCategory:
        return kUnknownApCategory;
    default:
        return 0;
    }
}

}  // namespace devicemenu
