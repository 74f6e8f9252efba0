/*
 * Chooses and fills in the survey's texts from a notice, a distance, the unit flag and the kind of
 * session. NoDeviceStringId and NoticeStringId map their cases to string ids; NoticeText looks the
 * id up, except for a position outside the plan, whose string needs arguments. Nothing here
 * converts units: `feet` picks the unit's name, so distances and coordinates must already be in
 * that unit.
 */
#include "map/ui/SurveyTexts.h"

#include "map/MapStringIds.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"

namespace surveytexts {

namespace {

constexpr int kDecimals = 2;

}  // namespace

QString UnitText(bool feet)
{
    return StringTable::Instance().Text(feet ? maptext::kFeet : maptext::kMetres);
}

QString ScaleText(float distance, bool feet)
{
    return UIUtilities::FormatSignificant(distance, kDecimals) + QLatin1Char(' ') + UnitText(feet);
}

int NoDeviceStringId(MapSession session)
{
    switch (session) {
    case MapSession::ChoosesDevices:
        return maptext::kChooseDevice;
    case MapSession::RemoteSensor:
        return maptext::kNoDeviceOnRemoteSensor;
    case MapSession::InstantReplay:
    case MapSession::NotLive:
        return maptext::kNoDeviceWithoutLiveSensor;
    }
    // Reached by a session value that the switch does not name.
    return maptext::kChooseDevice;
}

int NoticeStringId(const SurveyNotice& notice, MapSession session)
{
    switch (notice.kind) {
    case SurveyNotice::Kind::ReadingFailed:
        // NotLive alone counts as play-back here; a failed reading under InstantReplay gives
        // kReadingFailed, although NoDeviceStringId treats the two sessions alike.
        return session == MapSession::NotLive ? maptext::kNoReadingsInPlayback : maptext::kReadingFailed;
    case SurveyNotice::Kind::NoDevice:
        return NoDeviceStringId(session);
    case SurveyNotice::Kind::NotLocatable:
        return maptext::kNotLocatable;
    case SurveyNotice::Kind::OutsidePlan:
        return maptext::kOutsidePlan;
    }
    return maptext::kReadingFailed;
}

QString NoticeText(const SurveyNotice& notice, bool feet, MapSession session)
{
    if (notice.kind != SurveyNotice::Kind::OutsidePlan)
        return StringTable::Instance().Text(NoticeStringId(notice, session));
    return StringTable::Instance().Format(maptext::kOutsidePlan,
                                          UIUtilities::FormatSignificant(notice.plan.x(), kDecimals),
                                          UIUtilities::FormatSignificant(notice.plan.y(), kDecimals), UnitText(feet));
}

}  // namespace surveytexts
