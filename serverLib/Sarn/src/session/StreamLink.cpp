/*
 * Gives each link a distinct serial from one atomic counter starting at 1, even across threads.
 */
#include "session/StreamLink.h"

#include <atomic>

namespace sarn::detail {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

StreamLink::StreamLink(sarn::RequestType k, std::uint32_t i, SarnBaseRequest* target)
    : kind(k), id(i), notifyTarget(target), serial(nextSerial.fetch_add(1)) {}

StreamLink::~StreamLink() = default;

}  // namespace sarn::detail
