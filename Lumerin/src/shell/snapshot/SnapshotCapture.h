#pragma once
// What a snapshot capture hands the session and what the user is told when it has ended:
// the parameter record in kHz and the outcome's box, answer and fate of the archive.

#include "snapshot/SnapshotFields.h"

#include "ui/ShellPrompts.h"

#include <Kestor/KestorParams.h>

#include <string>

class Kestor;

namespace snapshot {

// Outcome states of the status dialog.
namespace outcome {
inline constexpr int kSensorIdle = 0;
inline constexpr int kRunning = 1;
inline constexpr int kStored = 2;
inline constexpr int kCancelled = 3;
inline constexpr int kStreamFailed = 4;
inline constexpr int kStreamOrFileError = 5;
inline constexpr int kFolderNotMade = 6;
}  // namespace outcome

// The box of a stored capture, and its text naming the archive and its folder.
inline constexpr int kStoredText = 690;
inline constexpr int kStoredInArchiveText = 3095;

// Error code of state 5 that gets its own box.
inline constexpr int kErrorCodeWithOwnBox = 14;

// The record; `folder` is borrowed into it and must outlive the session's use of it.
SnapshotBufferParams MakeSnapshotParams(const CaptureFields& fields, const std::u16string& folder);

// The box shown for an outcome (stringId 0: none) and whether the user's answer counts.
struct OutcomeBox {
    int stringId = 0;
    ShellPrompts::Buttons buttons = ShellPrompts::Buttons::Ok;
    ShellPrompts::Icon icon = ShellPrompts::Icon::None;
    bool asksUser = false;
};
OutcomeBox BoxForOutcome(int state, int code);

// The text of a file error's box: the folder and the system's words for the error.
inline constexpr int kFileErrorInFolderText = 3243;
// What a failed keep of the archive names in the save-failure box.
inline constexpr int kArchiveWhatText = 3244;

// After the status dialog has closed: shows the outcome's box through the installed prompts
// (a stored capture's names the archive the session gives, a file error's the folder and the
// reason) and stops the capture on the session (null: none open), keeping the archive unless
// the user answered No. An archive that was to be kept but is not there (it could not be
// finished or put in place) is told in the save-failure box. The sensor going idle asks
// nothing and leaves the ended session alone. folder: the capture's folder.
void FinishCapture(int state, int code, Kestor* session, const QString& folder = QString());

}  // namespace snapshot
