/*
 * Turns an error code into a modal dialog with a title, a message and buttons that end it with
 * fixed answers. SensorErrorTextsFor picks the strings, the constructor fills the form with them,
 * and AddReason appends further lines. ExecSensorErrorDialogWithRecording drives the whole: it
 * builds the dialog, gives up with kCancel if no form was loaded, adds the reason and the state of
 * the file for a failed recording start, adds the stopped recording if there is one, and only then
 * runs the dialog.
 */
#include "session/CSensorErrorDlg.h"

#include "format/BreakableText.h"
#include "format/SystemErrorText.h"
#include "recording/RecordingTexts.h"
#include "session/BSensorStateMachine.h"
#include "session/DialogColors.h"
#include "session/RecordingStreamFiles.h"
#include "session/SensorAddress.h"
#include "support/StringTable.h"
#include "ui/UIUtilities.h"
#include "ui/forms/FormLoader.h"
#include "ui/help/DialogHelp.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>

namespace {
constexpr int kMessage = 1109;
constexpr int kRetryButton = 1;
constexpr int kIgnoreButton = 5;
constexpr int kRecordingMissing = 20;
constexpr int kRecordingFileFailed = 27;
constexpr int kRecordingLowDisk = 28;
constexpr int kLowDiskInFolder = 3096;
constexpr int kRecordingDataFilesFailed = 41;
constexpr int kDataFileNamesTaken = 3110;
constexpr int kRemoteUnreachable = 3015;
constexpr int kRecordingStopped = 3073;
constexpr int kNothingRecordedFileKept = 3241;
constexpr int kNothingRecorded = 3242;
constexpr int kAddressWithPort = 3045;

// The address with the port that was tried: its own, else the configured one.
QString RemoteSensorText(const QString& name)
{
    // Text that does not parse as an address is shown as it stands. A parsed port of 0 means that
    // none was given.
    const std::optional<SensorAddress> address = SensorAddress::Parse(name);
    if (!address) {
        return name;
    }
    const int port = address->port != 0 ? address->port : ConfiguredSensorPort();
    return StringTable::Instance().Format(kAddressWithPort, address->host, port);
}

bool IsOpenFailure(int code)
{
    switch (code) {
    case 1: case 2: case 3: case 4: case 9: case 10: case 11: case 12: case 14: case 16: case 17: case 18:
        return true;
    default:
        return false;
    }
}
}  // namespace

SensorErrorTexts SensorErrorTextsFor(int code, bool local)
{
    if (IsOpenFailure(code)) {
        return {local ? 3008 : 3009, local ? 3013 : kRemoteUnreachable, !local};
    }
    // Has to come before the range below. The range would give the same message, 20 + 3006 = 3026,
    // but without filling in the name.
    if (code == kRecordingMissing) {
        return {3024, 3026, true};
    }
    if (code >= 19 && code <= 25) {
        // Messages run in step with the codes: 19 gives 3025, 22 gives 3028 and 25 gives 3031.
        return {3024, code + 3006};
    }
    // Taken out of the range 26 to 30 for the same reason as code 20: 27 + 3007 is 3034 there too,
    // but the name would be missing.
    if (code == kRecordingFileFailed) {
        return {3032, 3034, true};
    }
    if (code == kRecordingDataFilesFailed) {
        return {3032, 3072, true};
    }
    if (code >= 26 && code <= 30) {
        // Code 26 gives 3033 and code 30 gives 3037. Code 28 gets 3035 here, which the dialog
        // replaces when it knows the recording's path.
        return {3032, code + 3007};
    }
    switch (code) {
    case 5: return {3010, 3016, true};
    case 6: return {3010, 3017, true};
    case 7: return {3008, 3014};
    case 13: return {3010, 3018};
    case 15: return {3010, 3019};
    case 36: return {3011, 3020};
    case 37: return {3011, 3021};
    case 38: case 39: return {3011, 3022};
    default: return {3008, 3023};
    }
}

CSensorErrorDlg::CSensorErrorDlg(int code, bool local, const QString& name, QWidget* parent)
    : QDialog(parent), m_templateId(code == kAntennaWarning ? kTemplateAntenna : kTemplateError)
{
    PaintDialogWhite(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form = FormLoader::Load(m_templateId, this);
    if (m_form == nullptr) {
        return;
    }
    layout->addWidget(m_form);
    setWindowTitle(m_form->windowTitle());
    const std::pair<int, int> buttons[] = {{kRetryButton, kRetry}, {kIgnoreButton, kIgnore}, {FormLoader::kCancelButtonId, kCancel}};
    for (const auto& [id, answer] : buttons) {
        if (auto* button = FormLoader::Control<QPushButton>(*m_form, id)) {
            // The button's id and the answer are different numbers: id 1 (Retry) ends exec() with
            // 4. The capture copies the answer into a variable of its own because C++17 does not
            // let a lambda capture a structured binding directly.
            connect(button, &QPushButton::clicked, this, [this, answer = answer] { done(answer); });
        }
    }
    dialoghelp::Attach(*this, HelpTopicFor(code));
    if (code == kAntennaWarning) {
        // The form's own text, unchanged.
        if (const auto* message = FormLoader::Control<QLabel>(*m_form, kMessage))
            m_message = message->text();
        return;
    }
    const SensorErrorTexts texts = SensorErrorTextsFor(code, local);
    const StringTable& strings = StringTable::Instance();
    setWindowTitle(strings.Text(texts.titleId));
    // Only under this message is the name a sensor address; elsewhere it is a client or a
    // recording and must not be parsed as one.
    const QString shownName = texts.messageId == kRemoteUnreachable ? RemoteSensorText(name) : name;
    // The folder is taken from the recording's path, so without a name this code keeps its plain
    // message.
    if (code == kRecordingLowDisk && !name.isEmpty()) {
        // Where the room is missing and how much the recorder needs to begin.
        SetMessage(strings.Format(kLowDiskInFolder, QDir::toNativeSeparators(QFileInfo(name).absolutePath()),
                                  recording::SizeText(recording::kMinFreeKiB)));
        return;
    }
    SetMessage(texts.withName ? strings.Format(texts.messageId, shownName) : strings.Text(texts.messageId));
}

void CSensorErrorDlg::SetMessage(const QString& text)
{
    // Kept without the label's break points, so that AddReason extends the original text and not
    // one already prepared for wrapping.
    m_message = text;
    if (auto* message = m_form != nullptr ? FormLoader::Control<QLabel>(*m_form, kMessage) : nullptr) {
        // A holder's name or a path is never markup, and a long path wraps.
        message->setTextFormat(Qt::PlainText);
        message->setText(BreakableText(text));
    }
}

bool CSensorErrorDlg::IsRecordingError(int code)
{
    return (code >= 19 && code <= 30) || code == kRecordingDataFilesFailed;
}

bool CSensorErrorDlg::IsRecordingStartError(int code)
{
    return (code >= 26 && code <= 30) || code == kRecordingDataFilesFailed;
}

int CSensorErrorDlg::HelpTopicFor(int code)
{
    return IsRecordingError(code) ? kRecordingHelpTopic : kHelpTopic;
}

QString CSensorErrorDlg::RecordingStartReason(int code, const QString& recording, int systemError)
{
    // Other errors, and a clash for which no such file is found any more, fall through to the
    // system's own text.
    if (code == kRecordingDataFilesFailed && systemError == EEXIST) {
        // The session refuses a data file name that holds a file it did not make, before it
        // creates anything: every such file beside the recording is the user's own.
        const QStringList taken = recording::StreamFilesBeside(recording);
        if (!taken.isEmpty())
            return StringTable::Instance().Format(kDataFileNamesTaken, taken.join(QStringLiteral(", ")));
    }
    return SystemErrorText(systemError);
}

void CSensorErrorDlg::AddReason(const QString& reason)
{
    SetMessage(m_message + QStringLiteral("\n") + reason);
}

void CSensorErrorDlg::reject()
{
    // Escape and closing the window arrive here. The base class would end with 0, which is none of
    // the answers callers compare with.
    done(kCancel);
}

int ExecSensorErrorDialogWithRecording(int code, bool local, const QString& name, QWidget* parent,
                                       const QString& stoppedRecording)
{
    CSensorErrorDlg dialog(code, local, name, parent);
    if (!dialog.HasForm()) {
        return CSensorErrorDlg::kCancel;
    }
    // The system's error as the session met it: the folder may look different by now.
    if (CSensorErrorDlg::IsRecordingStartError(code)) {
        // An error of 0 means there is no system reason to show, so that line is left out, while
        // the line on the file's state below is still added.
        if (const int error = BSensorStateMachine::GetInstance().GetRecordingStartError(); error != 0)
            dialog.AddReason(CSensorErrorDlg::RecordingStartReason(code, name, error));
        // A refused start changes nothing at the name: what the user chose to replace is there.
        const QFileInfo file(name);
        // exists() follows links and is false for one whose target is gone; isSymLink() makes such
        // a link count as something kept at the name.
        dialog.AddReason(file.exists() || file.isSymLink()
                             ? StringTable::Instance().Format(kNothingRecordedFileKept, QDir::toNativeSeparators(name))
                             : StringTable::Instance().Text(kNothingRecorded));
    }
    if (!stoppedRecording.isEmpty()) {
        const QFileInfo file(stoppedRecording);
        dialog.AddReason(StringTable::Instance().Format(kRecordingStopped, file.fileName(),
                                                        QDir::toNativeSeparators(file.absolutePath())));
    }
    return dialog.exec();
}

int ExecSensorErrorDialog(int code, bool local, const QString& name, QWidget* parent)
{
    return ExecSensorErrorDialogWithRecording(code, local, name, parent, QString());
}
