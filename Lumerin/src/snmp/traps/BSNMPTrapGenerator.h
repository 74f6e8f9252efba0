#pragma once
// Builds and sends the console's two SNMPv2 traps through a short-lived transport of its own.
// A trap that cannot be sent leaves a trace line and nothing else. GUI thread only.

#include "agent/SnmpDataSource.h"
#include "traps/TrapContext.h"
#include "traps/TrapTracking.h"

#include <cstdint>
#include <string_view>
#include <vector>

class SnmpVarBind;

// The trap manager's side of the generator, so that tests can record what would be sent.
class TrapSender {
public:
    virtual ~TrapSender() = default;
    // target: the settings' text, UTF-8.
    virtual void SendInterfererAlarm(std::string_view target, const interferAlarmTrackingInfo_tag& entry,
                                     const Interferer& record) = 0;
    virtual void SendAlarmCleared(std::string_view target, const interferAlarmTrackingInfo_tag& entry) = 0;
};

class BSNMPTrapGenerator : public TrapSender {
public:
    static constexpr std::uint16_t kTrapPort = 162;
    static constexpr std::uint16_t kFirstLocalPort = 10000;

    // session may be null (no session open). targetPort differs from 162 only in tests.
    BSNMPTrapGenerator(TrapContext& context, SnmpDataSource* session, std::uint16_t targetPort = kTrapPort);

    void SendInterfererAlarm(std::string_view target, const interferAlarmTrackingInfo_tag& entry,
                             const Interferer& record) override;
    void SendAlarmCleared(std::string_view target, const interferAlarmTrackingInfo_tag& entry) override;

private:
    template <typename Build>
    void Send(std::string_view target, Build build);

    TrapContext& m_context;
    SnmpDataSource* m_session;
    std::uint16_t m_targetPort;
};
