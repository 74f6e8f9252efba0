/*
 * Turns the dialog's values into the session's parameter record and settles a capture once it has
 * ended. FinishCapture takes the archive's name from the session, lets BoxForOutcome choose a box
 * and AskOutcome show it, then stops the session with the decision to keep or discard. Last it
 * checks that an archive meant to be kept is really on disk.
 */
#include "snapshot/SnapshotCapture.h"

#include "format/ValueText.h"
#include "support/StringTable.h"

#include <Kestor/Kestor.h>

#include "ui/SaveFailureBox.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cstring>

namespace snapshot {

namespace {

// Hz to kHz, truncated into the record's 32 bits.
std::uint32_t ToKHz(double hertz)
{
    // 2,412,500,000 Hz becomes 2412500, and 1999 Hz becomes 1.
    return static_cast<std::uint32_t>(format::TruncateToInt64(hertz / 1000.0));
}

// The archive the session stored the snapshots in; empty when it names none.
QString ArchivePath(Kestor& session)
{
    std::array<char16_t, 4096> path{};
    const int length = session.cpySnapshotArchive(path.data(), static_cast<int>(path.size()));
    // The returned length limits the conversion, so it does not rely on a terminator.
    return length > 0 ? QString::fromUtf16(path.data(), length) : QString();
}

QString ErrorText(int code)
{
    return code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : QString();
}

// The box of the outcome; the one of a stored capture names the archive and its folder, the
// one of a file error the folder and the reason.
ShellPrompts::Answer AskOutcome(const OutcomeBox& box, int code, const QString& archive, const QString& folder)
{
    // Without a folder or an archive name there is nothing to fill in, and box 801 falls through
    // to its plain string. The archive's own folder takes precedence over the caller's, and code
    // 0, which has no system text, shows a question mark as the reason.
    if (box.stringId == 801 && (!folder.isEmpty() || !archive.isEmpty())) {
        ShellPrompts::Request request;
        request.stringId = box.stringId;
        const QString where = !archive.isEmpty() ? QFileInfo(archive).absolutePath() : folder;
        request.text = StringTable::Instance().Format(kFileErrorInFolderText, QDir::toNativeSeparators(where),
                                                      code != 0 ? ErrorText(code) : QStringLiteral("?"));
        request.buttons = box.buttons;
        request.icon = box.icon;
        return ShellPrompts::Installed().Ask(request);
    }
    if (box.stringId != kStoredText || archive.isEmpty())
        return ShellPrompts::AskString(box.stringId, box.buttons, box.icon);
    const QFileInfo file(archive);
    ShellPrompts::Request request;
    request.stringId = kStoredInArchiveText;
    request.text = StringTable::Instance().Format(kStoredInArchiveText, file.fileName(), file.absolutePath());
    request.buttons = box.buttons;
    request.icon = box.icon;
    return ShellPrompts::Installed().Ask(request);
}

}  // namespace

SnapshotBufferParams MakeSnapshotParams(const CaptureFields& fields, const std::u16string& folder)
{
    // Frequencies change to kHz here while sweep time and trigger delay stay in microseconds; a
    // sweep of 5000.7 is sent as 5000.
    SnapshotBufferParams params;
    params.triggerMode = static_cast<std::uint32_t>(fields.triggerMode);
    params.snapshotCount = static_cast<std::uint32_t>(fields.count);
    params.sweepUsecs = static_cast<std::uint64_t>(format::TruncateToInt64(fields.sweepUsecs));
    params.referenceAmplitude = format::TruncateToInt32(fields.referenceAmplitude);
    params.startCenterKHz = ToKHz(fields.startHz);
    params.stopCenterKHz = ToKHz(fields.stopHz);
    params.stepKHz = ToKHz(fields.stepHz);
    params.requestWord = 0;
    params.triggerValue = static_cast<float>(fields.triggerValue);
    params.triggerDelayUsecs = format::TruncateToInt32(fields.triggerDelayUsecs);
    params.folder = folder.c_str();
    params.unused = 0;
    return params;
}

OutcomeBox BoxForOutcome(int state, int code)
{
    using Buttons = ShellPrompts::Buttons;
    using Icon = ShellPrompts::Icon;
    switch (state) {
    case outcome::kStored:
        return {kStoredText, Buttons::Ok, Icon::None, false};
    case outcome::kCancelled:
        return {712, Buttons::YesNo, Icon::None, true};
    case outcome::kStreamFailed:
        return {711, Buttons::YesNo, Icon::None, true};
    case outcome::kStreamOrFileError:
        // One state leads to two boxes: code 14 only informs, so the archive is kept, while other
        // codes, 0 included, ask the user.
        if (code == kErrorCodeWithOwnBox)
            return {713, Buttons::Ok, Icon::None, false};
        return {801, Buttons::YesNo, Icon::Error, true};
    case outcome::kFolderNotMade:
        return {802, Buttons::Ok, Icon::Error, false};
    default:
        // String id 0 makes FinishCapture skip the box and keep the archive; kRunning and unknown
        // states end here.
        return {};
    }
}

void FinishCapture(int state, int code, Kestor* session, const QString& folder)
{
    if (state == outcome::kSensorIdle)
        return;
    // Named before the stop, which ends what the session knows of the capture.
    const QString archive = session != nullptr ? ArchivePath(*session) : QString();
    bool keep = true;
    const OutcomeBox box = BoxForOutcome(state, code);
    if (box.stringId != 0) {
        const ShellPrompts::Answer answer = AskOutcome(box, code, archive, folder);
        // In a box that asks, an answer other than Yes discards the archive; the remaining boxes
        // keep it.
        keep = !box.asksUser || answer == ShellPrompts::Answer::Yes;
    }
    if (session == nullptr)
        return;
    // The argument says whether to discard, hence the negation.
    session->stopSnapshotBuffers(!keep);
    // The archive takes its name only whole: a keep that found no room leaves nothing there.
    const bool failedCapture = state != outcome::kStored && state != outcome::kFolderNotMade;
    // Looked up only after the stop, because before it a missing file says nothing about whether
    // the keep worked.
    if (keep && failedCapture && !archive.isEmpty() && !QFileInfo::exists(archive)) {
        SaveFailure failure;
        failure.what = StringTable::Instance().Text(kArchiveWhatText);
        failure.path = QDir::toNativeSeparators(archive);
        failure.reason = ErrorText(code);
        savefailure::Show(failure);
    }
}

}  // namespace snapshot
