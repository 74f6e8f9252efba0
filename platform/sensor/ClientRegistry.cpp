/*
 * Keeps the clients in order of arrival and the master as a connection id, not a pointer, so
 * changes to the vector cannot leave it dangling. It takes no lock, so callers on several threads
 * must serialise their calls.
 */
#include "ClientRegistry.h"

#include <algorithm>

namespace brevind {

bool ClientRegistry::join(const ClientInfo& client) {
    clients_.push_back(client);
    if (!master_)
        master_ = client.connectionId;
    return isMaster(client.connectionId);
}

std::optional<std::uint32_t> ClientRegistry::leave(std::uint32_t connectionId) {
    auto it = std::find_if(clients_.begin(), clients_.end(),
                           [&](const ClientInfo& c) { return c.connectionId == connectionId; });
    if (it == clients_.end())
        return std::nullopt;
    clients_.erase(it);
    if (!isMaster(connectionId))
        return std::nullopt;
    master_.reset();
    if (clients_.empty())
        return std::nullopt;
    // The front is the longest-registered client left, even when the role had been handed to a
    // later one by makeMaster. An ordinary client's departure returns nothing, because the master
    // stays.
    master_ = clients_.front().connectionId;
    return master_;
}

bool ClientRegistry::makeMaster(std::uint32_t connectionId) {
    if (!find(connectionId))
        return false;
    master_ = connectionId;
    return true;
}

const ClientInfo* ClientRegistry::master() const { return master_ ? find(*master_) : nullptr; }

const ClientInfo* ClientRegistry::find(std::uint32_t connectionId) const {
    auto it = std::find_if(clients_.begin(), clients_.end(),
                           [&](const ClientInfo& c) { return c.connectionId == connectionId; });
    return it == clients_.end() ? nullptr : &*it;
}

}  // namespace brevind
