#pragma once
// The sensor information text: identity, versions, uptime, clients, platform data, radio
// bands with the standard bands they cover, monitored channels and classifiers, with labels
// from the language library. CRLF and TAB are part of the text.
//
// Built, read and released on the caller's thread; building queries the protocol session
// synchronously.

#include <Kestor/Kestor.h>
#include <Sarn/Sarn.h>

#include <string>

namespace kestor {

class SensorInfo final : public AboutSensorInfo {
public:
    // Both borrowed; the session answers the Wi-Fi, channel and classifier queries.
    SensorInfo(Sarn* sarn, Kestor* session) : sarn_(sarn), session_(session) {}
    SensorInfo(const SensorInfo&) = delete;
    SensorInfo& operator=(const SensorInfo&) = delete;

    void buildText() override;
    unsigned getText(char16_t* buffer, unsigned units) override;
    void release() override;

    const std::u16string& text() const { return text_; }

private:
    void appendStatus(const ::SensorStatus& status);
    void appendWifiCard();
    void appendClients();
    void appendPlatform(const ::SensorStatus& status);
    void appendRadioBands();
    void appendChannels();
    void appendClassifiers();

    Sarn* sarn_;
    Kestor* session_;
    std::u16string text_;
};

}  // namespace kestor
