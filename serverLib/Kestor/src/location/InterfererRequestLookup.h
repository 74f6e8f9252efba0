#pragma once
// The location engine's device lookup over the session's interferer request.

#include "events/InterfererRequestImpl.h"
#include "location/LocSys.h"

namespace kestor {

class InterfererRequestLookup final : public InterfererLookup {
public:
    explicit InterfererRequestLookup(InterfererRequestImpl* request) : request_(request) {}
    bool findCurrent(Interferer* out, const Interferer& key) override {
        return request_ != nullptr && request_->findInterferer(out, key);
    }
    // Waits at most 5000 ms for the request's lock.
    bool findByInstanceId(Interferer* out, std::int64_t instanceId) override {
        return request_ != nullptr && request_->getInterferer(out, instanceId);
    }

private:
    InterfererRequestImpl* request_;
};

}  // namespace kestor
