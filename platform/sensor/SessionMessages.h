#pragma once
// Messages the sensor sends on its own: who is master, the master's bands and templates for
// a new slave, system faults and kicks, and the notice that streams were closed.

#include "Bands.h"
#include "ClientRegistry.h"
#include "Message.h"

#include <cstdint>
#include <vector>

namespace brevind {

// Address and port of the master; flag bit 0 tells the receiver that it is the master.
Message masterIdMessage(const ClientInfo& master, bool receiverIsMaster);
Message bandListMessage(const std::vector<MonitoredBand>& bands);
Message templateListMessage(const std::vector<std::uint32_t>& templateIds);
Message systemFaultMessage(std::uint16_t status);
// A kick: status "Kicked Off" with the kicker's address and name.
Message kickMessage(std::uint32_t kickerAddress, const ClientName& kickerName);
// The CloseStream response listing every id a close ended; also sent unsolicited.
Message closedStreamsMessage(std::uint16_t status, const std::vector<std::uint32_t>& ids);

// The name the stand-in signs its own kicks with.
ClientName standInName();

}  // namespace brevind
