#pragma once
// Reports a failed sensor start, play-back or recording start, or a session error, and offers
// Retry. Form 167 (the external antenna without signal, code 34) as it stands; form 160 with a
// title and text chosen by the code for every other code.
#include <QDialog>
#include <QString>

struct SensorErrorTexts {
    int titleId = 0;
    int messageId = 0;
    bool withName = false;  // the message is a pattern taking a name: the holder's or the recording's
};

// The title and message strings of an error code.
SensorErrorTexts SensorErrorTextsFor(int code, bool local);

class CSensorErrorDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAntennaWarning = 34;
    static constexpr int kTemplateAntenna = 167;
    static constexpr int kTemplateError = 160;
    // Answers of exec().
    static constexpr int kRetry = 4;
    static constexpr int kIgnore = 5;
    static constexpr int kCancel = 2;
    static constexpr int kHelpTopic = 32;
    static constexpr int kRecordingHelpTopic = 46;  // the recording page the record dialog opens too

    // Failed play-backs and recording starts (19 to 30, 41), and of them the recording starts.
    static bool IsRecordingError(int code);
    static bool IsRecordingStartError(int code);
    // The page Help opens: recording for a recording's error, sensor set-up otherwise.
    static int HelpTopicFor(int code);
    // The reason under a recording start's message for the system's error: files of the user's
    // that hold the names the recording's data files need are named, with what to do, where
    // the error alone ("File exists") would point at the recording itself.
    static QString RecordingStartReason(int code, const QString& recording, int systemError);

    // name: the client that holds the sensor (codes 5 and 6), the recording that does not
    // exist (code 20) or could not be created (27, 41).
    CSensorErrorDlg(int code, bool local, const QString& name, QWidget* parent = nullptr);

    int TemplateId() const { return m_templateId; }
    bool HasForm() const { return m_form != nullptr; }
    // The message as the string and the reason have it (the label shows it wrappable).
    QString Message() const { return m_message; }
    // The system's reason under the message.
    void AddReason(const QString& reason);

    void reject() override;

private:
    void SetMessage(const QString& text);

    int m_templateId;
    QWidget* m_form = nullptr;
    QString m_message;
};

// Shows the dialog modally and gives its answer (kCancel without a form). A recording that could
// not be created gets the system's reason, as the program's state machine last had it from the
// session, under the message.
int ExecSensorErrorDialog(int code, bool local, const QString& name, QWidget* parent);
// The same, with a recording that the error stopped named under the message with its folder
// (none when empty).
int ExecSensorErrorDialogWithRecording(int code, bool local, const QString& name, QWidget* parent,
                                       const QString& stoppedRecording);
