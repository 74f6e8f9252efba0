#pragma once
// The status of a running snapshot capture (form 714): starts the capture on the open
// session, shows its progress in the caption and control 1248, and closes when it ends,
// fails, is cancelled or the sensor goes idle. The creator reads the outcome and stops the
// capture.
#include "session/BSensorStateMachine.h"
#include "session/SensorStateCallback.h"

#include <Kestor/KestorCallbacks.h>

#include <QDialog>

#include <cstdint>

class SnapshotBufferParams;

class CSBCaptureStatusDlg : public QDialog, public NotificationCallback, public SensorStateCallback {
    Q_OBJECT
public:
    static constexpr int kTemplate = 714;
    static constexpr int kProgressText = 1248;
    static constexpr int kProgressString = 57610;

    // `params` is borrowed and read when the dialog is first shown.
    CSBCaptureStatusDlg(const SnapshotBufferParams* params, QWidget* parent = nullptr);
    ~CSBCaptureStatusDlg() override;

    int OutcomeState() const { return m_outcomeState; }
    int OutcomeCode() const { return m_outcomeCode; }
    // Leaves the sensor state machine's listeners (the creator, after the dialog has closed).
    void StopListening() { m_registration = {}; }
    // The progress text; empty when the form is missing.
    QString ProgressText() const;

    // The session's snapshot thread: copies the record and hands it to the GUI thread.
    void notify() override;
    void OnStateChanged(int oldState, int newState) override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnCaptureInfo(std::uint32_t state, std::uint32_t captured, std::uint32_t planned, std::uint32_t code);
    void Start();

    int m_outcomeState = 1;
    int m_outcomeCode = 0;
    const SnapshotBufferParams* m_params;
    QWidget* m_form = nullptr;
    bool m_started = false;
    BSensorStateMachine::Registration m_registration;
};
