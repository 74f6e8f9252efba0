/*
 * Lets the user pick where sensor data comes from and leaves the pick in m_choice. The constructor
 * loads the form, binds the controls it finds, writes the loaded choice into them and calls
 * updateControls to enable what suits the mode. A click on a radio button or the check box runs
 * updateControls again, which first reads the controls back into m_choice. The dialog is accepted
 * by onOk after its checks, or directly by onBrowse once a recording is picked. A control the form
 * lacks stays null, so each use is guarded.
 */
#include "session/CSensorSetupDlg.h"

#include "session/DialogColors.h"
#include "session/SensorAddressEdit.h"
#include "support/StringTable.h"
#include "support/Trace.h"
#include "ui/forms/FormLoader.h"
#include "ui/help/DialogHelp.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kRadioLocal = 1083;
constexpr int kRadioExternal = 2044;
constexpr int kRadioRemote = 2045;
constexpr int kRadioPlayback = 2046;
constexpr int kAddress = 1059;
constexpr int kAddressLabel = 1154;
constexpr int kStartupCheck = 1106;
constexpr int kFile = 1199;
constexpr int kBrowse = 1200;
constexpr int kAbout = 1107;
constexpr int kOk = 1;
constexpr int kCancel = 2;
}  // namespace

CSensorSetupDlg::CSensorSetupDlg(const SensorSetupContext& context, QWidget* parent)
    : QDialog(parent),
      m_templateId(context.remoteAllowed ? kTemplateRemote : kTemplateLocal),
      m_debug(context.debug),
      m_choice(LoadSensorChoice(context))
{
    PaintDialogWhite(*this);
    // Template 177 names the address edit by its class.
    FormLoader::RegisterClass<SensorAddressEdit>(QStringLiteral("SensorAddressEdit"));
    m_form = FormLoader::Load(m_templateId, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_form == nullptr) {
        return;
    }
    layout->addWidget(m_form);
    setWindowTitle(m_form->windowTitle());
    bindControls();
    // Initial state: template 150 has no remote radio, so a stored remote mode starts local.
    if (m_templateId == kTemplateLocal && m_choice.mode == SensorChoice::kRemote) {
        m_choice.mode = SensorChoice::kLocalDefaultAntenna;
    }
    // Debugging allows play-back only: the mode is forced whatever was stored, and the other radio
    // buttons are disabled.
    if (m_debug) {
        m_choice.mode = SensorChoice::kPlayback;
        for (std::size_t i = 0; i < m_radios.size(); ++i) {
            m_radios[i]->setEnabled(m_radioModes[i] == SensorChoice::kPlayback);
        }
    }
    // Must follow the changes to the mode above and precede updateControls, which reads the
    // controls back: run first, that would replace the loaded choice with the form's initial
    // state.
    loadControls();
    if (m_file != nullptr) {
        m_file->setCursorPosition(static_cast<int>(m_file->text().size()));
    }
    updateControls();
}

void CSensorSetupDlg::bindControls()
{
    const QWidget& form = *m_form;
    const bool remote = m_templateId == kTemplateRemote;
    // Position and mode are not the same number: without the remote radio, play-back is at
    // position 2 but has mode 3. That is why m_radioModes is filled alongside m_radios, both with
    // the same index.
    const std::vector<std::pair<int, int>> radios =
        remote ? std::vector<std::pair<int, int>>{{kRadioLocal, 0}, {kRadioExternal, 1}, {kRadioRemote, 2}, {kRadioPlayback, 3}}
               : std::vector<std::pair<int, int>>{{kRadioLocal, 0}, {kRadioExternal, 1}, {kRadioPlayback, 3}};
    for (const auto& [id, mode] : radios) {
        if (auto* radio = FormLoader::Control<QRadioButton>(form, id)) {
            m_radios.push_back(radio);
            m_radioModes.push_back(mode);
            // clicked is not sent by setChecked, so loadControls can set the radio button without
            // running updateControls halfway through loading.
            connect(radio, &QRadioButton::clicked, this, &CSensorSetupDlg::updateControls);
        }
    }
    m_address = FormLoader::Control<SensorAddressEdit>(form, kAddress);
    m_addressLabel = FormLoader::Control<QLabel>(form, kAddressLabel);
    m_startupCheck = FormLoader::Control<QCheckBox>(form, kStartupCheck);
    m_file = FormLoader::Control<QLineEdit>(form, kFile);
    m_browse = FormLoader::Control<QPushButton>(form, kBrowse);
    m_ok = FormLoader::Control<QPushButton>(form, kOk);
    if (m_startupCheck != nullptr) {
        connect(m_startupCheck, &QCheckBox::clicked, this, &CSensorSetupDlg::updateControls);
    }
    if (m_file != nullptr) {
        // The mode need not be tested: the field is enabled only in play-back, where OK depends on
        // the text, and updateControls sets OK again whenever a radio button is clicked.
        connect(m_file, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (m_ok != nullptr) {
                m_ok->setEnabled(!text.isEmpty());
            }
        });
    }
    if (m_browse != nullptr) {
        connect(m_browse, &QPushButton::clicked, this, &CSensorSetupDlg::onBrowse);
    }
    if (m_ok != nullptr) {
        connect(m_ok, &QPushButton::clicked, this, &CSensorSetupDlg::onOk);
    }
    if (auto* cancel = FormLoader::Control<QPushButton>(form, kCancel)) {
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    if (auto* about = FormLoader::Control<QPushButton>(form, kAbout)) {
        connect(about, &QPushButton::clicked, this, [this] {
            // Tested at the click, so the handler can be set after the dialog is constructed.
            if (m_about) {
                m_about();
            }
        });
    }
    dialoghelp::Attach(*this, kHelpTopic);
}

int CSensorSetupDlg::radioOfMode(int mode) const
{
    for (std::size_t i = 0; i < m_radioModes.size(); ++i) {
        if (m_radioModes[i] == mode) {
            return static_cast<int>(i);
        }
    }
    return 0;  // a mode the template has no radio for shows as the first
}

void CSensorSetupDlg::loadControls()
{
    // radioOfMode falls back to position 0, which is valid only if at least one radio button was
    // found.
    if (!m_radios.empty()) {
        m_radios[static_cast<std::size_t>(radioOfMode(m_choice.mode))]->setChecked(true);
    }
    if (m_address != nullptr) {
        m_address->SetAddress(m_choice.address);
    }
    if (m_file != nullptr) {
        m_file->setText(m_choice.file);
    }
    if (m_startupCheck != nullptr) {
        m_startupCheck->setChecked(m_choice.startupCheck);
    }
}

void CSensorSetupDlg::readControls()
{
    // With no radio button checked, the mode stays as it was.
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        if (m_radios[i]->isChecked()) {
            m_choice.mode = m_radioModes[i];
        }
    }
    // Without the control the loaded address stays.
    if (m_address != nullptr) {
        m_choice.address = m_address->Address();
    }
    if (m_file != nullptr) {
        m_choice.file = m_file->text();
    }
    if (m_startupCheck != nullptr) {
        m_choice.startupCheck = m_startupCheck->isChecked();
    }
}

void CSensorSetupDlg::updateControls()
{
    // Reading first lets the rules below follow the click that led here.
    readControls();
    const bool remote = m_choice.mode == SensorChoice::kRemote;
    const bool playback = m_choice.mode == SensorChoice::kPlayback;
    if (m_address != nullptr) {
        m_address->setEnabled(remote);
    }
    if (m_addressLabel != nullptr) {
        m_addressLabel->setEnabled(remote);
    }
    if (m_startupCheck != nullptr) {
        // The choice was read before this, so clearing the box alone would leave the old value in
        // it. The tick does not come back when the user leaves play-back again.
        if (playback) {
            m_startupCheck->setChecked(false);
            m_choice.startupCheck = false;
        }
        m_startupCheck->setEnabled(!playback);
    }
    if (m_ok != nullptr) {
        m_ok->setEnabled(!playback || !m_choice.file.isEmpty());
    }
    if (m_file != nullptr) {
        m_file->setEnabled(playback);
    }
    if (m_browse != nullptr) {
        m_browse->setEnabled(playback);
    }
}

void CSensorSetupDlg::onOk()
{
    readControls();
    // The same rule that disables OK in updateControls, held here too so that play-back is not
    // accepted without a file.
    if (m_choice.mode == SensorChoice::kPlayback && m_choice.file.isEmpty()) {
        return;
    }
    // An empty or unfinished address would be tried as no address at all.
    if (m_choice.mode == SensorChoice::kRemote && m_address != nullptr && !m_address->CheckComplete()) {
        return;
    }
    accept();
}

void CSensorSetupDlg::onBrowse()
{
    // An empty picker function counts as a cancelled one, and the dialog stays open with nothing
    // changed.
    const QString path = m_pickFile ? m_pickFile(this) : QString();
    if (path.isEmpty()) {
        return;
    }
    if (m_file != nullptr) {
        m_file->setText(path);
    }
    readControls();
    // Set after readControls, which takes the field's text; on a form without a file field this is
    // the line that stores the path.
    m_choice.file = path;
    // Picking a recording ends the dialog at once, with no press of OK. The path is known not to
    // be empty here, which is what onOk would ask of play-back.
    accept();
}

QString CSensorSetupDlg::PickRecording(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        StringTable::Instance().Text(kRecordingFilterString));
}
