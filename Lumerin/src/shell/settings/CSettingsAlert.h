#pragma once
// The alert page (form 744): three tabs, each with a threshold list and its switches: device
// alerts with the categories that raise a security alert (tab 0), spectrum alerts (tab 1) and
// channel alerts (tab 2). An edited threshold is checked once its editor has closed; Apply
// writes everything into the alert settings and has the main window re-evaluate its alerts.
#include "settings/AlertCategoryChoice.h"
#include "settings/AlertThresholdTable.h"
#include "settings/CSettingsBaseDlg.h"

#include <array>

class AlertThresholdModel;
class CSettingsAlertList;
class QCheckBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CSettingsAlert : public CSettingsBaseDlg {
    Q_OBJECT
public:
    static constexpr int kTemplate = 744;
    static constexpr int kListText = 783;
    static constexpr int kTitle = 793;
    static constexpr int kHelpTopic = 57;
    static constexpr int kTabs = 2047;
    static constexpr int kDefaults = 1118;
    static constexpr int kCategories = 1259;
    static constexpr int kCategoryCaption = 792;
    static constexpr int kCategoryWidth = 350;
    // The icons of bitmap 747 (15 pixels wide, green transparent) on tab 0.
    static constexpr int kIconBitmap = 747;
    static constexpr int kIconWidth = 15;
    static constexpr int kHighIcon = 2048;
    static constexpr int kLowIcon = 2049;
    // The chosen categories' colour while security alerts are on (COLORREF 0xBCBCFC).
    static constexpr QRgb kChosenCategoryColor = AlertThresholdTable::kHighColor;

    explicit CSettingsAlert(CSettings& dialog);

    bool Apply() override;
    void Load() override;

    // The model of a list (tests look at it without pixels).
    const AlertThresholdModel& Thresholds(AlertThresholdList list) const;
    const AlertCategoryChoice& Categories() const { return m_categories; }

protected:
    void OnInitDialog() override;

private:
    struct ListControls {
        AlertThresholdList list;
        int listId;
        int switchId;
        CSettingsAlertList* view = nullptr;
        AlertThresholdModel* model = nullptr;
        QCheckBox* alertSwitch = nullptr;
    };
    ListControls& controls(AlertThresholdList list);
    void bindList(ListControls& list);
    // A switch of a list or of the security alerts.
    void onSwitchClicked();
    void onDefaults();
    void onCategoryChanged(QTreeWidgetItem* item);
    // The edit of a list's cell, run once its editor has closed.
    void checkEdit(AlertThresholdList list, int row, int column, const QString& text);
    // Ends open edits and runs their pending checks.
    void finishEdits();
    // The enables and colours that follow the switches.
    void followSwitches();
    void fillCategories();
    void colourCategories();

    std::array<ListControls, 3> m_lists;
    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_channelOnBss = nullptr;
    QCheckBox* m_deviceOnBss = nullptr;
    QCheckBox* m_security = nullptr;
    QTreeWidget* m_categoryList = nullptr;
    AlertCategoryChoice m_categories;
    bool m_filling = false;
};
