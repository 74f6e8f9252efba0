#pragma once
// Every command the client sends, with the helpers that compute their fields.

#include "commands/AqRanges.h"
#include "commands/BandCommands.h"
#include "commands/ClassifierCommands.h"
#include "commands/StreamCommands.h"
#include "commands/SystemCommands.h"
#include "commands/WifiCommands.h"
