#pragma once
// Sets up a snapshot-buffer capture (form 713) and runs it: every field is bounded as it loses
// the focus, Enter moves to the next field, and OK runs the capture under the status dialog
// and tells the user how it ended.
#include "snapshot/CColorStatic.h"
#include "snapshot/SnapshotFields.h"

#include <QDialog>
#include <QMap>

#include <cstdint>
#include <functional>

class CMainFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

class CSnapshotBufferCaptureDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 713;
    static constexpr std::uint32_t kCommand = 32876;
    static constexpr unsigned kNoteColor = 0x7F;
    static constexpr int kHelpTopic = 47;

    // dataFolder: where the console keeps its files (the default folder lies below it).
    CSnapshotBufferCaptureDlg(const QString& dataFolder, QWidget* parent = nullptr);

    // Registers command 32876 with the main window.
    static void Attach(CMainFrame& frame, const QString& dataFolder);

    // The folder picker; tests script it. Empty: none chosen.
    using FolderPicker = std::function<QString(QWidget* owner)>;
    static FolderPicker SetFolderPicker(FolderPicker picker);

    bool HasForm() const { return m_form != nullptr; }
    // A field's text (controls by id); empty when missing.
    QString Text(int controlId) const;
    const snapshot::CaptureFields& Fields() const { return m_fields; }
    const CColorStatic& Note() const { return m_note; }
    // The note's text: the form's own, or what the last reading of the fields refused (a text
    // that is no number, and the value the field keeps).
    QString NoteText() const;

    // true: controls to values, normalising each; false: values to controls.
    void UpdateData(bool saveAndValidate);
    void UpdateTriggerControls();
    void OnBrowseFolder();
    void OnShowActiveInterferers();

public slots:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    snapshot::FieldContext CurrentContext() const;
    void ExchangeField(int id, bool saveAndValidate, const snapshot::FieldContext& context);
    void ExchangeTriggerMode(bool saveAndValidate);
    QLineEdit* Edit(int id) const;
    void OnOK();

    QString m_dataFolder;
    QWidget* m_form = nullptr;
    snapshot::CaptureFields m_fields;
    QMap<int, QString> m_texts;  // each field's text, by control id
    CColorStatic m_note;
    QLabel* m_noteLabel = nullptr;
    QString m_formNote;
    QString m_refusal;
    bool m_retyped = false;  // a field's text changed since it was last read
};
