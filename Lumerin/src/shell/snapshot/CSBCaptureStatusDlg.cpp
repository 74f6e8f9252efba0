/*
 * Runs one snapshot capture behind a modal dialog. The first show starts the capture on the
 * session and registers for sensor state changes. Progress records then arrive through notify on
 * the session's thread and are queued to OnCaptureInfo on the GUI thread. A final record, the
 * sensor going idle or a cancel closes the dialog, and each leaves its state in m_outcomeState for
 * the creator to read.
 */
#include "snapshot/CSBCaptureStatusDlg.h"

#include "alerts/FormatResourceString.h"
#include "session/BKestorPtr.h"
#include "snapshot/SnapshotCapture.h"
#include "ui/forms/FormContent.h"
#include "ui/forms/FormLoader.h"

#include <Kestor/Kestor.h>
#include <Kestor/KestorDataSets.h>

#include <QLabel>
#include <QPushButton>

CSBCaptureStatusDlg::CSBCaptureStatusDlg(const SnapshotBufferParams* params, QWidget* parent)
    : QDialog(parent), m_params(params)
{
    m_form = FormLoader::LoadAsContent(kTemplate, *this);
    if (m_form == nullptr)
        return;
    if (auto* cancel = FormLoader::Control<QPushButton>(*m_form, FormLoader::kCancelButtonId))
        connect(cancel, &QPushButton::clicked, this, &CSBCaptureStatusDlg::reject);
}

CSBCaptureStatusDlg::~CSBCaptureStatusDlg() = default;

QString CSBCaptureStatusDlg::ProgressText() const
{
    const QLabel* label = m_form != nullptr ? FormLoader::Control<QLabel>(*m_form, kProgressText) : nullptr;
    return label != nullptr ? label->text() : QString();
}

void CSBCaptureStatusDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        // A dialog can be hidden and shown again; the flag keeps a second show from starting
        // another capture.
        m_started = true;
        Start();
    }
}

// Started once the dialog shows, so that an early end finds the dialog running.
void CSBCaptureStatusDlg::Start()
{
    BKestorPtr session;
    if (session && m_params != nullptr)
        session->startSnapshotBuffers(m_params, this);
    if (BSensorStateMachine* machine = BSensorStateMachine::Existing())
        m_registration = BSensorStateMachine::Registration(*machine, this);
}

void CSBCaptureStatusDlg::notify()
{
    const auto* info = reinterpret_cast<const SnapShotCaptureInfo*>(word1);
    if (info == nullptr)
        return;
    // The values are copied here because the queued call runs after notify has returned and must
    // not depend on the record still being there.
    const std::uint32_t state = info->status;
    const std::uint32_t captured = info->filesDone;
    const std::uint32_t planned = info->fileTotal;
    const std::uint32_t code = info->errorCode;
    // Queued with the dialog as context: dropped once the dialog is gone.
    QMetaObject::invokeMethod(
        this, [this, state, captured, planned, code] { OnCaptureInfo(state, captured, planned, code); },
        Qt::QueuedConnection);
}

void CSBCaptureStatusDlg::OnCaptureInfo(std::uint32_t state, std::uint32_t captured, std::uint32_t planned,
                                        std::uint32_t code)
{
    if (state == snapshot::outcome::kRunning) {
        QString text;
        FormatResourceString(text, kProgressString, static_cast<int>(captured), static_cast<int>(planned));
        setWindowTitle(text);
        if (m_form != nullptr) {
            if (auto* label = FormLoader::Control<QLabel>(*m_form, kProgressText))
                label->setText(text);
        }
        return;
    }
    m_outcomeState = static_cast<int>(state);
    m_outcomeCode = static_cast<int>(code);
    // The base class's reject is called directly, since this class's own would overwrite the
    // outcome just stored with kCancelled.
    if (isVisible())
        QDialog::reject();
}

void CSBCaptureStatusDlg::OnStateChanged(int, int newState)
{
    // A change to idle that arrives after the dialog has closed must not replace the outcome
    // already recorded.
    if (newState != BSensorStateMachine::kIdle || !isVisible())
        return;
    m_outcomeState = snapshot::outcome::kSensorIdle;
    QDialog::reject();
}

void CSBCaptureStatusDlg::reject()
{
    m_outcomeState = snapshot::outcome::kCancelled;
    QDialog::reject();
}
