#pragma once
// The kind of session the map works in now, from the sensor state machine and the sensor chosen
// (live while there is no state machine yet).

#include "map/LocationSurvey.h"

MapSession CurrentMapSession();
