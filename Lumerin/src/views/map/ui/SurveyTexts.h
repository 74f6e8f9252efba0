#pragma once
// The survey's texts: the unit, the scale line's label and the notices the view shows.

#include "map/LocationSurvey.h"

#include <QString>

namespace surveytexts {

// String 833 (metres) or 834 (feet).
QString UnitText(bool feet);
// The distance with two significant decimals, a blank and the unit.
QString ScaleText(float distance, bool feet);
// 382, 858, or 857 with the position's coordinates (two significant decimals) and the unit; a
// reading refused for want of a device tells how one is chosen in the session (or why none can
// be), and one refused in play-back of a recording says that only a live sensor takes readings.
QString NoticeText(const SurveyNotice& notice, bool feet, MapSession session = MapSession::ChoosesDevices);
int NoticeStringId(const SurveyNotice& notice, MapSession session = MapSession::ChoosesDevices);
// While no device is chosen, the panel's device read-out: how one is chosen, or why none can be.
int NoDeviceStringId(MapSession session);

}  // namespace surveytexts
