#pragma once
// Shared pieces of the recording page tests: recordings written by the reader's fixture
// builder into a folder of the test's own, the English patterns of the real language
// library, and child programs run with their own environment.

#include "RecordingBuilder.h"

#include "info/InfoFormats.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace qrdtest {

// A 1.18 recording as a sensor session writes it, starting at start and lasting duration.
recordingfixture::RecordingLayout recordingSpec(unsigned major, unsigned minor, std::uint32_t start,
                                              std::uint32_t duration);

class RecordingFolder {
public:
    RecordingFolder();
    ~RecordingFolder();
    RecordingFolder(const RecordingFolder&) = delete;
    RecordingFolder& operator=(const RecordingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes the recording built from layout as name and returns its path.
    std::string write(const std::string& name, const recordingfixture::RecordingLayout& layout) const;
    std::string writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

// The patterns of the English language library beside the test program.
const qrd::CaptureFormats& englishFormats();

// What coreutils date prints for a time in a POSIX zone, in the C locale.
std::string dateText(const std::string& tz, std::int64_t utcSeconds, const std::string& format);

// A child program's run (common/ProgramRun.h) in the texts these tests compare.
struct ProgramResult {
    int exitCode = -1;
    QString out;
    QString err;
};
// environment: changes to the test's own, "NAME=value".
ProgramResult runProgram(const QString& program, const QStringList& arguments,
                         const std::vector<std::string>& environment = {});

}  // namespace qrdtest
