/*
 * Tells a recording by the ending of its name alone; the file is not opened.
 */
#include "map/ui/MapDrops.h"

#include "map/MapStringIds.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"

namespace mapdrops {

bool IsRecording(const QString& path)
{
    const QString suffix = QLatin1Char('.') + StringTable::Instance().Text(maptext::kRecordingExtension);
    return UIUtilities::EndsWithNoCase(path, suffix);
}

}  // namespace mapdrops
