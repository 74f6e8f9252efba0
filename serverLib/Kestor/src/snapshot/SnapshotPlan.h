#pragma once
// Where and under which names a snapshot-buffer capture puts its files: the centre frequency
// of each snapshot, the snapshot, description and archive file names.

#include <Kestor/KestorParams.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace kestor {

// The frequencies cycle start, start + step, ... up to stop and begin again at start; a step
// of 0 repeats the start. Needs start <= stop (the caller refuses a capture without).
std::uint32_t snapshotFrequencyKHz(const SnapshotBufferParams& params, std::uint32_t index);

// "buffer_<kHz>_<sequence>.sbc"; the sequence counts from 1 over the whole capture.
std::string snapshotFileName(std::uint32_t centreKHz, int sequence);

inline constexpr char REQUEST_CONTENTS_NAME[] = "RequestContents.txt";

// "SensorBuffers_yyyy_MM_dd__hh_mm_ss.zip" in local time, the hour on the 12-hour clock and no
// AM/PM marker; attempt 2, 3, ... adds "_2", "_3", ... before ".zip" for a name in use.
std::string archiveFileName(std::time_t when, int attempt);

}  // namespace kestor
