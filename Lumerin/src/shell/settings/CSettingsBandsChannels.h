#pragma once
// What the RFID and Wi-Fi band and channel pages share: they need the user's confirmation
// before they apply, are editable only while this console's session is live with the
// definitions loaded, put their channel selectors in the form's placeholders (under their
// band check boxes, next in the tab order), and end an apply with the same messages and the
// session restart.
#include "settings/BandChannelChoices.h"
#include "settings/CSettingsBaseDlg.h"

#include "session/SensorStateCallback.h"

#include <vector>

class BBCManager;
class CChannelSelector;
class QAbstractButton;
class QComboBox;

class CSettingsBandsChannels : public CSettingsBaseDlg, public SensorStateCallback {
    Q_OBJECT
public:
    static constexpr int kTitle = 481;
    static constexpr int kNoBandMessage = 491;
    static constexpr int kNoChannelMessage = 678;
    // A plan line or band check the sensor cannot receive: "<text> (not received by this sensor)".
    static constexpr int kNotReceivedMark = 496;

    CSettingsBandsChannels(int templateId, int helpTopic, CSettings& dialog);

    bool NeedsConfirmation() const override { return true; }

protected:
    // The program's manager with its definitions loaded, or null.
    static BBCManager* LoadedManager();
    bool IsEditable() const;

    // A band check box and its selector (null: a band without one).
    struct BandRow {
        QAbstractButton* check = nullptr;
        CChannelSelector* selector = nullptr;
        QString text;  // the check's own text, before any mark
    };
    // Makes the selector in place of the form's placeholder of that id, next after the check in
    // the tab order, and adds the row; band clicks lock and enable the selectors.
    void AddBand(int checkId, int selectorId, const QString& selectorName, int cellsPerRow);
    const std::vector<BandRow>& Bands() const { return m_bands; }
    std::vector<bool> BandTicks() const;
    // Ticks, enables and marks the row's controls and selects its selector's cells.
    void ShowBand(const BandRow& row, const band_choices::BandControl& state, const BBCManager* manager) const;

    // The combo's lines from the string ids, the line's item data its row.
    static void FillCombo(QComboBox& combo, const std::vector<int>& textIds);
    // The chosen line's row, or kNoRow.
    static int ComboRow(const QComboBox* combo, int rows);
    static void SelectComboRow(QComboBox* combo, int row);

    // Tells the user what the result asks for and requests the session restart after a change;
    // false when the page refused its values.
    static bool Finish(band_choices::ApplyResult result);

private:
    void onBandClicked();

    std::vector<BandRow> m_bands;
};
