/*
 * Prepares what the tests need: recording layouts, a temporary folder of files, the English
 * patterns and child programs. A test shapes a layout with recordingSpec and gives it to
 * RecordingFolder::write, which builds the bytes and passes them to writeBytes; the returned path
 * then goes to the reader or to a child program. The files last as long as their RecordingFolder.
 * dateText sets TZ for its child alone, so the test process keeps its own zone.
 */
#include "QrdTestSupport.h"

#include "language/LanguageLibrary.h"
#include "language/LibraryFormats.h"

#include "common/ProgramRun.h"

#include <atomic>
#include <memory>
#include <unistd.h>

namespace qrdtest {

namespace fs = std::filesystem;

recordingfixture::RecordingLayout recordingSpec(unsigned major, unsigned minor, std::uint32_t start,
                                              std::uint32_t duration) {
    auto layout = recordingfixture::sampleLayout(major, minor);
    layout.sessionStart = start;
    layout.recordStart = start;
    layout.stop = start + duration;
    // Messages get a time one second after the start, so a duration of at least 1 keeps them
    // inside the recording.
    for (auto& section : layout.sections)
        for (auto& message : section.messages)
            message.time = start + 1;
    return layout;
}

RecordingFolder::RecordingFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running side by side, the counter the folders within
    // one of them.
    path_ = fs::temp_directory_path() /
            ("qrd-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder behind.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

RecordingFolder::~RecordingFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string RecordingFolder::write(const std::string& name, const recordingfixture::RecordingLayout& layout) const {
    return writeBytes(name, recordingfixture::buildRecording(layout).bytes);
}

std::string RecordingFolder::writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const fs::path file = path_ / name;
    recordingfixture::writeFile(file, bytes);
    return file.string();
}

const qrd::CaptureFormats& englishFormats() {
    // Loaded once, on first use; if loading throws, the next call tries again.
    static const qrd::CaptureFormats formats = [] {
        const auto library = qrd::LanguageLibrary::load(fs::path(LANGUAGE_LIBRARY_PATH).parent_path());
        if (!library)
            throw std::runtime_error("no language library beside " LANGUAGE_LIBRARY_PATH);
        return qrd::formatsFrom(*library);
    }();
    return formats;
}

std::string dateText(const std::string& tz, std::int64_t utcSeconds, const std::string& format) {
    const auto result = runProgram(QStringLiteral("date"),
                                   {QStringLiteral("-d"), QStringLiteral("@%1").arg(utcSeconds),
                                    QString::fromStdString("+" + format)},
                                   {"TZ=" + tz, "LC_ALL=C"});
    return result.out.trimmed().toStdString();
}

ProgramResult runProgram(const QString& program, const QStringList& arguments, const std::vector<std::string>& environment) {
    std::vector<std::string> line{program.toStdString()};
    for (const QString& argument : arguments)
        line.push_back(argument.toStdString());
    const testcommon::ProgramRun run = testcommon::RunProgram(line, {.environment = environment});
    return {run.status, QString::fromStdString(run.output), QString::fromStdString(run.errors)};
}

}  // namespace qrdtest
