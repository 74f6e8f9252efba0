#pragma once
// Callbacks that forward a source's "data available" to a member function of their target:
// the interferer buffer's with its first word, the 802.11 request's with both words.
#include <Kestor/KestorCallbacks.h>

#include <cstdint>

namespace kestor {

template <typename Target>
class ChannelSummaryLocalNotification : public NotificationCallback {
public:
    using Member = void (Target::*)(std::uintptr_t);
    ChannelSummaryLocalNotification(Target* target, Member member) : target_(target), member_(member) {}
    void notify() override { (target_->*member_)(word1); }

private:
    Target* target_;
    Member member_;
};

template <typename Target>
class ChannelSummaryWifiNotification : public NotificationCallback {
public:
    using Member = void (Target::*)(std::uintptr_t, std::uintptr_t);
    ChannelSummaryWifiNotification(Target* target, Member member) : target_(target), member_(member) {}
    void notify() override { (target_->*member_)(word1, word2); }

private:
    Target* target_;
    Member member_;
};

}  // namespace kestor
