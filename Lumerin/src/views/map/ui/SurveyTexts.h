#pragma once
// The survey's texts: the unit, the scale line's label and the notices the view shows.

#include "map/LocationSurvey.h"

#include <QString>

namespace surveytexts {

// String 833 (metres) or 834 (feet).
QString UnitText(bool feet);
// The distance with two significant decimals, a blank and the unit.
QString ScaleText(float distance, bool feet);
// 382, 858, or 857 with the position's coordinates (two significant decimals) and the unit.
QString NoticeText(const SurveyNotice& notice, bool feet);
int NoticeStringId(const SurveyNotice& notice);

}  // namespace surveytexts
