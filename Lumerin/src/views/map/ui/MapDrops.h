#pragma once
// Files dropped on the map view: a picture becomes the plan, a recording goes on to the main
// window (which plays it back), anything else is refused with message 829.

#include <QString>

namespace mapdrops {

// The name ends in "." and the recording extension (string 258), in any case.
bool IsRecording(const QString& path);

}  // namespace mapdrops
