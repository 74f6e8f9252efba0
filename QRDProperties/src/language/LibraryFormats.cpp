/*
 * Fetches each pattern by its fixed string id from the loaded library; an id the library lacks
 * leaves that pattern empty, because text() returns an empty string for it.
 */
#include "language/LibraryFormats.h"

namespace qrd {

CaptureFormats formatsFrom(const LanguageLibrary& library) {
    CaptureFormats formats;
    formats.time = library.text(523);
    formats.spanDays = library.text(529);
    formats.spanHours = library.text(553);
    formats.spanMinutes = library.text(554);
    formats.spanSeconds = library.text(555);
    formats.sizeKB = library.text(556);
    formats.sizeMB = library.text(557);
    formats.sizeGB = library.text(558);
    formats.noVersion = library.text(623);
    formats.bandKHz = library.text(2041);
    formats.bandMHz = library.text(2042);
    formats.bandGHz = library.text(2043);
    return formats;
}

}  // namespace qrd
