#pragma once
// How the session keeps an open band or stream: id, kind, state and the request to notify.

#include <Sarn/SarnRequests.h>

#include <cstdint>

namespace sarn::detail {

enum class LinkState { Opening = 0, Open = 1, Closing = 2, Closed = 3 };

class StreamLink {
public:
    StreamLink(sarn::RequestType kind, std::uint32_t id, SarnBaseRequest* notifyTarget);
    virtual ~StreamLink();
    StreamLink(const StreamLink&) = delete;
    StreamLink& operator=(const StreamLink&) = delete;

    sarn::RequestType kind;
    std::uint32_t id;
    LinkState state = LinkState::Opening;
    SarnBaseRequest* notifyTarget;  // the request told about this link's events
    const std::uint64_t serial;     // never reused, unlike the object's address
    bool linked = false;            // in the session's list
};

}  // namespace sarn::detail
