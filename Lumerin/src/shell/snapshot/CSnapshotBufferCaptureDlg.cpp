/*
 * Collects the settings of a snapshot capture and runs it. UpdateData moves values between the
 * form and two stores: m_texts holds the field texts, m_fields the parsed values, and
 * NormaliseField derives both from what was typed. A finished edit reads the whole form back, so a
 * new start frequency also rebounds the fields that depend on its band. OnOK reads once more, runs
 * CSBCaptureStatusDlg on the resulting record and passes that dialog's outcome to FinishCapture.
 */
#include "snapshot/CSnapshotBufferCaptureDlg.h"

#include "bbc/BBCBand.h"
#include "bbc/BBCManager.h"
#include "frame/CMainFrame.h"
#include "plots/ui/CPlotControlPvT.h"
#include "session/BKestorPtr.h"
#include "settings/BLocalSettings.h"
#include "snapshot/CSBActiveInterferesDlg.h"
#include "snapshot/CSBCaptureStatusDlg.h"
#include "snapshot/SnapshotCapture.h"
#include "format/TypedNumber.h"
#include "format/ValueText.h"
#include "ui/forms/FormContent.h"
#include "ui/forms/FormLoader.h"
#include "ui/help/DialogHelp.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace {

namespace control = snapshot::control;

constexpr int kStartButton = 1;
// A radio's position in this array is the trigger mode stored in m_fields: 0 for none, 1 for RSSI,
// 2 for classifier. Reordering it changes what the session is sent.
constexpr int kTriggerRadios[] = {control::kNoTrigger, control::kRssiTrigger, control::kClassifierTrigger};
// The fields in exchange order; the start frequency fixes the band that bounds the ones after it.
constexpr int kExchangeBeforeRadios[] = {control::kCount};
constexpr int kExchangeAfterRadios[] = {control::kTriggerValue, control::kTriggerDelay, control::kNote,
                                        control::kSweepTime,    control::kStart,        control::kStop,
                                        control::kStep,         control::kReferenceAmplitude, control::kFolder};

QString PickFolder(QWidget* owner)
{
    return QFileDialog::getExistingDirectory(owner, QString(), QString(), QFileDialog::ShowDirsOnly);
}

CSnapshotBufferCaptureDlg::FolderPicker& Picker()
{
    // Shared by all instances of the dialog, and created on first use.
    static CSnapshotBufferCaptureDlg::FolderPicker picker = PickFolder;
    return picker;
}

}  // namespace

CSnapshotBufferCaptureDlg::FolderPicker CSnapshotBufferCaptureDlg::SetFolderPicker(FolderPicker picker)
{
    FolderPicker previous = std::move(Picker());
    // An empty picker puts the standard folder dialog back, so the stored function can be called
    // without a check.
    Picker() = picker ? std::move(picker) : FolderPicker(PickFolder);
    return previous;
}

void CSnapshotBufferCaptureDlg::Attach(CMainFrame& frame, const QString& dataFolder)
{
    // QPointer turns null when the window is destroyed, so a late command does nothing instead of
    // using a dead parent.
    const QPointer<CMainFrame> window(&frame);
    frame.RegisterCommand(kCommand, [window, dataFolder] {
        if (!window)
            return;
        CSnapshotBufferCaptureDlg dialog(dataFolder, window.data());
        dialog.exec();
    });
}

CSnapshotBufferCaptureDlg::CSnapshotBufferCaptureDlg(const QString& dataFolder, QWidget* parent)
    : QDialog(parent), m_dataFolder(dataFolder)
{
    const snapshot::DefaultTexts defaults = snapshot::MakeDefaultTexts();
    // These texts seed the exchange: UpdateData(false) below writes them to the controls and
    // parses them into m_fields.
    m_texts = {{control::kCount, defaults.count},
               {control::kTriggerValue, defaults.triggerValue},
               {control::kTriggerDelay, defaults.triggerDelay},
               {control::kSweepTime, defaults.sweepTime},
               {control::kStart, defaults.start},
               {control::kStop, defaults.stop},
               {control::kStep, defaults.step},
               {control::kReferenceAmplitude, defaults.referenceAmplitude},
               {control::kFolder, defaults.folder}};

    m_form = FormLoader::LoadAsContent(kTemplate, *this);
    if (m_form == nullptr)
        return;
    m_noteLabel = FormLoader::Control<QLabel>(*m_form, control::kNote);
    m_note.Attach(m_noteLabel);
    if (m_noteLabel != nullptr)
        m_formNote = m_noteLabel->text();

    // Enter moves on instead of pressing a button.
    for (QPushButton* button : m_form->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    for (const int id : {control::kCount, control::kTriggerValue, control::kTriggerDelay, control::kReferenceAmplitude,
                         control::kSweepTime, control::kStart, control::kStop, control::kStep, control::kFolder}) {
        if (QLineEdit* edit = Edit(id))
            connect(edit, &QLineEdit::editingFinished, this, [this] { UpdateData(true); });
    }
    for (const int id : kTriggerRadios) {
        if (auto* radio = FormLoader::Control<QRadioButton>(*m_form, id))
            connect(radio, &QRadioButton::clicked, this, &CSnapshotBufferCaptureDlg::UpdateTriggerControls);
    }
    if (auto* button = FormLoader::Control<QPushButton>(*m_form, control::kActiveInterferers))
        connect(button, &QPushButton::clicked, this, &CSnapshotBufferCaptureDlg::OnShowActiveInterferers);
    if (auto* button = FormLoader::Control<QPushButton>(*m_form, control::kBrowse))
        connect(button, &QPushButton::clicked, this, &CSnapshotBufferCaptureDlg::OnBrowseFolder);
    if (auto* ok = FormLoader::Control<QPushButton>(*m_form, kStartButton))
        connect(ok, &QPushButton::clicked, this, &CSnapshotBufferCaptureDlg::accept);
    if (auto* cancel = FormLoader::Control<QPushButton>(*m_form, FormLoader::kCancelButtonId))
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    dialoghelp::Attach(*this, kHelpTopic);

    // The values go out first, because UpdateTriggerControls starts by reading the controls and
    // would otherwise take the form's own contents for the user's input.
    UpdateData(false);
    UpdateTriggerControls();
}

QLineEdit* CSnapshotBufferCaptureDlg::Edit(int id) const
{
    return m_form != nullptr ? FormLoader::Control<QLineEdit>(*m_form, id) : nullptr;
}

QString CSnapshotBufferCaptureDlg::Text(int controlId) const
{
    if (const QLineEdit* edit = Edit(controlId))
        return edit->text();
    const QLabel* label = m_form != nullptr ? FormLoader::Control<QLabel>(*m_form, controlId) : nullptr;
    return label != nullptr ? label->text() : QString();
}

snapshot::FieldContext CSnapshotBufferCaptureDlg::CurrentContext() const
{
    // Built afresh for each exchange, so bands or limits that change while the dialog is open are
    // taken up. Without a band manager the band list stays empty and the start frequency is not
    // moved to a band.
    snapshot::FieldContext context;
    if (BBCManager* manager = BBCManager::GetInstance()) {
        for (const BBCBand* band : manager->GetMonitoredBands()) {
            const BBCRFRange& range = band->GetRFRange();
            context.monitoredBands.push_back({static_cast<double>(range.GetStartFreq()),
                                              static_cast<double>(range.GetEndFreq()), band->GetMinAmplitude(),
                                              band->GetMaxAmplitude()});
        }
    }
    context.minSweepUsecs = CPlotControlPvT::GetMinSweepTime();
    context.maxSweepUsecs = CPlotControlPvT::GetMaxSweepTime();
    context.snapshotBufferDir = BLocalSettings::GetInstance().GetSnapshotBufferDir();
    context.dataFolder = m_dataFolder;
    return context;
}

// One pass over all fields in a fixed order. m_refusal keeps the last refusal of the pass, so with
// two bad fields the note names the one later in exchange order.
void CSnapshotBufferCaptureDlg::UpdateData(bool saveAndValidate)
{
    if (m_form == nullptr)
        return;
    const snapshot::FieldContext context = CurrentContext();
    m_refusal.clear();
    m_retyped = false;
    for (const int id : kExchangeBeforeRadios)
        ExchangeField(id, saveAndValidate, context);
    ExchangeTriggerMode(saveAndValidate);
    for (const int id : kExchangeAfterRadios)
        ExchangeField(id, saveAndValidate, context);
    // The note says what was refused until a field is typed again without a refusal.
    if (m_noteLabel != nullptr && (!m_refusal.isEmpty() || m_retyped))
        m_noteLabel->setText(m_refusal.isEmpty() ? m_formNote : m_refusal);
}

QString CSnapshotBufferCaptureDlg::NoteText() const
{
    return m_noteLabel != nullptr ? m_noteLabel->text() : QString();
}

// Both directions end in NormaliseField, so m_fields is filled even when values are only written
// out. A field whose control is missing still normalises its stored text.
void CSnapshotBufferCaptureDlg::ExchangeField(int id, bool saveAndValidate, const snapshot::FieldContext& context)
{
    if (id == control::kNote) {
        // The note has no value to exchange; its turn just sets the colour again.
        m_note.SetTextColor(kNoteColor);
        return;
    }
    QLineEdit* edit = Edit(id);
    QString& text = m_texts[id];
    if (edit != nullptr) {
        if (saveAndValidate) {
            // Compares with the text last stored, so reading an untouched form again leaves the
            // note alone. Typing abc over a count of 1 shows the refusal and puts 1 back; the next
            // reading finds 1 in both places, m_retyped stays false and the refusal remains
            // visible.
            m_retyped = m_retyped || edit->text() != text;
            text = edit->text();
        } else {
            edit->setText(text);
        }
    }
    // Copied before NormaliseField replaces the text, since the refusal check and its message need
    // what the user typed.
    const QString typed = text;
    text = snapshot::NormaliseField(text, id, m_fields, context);
    if (saveAndValidate && snapshot::IsRefusedNumber(id, typed))
        m_refusal = FormatResourceMessage(kNotANumberNote, typed.trimmed(), text);
    // setText does not emit editingFinished, so rewriting the field starts no further exchange.
    if (edit != nullptr && !text.isEmpty() && edit->text() != text)
        edit->setText(text);
}


void CSnapshotBufferCaptureDlg::ExchangeTriggerMode(bool saveAndValidate)
{
    for (int mode = 0; mode < static_cast<int>(std::size(kTriggerRadios)); ++mode) {
        auto* radio = FormLoader::Control<QRadioButton>(*m_form, kTriggerRadios[mode]);
        if (radio == nullptr)
            continue;
        // When reading, a form with no radio checked leaves the previous mode in place.
        if (!saveAndValidate)
            radio->setChecked(mode == m_fields.triggerMode);
        else if (radio->isChecked())
            m_fields.triggerMode = mode;
    }
}

void CSnapshotBufferCaptureDlg::UpdateTriggerControls()
{
    // Read first, so that triggerMode below is the one just clicked.
    UpdateData(true);
    // Mode 0 leaves only the reference amplitude enabled, mode 1 enables all three fields and mode
    // 2 none. Disabled fields are still read and sent with the record.
    const bool valueAndDelay = m_fields.triggerMode == 1;
    const bool reference = m_fields.triggerMode != 2;
    if (QLineEdit* edit = Edit(control::kTriggerValue))
        edit->setEnabled(valueAndDelay);
    if (QLineEdit* edit = Edit(control::kTriggerDelay))
        edit->setEnabled(valueAndDelay);
    if (QLineEdit* edit = Edit(control::kReferenceAmplitude))
        edit->setEnabled(reference);
}

void CSnapshotBufferCaptureDlg::OnBrowseFolder()
{
    // Takes up pending edits before the picker opens; a cancelled picker then leaves the folder as
    // it was read here.
    UpdateData(true);
    const QString chosen = Picker()(this);
    if (chosen.isEmpty())
        return;
    // Stored text, value and control change together. If m_texts lagged behind, the next reading
    // would count the folder as retyped and could clear a refusal from the note.
    m_texts[control::kFolder] = snapshot::NormaliseFolder(chosen, CurrentContext());
    m_fields.folder = m_texts[control::kFolder];
    if (QLineEdit* edit = Edit(control::kFolder))
        edit->setText(m_fields.folder);
}

void CSnapshotBufferCaptureDlg::OnShowActiveInterferers()
{
    CSBActiveInterferesDlg dialog(this);
    dialog.exec();
}

void CSnapshotBufferCaptureDlg::keyPressEvent(QKeyEvent* event)
{
    // Returning without the base call keeps QDialog from acting on Enter itself; other keys, such
    // as Escape, still reach it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CSnapshotBufferCaptureDlg::accept()
{
    OnOK();
}

void CSnapshotBufferCaptureDlg::OnOK()
{
    UpdateData(true);
    // A folder that cannot be made comes back from the session as its own outcome.
    QDir().mkpath(m_fields.folder);
    BLocalSettings::GetInstance().SetSnapshotBufferDir(m_fields.folder);

    // The session copies the record when the capture starts; both stay until it is stopped.
    const std::u16string folder = m_fields.folder.toStdU16String();
    // The record points into the folder string, which is declared first so that it is destroyed
    // after the record.
    const auto params = std::make_unique<SnapshotBufferParams>(snapshot::MakeSnapshotParams(m_fields, folder));
    CSBCaptureStatusDlg status(params.get(), parentWidget());
    // This dialog closes before the capture runs. The status dialog is parented to this one's
    // parent, so it does not disappear with it.
    QDialog::accept();
    status.exec();
    // Unregistered before FinishCapture, so a sensor state change during the stop no longer
    // reaches the closed dialog.
    status.StopListening();
    snapshot::FinishCapture(status.OutcomeState(), status.OutcomeCode(), BKestorPtr().Get(), m_fields.folder);
}
