#pragma once
// What the event requests ask of their session, kept small so that the requests can be run
// on hand-made messages without a sensor.

#include <cstdint>

class Channel;
class KestorImpl;

namespace kestor {

// The interferer request's view: read on the delivery thread.
class InterfererSessionLinks {
public:
    virtual ~InterfererSessionLinks() = default;
    virtual int sessionStatus() = 0;
    // The category id of the classifier with that template id, -1 for none.
    virtual int categoryOfTemplate(int templateId) = 0;
    // The key instance numbers are counted under: the classifier's type to show, or the
    // template id itself when the session knows no such classifier.
    virtual std::uint32_t instanceKeyOfTemplate(int templateId) = 0;
};

// The 802.11 request's view: read on the delivery thread and while reclassifying.
class WifiSessionLinks {
public:
    virtual ~WifiSessionLinks() = default;
    virtual int networkCategory(std::uint64_t networkId) = 0;
    // The channel the console defined with that id, or null.
    virtual const Channel* findChannel(int channelId) = 0;
};

// Both views on a live or play-back session.
class SessionEventLinks final : public InterfererSessionLinks, public WifiSessionLinks {
public:
    explicit SessionEventLinks(KestorImpl& session) : session_(session) {}

    int sessionStatus() override;
    int categoryOfTemplate(int templateId) override;
    std::uint32_t instanceKeyOfTemplate(int templateId) override;
    int networkCategory(std::uint64_t networkId) override;
    const Channel* findChannel(int channelId) override;

private:
    KestorImpl& session_;
};

}  // namespace kestor
