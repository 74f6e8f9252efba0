/*
 * Shows the console settings held in BLocalSettings and writes them back on Apply. User actions
 * set the modified flag, and some also set a change flag that tells Apply what to broadcast or
 * whether to request a restart. Load clears these flags after filling the controls, and Apply
 * clears the change flags once it has acted on them. The row of the date combo is an index into
 * m_patterns, so both are rebuilt together in Load.
 */
#include "settings/CSettingsConsole.h"

#include "format/DisplayTimeZone.h"
#include "session/BSensorStateMachine.h"
#include "session/SensorControl.h"
#include "settings/BLocalSettings.h"
#include "settings/CSettings.h"
#include "settings/IntervalSpinBox.h"
#include "settings/SettingsFrame.h"
#include "support/StringTable.h"
#include "ui/forms/FormLoader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <algorithm>
#include <ctime>

namespace {
constexpr int kKeepViewFirst = 1152;
constexpr int kKeepViewSecond = 1151;
constexpr int kUnknownApFirst = 1153;
constexpr int kUnknownApSecond = 1154;
constexpr int kWhitePlotFirst = 1155;
constexpr int kWhitePlotSecond = 1156;
constexpr int kDateFormat = 1082;
constexpr int kFifo = 2051;
constexpr int kInterval = 1199;
constexpr std::array<int, 3> kPatternStrings = {147, 148, 149};
constexpr int kSampleHour = 16;
}  // namespace

CSettingsConsole::CSettingsConsole(CSettings& dialog) : CSettingsBaseDlg(kTemplate, kTitle, kHelpTopic, dialog)
{
    // The form names this widget class, so it has to be registered before Create loads the form;
    // the constructor is early enough.
    FormLoader::RegisterClass<IntervalSpinBox>(QStringLiteral("IntervalSpinBox"));
}

QStringList CSettingsConsole::DatePatterns()
{
    QStringList patterns{QStringLiteral("%c")};
    for (const int id : kPatternStrings) {
        patterns << StringTable::Instance().Text(id);
    }
    return patterns;
}

// Only the time of day is replaced, so the date is today's. An afternoon hour tells 12-hour
// patterns from 24-hour ones: 04 PM against 16.
std::int64_t CSettingsConsole::SampleTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = kSampleHour;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime decide whether summer time holds at 16:00. The flag localtime_r gave for the
    // present moment could be wrong by then on a changeover day and shift the sample by an hour.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

// After Write(2) neither button is checked, so this returns 2 and Apply stores the same value
// again. Once a button is clicked, its 0 or 1 wins. A missing button is skipped.
int CSettingsConsole::RadioPair::Read() const
{
    if (first != nullptr && first->isChecked()) {
        return 0;
    }
    if (second != nullptr && second->isChecked()) {
        return 1;
    }
    return loaded;
}

// The value is remembered before the null check, so Read can still return it when the form lacks a
// button.
void CSettingsConsole::RadioPair::Write(int value)
{
    loaded = value;
    if (first == nullptr || second == nullptr) {
        return;
    }
    // Unchecking both needs the buttons out of their exclusive group for a moment.
    first->setAutoExclusive(false);
    second->setAutoExclusive(false);
    first->setChecked(value == 0);
    second->setChecked(value == 1);
    first->setAutoExclusive(true);
    second->setAutoExclusive(true);
}

// Connects clicked, which setChecked does not emit, so Write does not set off the handler.
void CSettingsConsole::bindPair(RadioPair& pair, int firstId, int secondId, void (CSettingsConsole::*onClick)())
{
    pair.first = Control<QRadioButton>(firstId);
    pair.second = Control<QRadioButton>(secondId);
    for (QRadioButton* radio : {pair.first, pair.second}) {
        if (radio != nullptr) {
            connect(radio, &QRadioButton::clicked, this, onClick);
        }
    }
}

void CSettingsConsole::OnInitDialog()
{
    bindPair(m_keepView, kKeepViewFirst, kKeepViewSecond, &CSettingsConsole::onKeepViewClicked);
    bindPair(m_unknownAp, kUnknownApFirst, kUnknownApSecond, &CSettingsConsole::onUnknownApClicked);
    bindPair(m_whitePlot, kWhitePlotFirst, kWhitePlotSecond, &CSettingsConsole::onWhitePlotClicked);
    m_dateFormat = Control<QComboBox>(kDateFormat);
    if (m_dateFormat != nullptr) {
        connect(m_dateFormat, &QComboBox::activated, this, [this] {
            SetModified(true);
            // Set on any pick, even of the row already shown; Apply then stores and broadcasts the
            // format again.
            m_dateFormatChanged = true;
        });
    }
    m_fifo = Control<QCheckBox>(kFifo);
    if (m_fifo != nullptr) {
        connect(m_fifo, &QCheckBox::clicked, this, &CSettingsConsole::onFifoClicked);
    }
    m_interval = Control<IntervalSpinBox>(kInterval);
    if (m_interval != nullptr) {
        connect(m_interval, &QSpinBox::valueChanged, this, &CSettingsConsole::onIntervalChanged);
    }
}

void CSettingsConsole::onKeepViewClicked()
{
    SetModified(true);
}

// The flag records the click and compares no values: switching away and back still asks for a
// restart.
void CSettingsConsole::onUnknownApClicked()
{
    SetModified(true);
    m_restartNeeded = true;
}

void CSettingsConsole::onWhitePlotClicked()
{
    SetModified(true);
    m_whitePlotChanged = true;
}

void CSettingsConsole::onFifoClicked()
{
    enableInterval();
    SetModified(true);
    m_restartNeeded = true;
}

void CSettingsConsole::onIntervalChanged()
{
    // valueChanged is emitted for setValue too, unlike clicked and activated. Without this guard,
    // filling the page would count as an edit.
    if (m_loading) {
        return;
    }
    SetModified(true);
    m_restartNeeded = true;
}

// The interval can be edited only while the pre-record box is ticked; a form without that box
// leaves it disabled.
void CSettingsConsole::enableInterval()
{
    if (m_interval != nullptr) {
        m_interval->setEnabled(m_fifo != nullptr && m_fifo->isChecked());
    }
}

void CSettingsConsole::Load()
{
    const BLocalSettings& settings = BLocalSettings::GetInstance();
    m_loading = true;
    m_keepView.Write(settings.GetKeepCurrentView());
    m_unknownAp.Write(settings.GetDefaultToUnknownAP());
    m_whitePlot.Write(settings.GetShowWhitePlot());
    m_patterns = DatePatterns();
    if (m_dateFormat != nullptr) {
        m_dateFormat->clear();
        const std::int64_t sample = SampleTime();
        // A stored format that matches no pattern shows row 0, "%c". It is not overwritten by
        // that, since Apply writes the format only after the user has picked a row.
        int current = 0;
        for (int i = 0; i < m_patterns.size(); ++i) {
            m_dateFormat->addItem(format::DisplayTimeZone::GetInstance().Format(m_patterns[i].toUtf8().constData(),
                                                                                sample, kMaxDateChars));
            if (m_patterns[i] == settings.GetDateFormats()) {
                current = i;
            }
        }
        m_dateFormat->setCurrentIndex(current);
    }
    if (m_fifo != nullptr) {
        m_fifo->setChecked(settings.GetFifoEnabled());
    }
    if (m_interval != nullptr) {
        m_interval->setValue(settings.GetFifoInterval());
    }
    m_loading = false;
    SetModified(false);
    m_dateFormatChanged = false;
    m_whitePlotChanged = false;
    m_restartNeeded = false;
    // setChecked on the pre-record box emits no clicked, so the interval's state has to be set
    // here explicitly.
    if (Context().sensor.GetState() == BSensorStateMachine::kLive) {
        enableInterval();
    } else {
        // Idle: only the plot colours and the date format can change.
        EnableControls({kKeepViewFirst, kKeepViewSecond, kUnknownApFirst, kUnknownApSecond, kFifo, kInterval}, false);
    }
}

// Date format and white plot are written only when touched, and stored before their broadcast so
// that a receiver reading the settings finds the new value. The other settings are written on
// every apply, changed or not.
bool CSettingsConsole::Apply()
{
    BLocalSettings& settings = BLocalSettings::GetInstance();
    SettingsFrame& frame = Context().frame;
    if (m_dateFormatChanged) {
        // A combo without a current row reports -1, which becomes 0; an index past the list falls
        // back to the first pattern as well.
        const int line = m_dateFormat != nullptr ? std::max(m_dateFormat->currentIndex(), 0) : 0;
        settings.SetDateFormats(m_patterns.value(line, m_patterns.value(0)));
        frame.BroadcastDateFormatChanged();
    }
    if (m_whitePlotChanged) {
        settings.SetShowWhitePlot(m_whitePlot.Read());
        frame.BroadcastWhitePlotChanged();
    }
    settings.SetKeepCurrentView(m_keepView.Read());
    settings.SetDefaultToUnknownAP(m_unknownAp.Read());
    if (m_fifo != nullptr) {
        settings.SetFifoEnabled(m_fifo->isChecked());
    }
    if (m_interval != nullptr) {
        settings.SetFifoInterval(m_interval->value());
    }
    // Only ever raises the request here, so an apply without such a change leaves an earlier one
    // standing.
    if (m_restartNeeded) {
        settings.SetRestartRequired(true);
    }
    // In force now: a later apply of other changes does not repeat them.
    m_dateFormatChanged = false;
    m_whitePlotChanged = false;
    m_restartNeeded = false;
    return true;
}
