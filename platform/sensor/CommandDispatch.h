#pragma once
// Finds the handler of a command, checks its length and the protocol version it needs, and
// answers unknown and short commands with their statuses.

#include "Message.h"

namespace brevind {

class Connection;
class Sensor;

void dispatchCommand(Connection& connection, Sensor& sensor, const MessageView& command);

}  // namespace brevind
