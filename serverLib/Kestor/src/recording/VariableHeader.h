#pragma once
// The header after the fixed part: time zone, clients, the master's bands and channel map,
// the sensor's records, the embedded files and the times, read at the file's version.

#include "recording/RecordingInput.h"

class PlaybackData;

namespace kestor::recording {

class ExtractedFiles;

// Reads from the current position into data, whose version fields are set. The settings and
// configuration files are written through files, or skipped when it is null. False (after
// the input's log line) when an item is refused; data then holds what was read.
bool readVariableHeader(RecordingInput& in, PlaybackData& data, ExtractedFiles* files);
// The same up to the record start time, where a recorder's header ends.
bool readHeaderBeforeStopTime(RecordingInput& in, PlaybackData& data, ExtractedFiles* files);

// Reads the stream count and walks the sections into data's section index without reading
// their bodies; a repeated key replaces the earlier entry.
bool readSectionIndex(RecordingInput& in, PlaybackData& data);

}  // namespace kestor::recording
