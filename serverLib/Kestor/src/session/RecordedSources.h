#pragma once
// The streams a recording records and the pre-record buffer buffers, in the order both hand
// them over: each hardware FFT request (ascending key), the interferer request, the Wi-Fi
// request, the device statistics cache, the channel summary cache, then for each band
// (ascending id) its duty-cycle request and its aggregates. What does not exist is skipped.

#include <vector>

class KestorImpl;

namespace kestor {

class ServerStream;

std::vector<ServerStream*> recordedSources(const KestorImpl& session);

}  // namespace kestor
