#pragma once
// What the recording page shows for one file, without widgets: the reader's status and the
// texts of the page's ten value controls.

#include "info/InfoFormats.h"
#include "info/ReadProblem.h"

#include <array>
#include <string>

namespace qrd {

struct RecordingInfo {
    int status = 0;  // the reader's parseHeader result
    ReadProblem problem = ReadProblem::None;
    std::string fileName;
    std::string start;
    std::string end;
    std::string duration;
    std::string size;
    std::string zone;
    std::string formatVersion;
    std::string programVersion;
    std::string sensor;
    std::string bands;  // one line per band, each ended by "\r\n"
};

// The page's value controls by id, in the order the page lists them.
struct ValueControl {
    int id;
    std::string RecordingInfo::*text;
};
inline constexpr std::array<ValueControl, 10> kValueControls{{
    {1225, &RecordingInfo::fileName},
    {1221, &RecordingInfo::start},
    {1222, &RecordingInfo::end},
    {1223, &RecordingInfo::duration},
    {1228, &RecordingInfo::zone},
    {1224, &RecordingInfo::size},
    {1226, &RecordingInfo::formatVersion},
    {1227, &RecordingInfo::programVersion},
    {1057, &RecordingInfo::sensor},
    {1199, &RecordingInfo::bands},
}};

// Reads the header of the recording at path (UTF-8, taken whole) and fills the texts: the file
// name always; the versions also for a recording of a newer format; everything when the
// header reads.
RecordingInfo readRecordingInfo(const std::string& path, const CaptureFormats& formats);

}  // namespace qrd
