#pragma once
// The modal dialog in which the user chooses the local sensor (default or external antenna),
// a remote sensor at an address, or the play-back of a recording. Forms 177 (with the remote
// radio, when remote sensors are allowed) and 150.
#include "session/SensorChoice.h"

#include <QDialog>

#include <functional>
#include <vector>

class SensorAddressEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CSensorSetupDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateRemote = 177;
    static constexpr int kTemplateLocal = 150;
    static constexpr int kRecordingFilterString = 371;
    // F1 and the Help button.
    static constexpr int kHelpTopic = 32;

    // The recording picker of the browse button: the chosen path, empty when cancelled.
    using FilePicker = std::function<QString(QWidget* parent)>;

    CSensorSetupDlg(const SensorSetupContext& context, QWidget* parent = nullptr);

    int TemplateId() const { return m_templateId; }
    bool HasForm() const { return m_form != nullptr; }
    // The choice after OK (the loaded one before).
    const SensorChoice& Choice() const { return m_choice; }

    void SetFilePicker(FilePicker picker) { m_pickFile = std::move(picker); }
    void SetAboutHandler(std::function<void()> handler) { m_about = std::move(handler); }

    // The default picker: an open-file dialog with filter 371.
    static QString PickRecording(QWidget* parent);

private:
    void bindControls();
    void loadControls();
    // Reads the controls into the choice.
    void readControls();
    void updateControls();
    void onOk();
    void onBrowse();
    int radioOfMode(int mode) const;

    int m_templateId;
    bool m_debug;
    SensorChoice m_choice;
    QWidget* m_form = nullptr;
    std::vector<QRadioButton*> m_radios;
    std::vector<int> m_radioModes;
    SensorAddressEdit* m_address = nullptr;
    QLabel* m_addressLabel = nullptr;
    QCheckBox* m_startupCheck = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_ok = nullptr;
    FilePicker m_pickFile = &CSensorSetupDlg::PickRecording;
    std::function<void()> m_about;
};
