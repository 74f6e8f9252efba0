/*
 * Answers the event requests' questions from the session's classifier tables, network categories
 * and channel registry. It keeps no state of its own, so each answer reflects the session at the
 * time of the call.
 */
#include "events/EventSessionLinks.h"

#include "bands/ChannelRegistry.h"
#include "session/KestorImpl.h"

namespace kestor {

int SessionEventLinks::sessionStatus() { return session_.getStatus(); }

int SessionEventLinks::categoryOfTemplate(int templateId) {
    const auto& categories = session_.classifierCategories();
    const auto found = categories.find(static_cast<std::uint32_t>(templateId));
    // An entry may exist with a null category, and that counts as no category too, so
    // found->second is only followed after this check.
    if (found == categories.end() || found->second == nullptr)
        return -1;
    return static_cast<int>(found->second->id);
}

std::uint32_t SessionEventLinks::instanceKeyOfTemplate(int templateId) {
    const kestor::Classifier* classifier = session_.getClassifier(templateId);
    return classifier != nullptr ? classifier->typeToShow : static_cast<std::uint32_t>(templateId);
}

int SessionEventLinks::networkCategory(std::uint64_t networkId) { return session_.getNetworkCategory(networkId); }

const Channel* SessionEventLinks::findChannel(int channelId) { return session_.channelRegistry().find(channelId); }

}  // namespace kestor
