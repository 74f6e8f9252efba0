#pragma once
// The spectrum view: the graph view of the console's two spectrum windows. It adds the view's
// name and caption, the saved views of the sensor mode (through the saved-view dialogs port),
// the default view per view index and sensor mode, the view file that travels with a recording
// and the view's own commands (open, save, new and one per graph kind) with their enabling.

#include "view/ui/CGraphView.h"
#include "window/ui/CGraphWnd.h"  // complete for the view's window pointers

#include "ports/BSpectrumViewPort.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>

class SavedViewDialogs;

class CSpectrumView : public CGraphView, public BSpectrumViewPort {
    Q_OBJECT

public:
    // dataFolder: where the clipboard transfer file goes (AppPaths::DataFolder()). The view
    // takes the lowest view index no living spectrum view holds.
    explicit CSpectrumView(std::filesystem::path dataFolder, QWidget* parent = nullptr);
    ~CSpectrumView() override;

    // The spectrum view constructed last while it lives; null otherwise.
    static CSpectrumView* GetInstance();
    // "WIFI" or "RFID": kind -1 asks the session, 0 is Wi-Fi, any other RFID.
    static std::string_view GetSensorModeKey(int kind);

    unsigned ViewIndex() const { return m_viewIndex; }
    // The name of the view opened or saved last; empty for an unnamed view.
    const QString& ViewName() const { return m_viewName; }

    // Loads the saved view of that name from the sensor mode's folder; an empty name, or one
    // that does not load, leaves the view unnamed.
    void OpenView(const QString& name);
    using CGraphView::OpenView;
    // Runs the save dialog and writes every window under the name chosen.
    void SaveView() override;
    void UpdateCaption() override;
    void ShowViewHelp() override;
    // Stores the name as this view's default for the sensor mode.
    void SetAsDefaultView(const QString& name);

    // Command 32780: after the save question, the open dialog when there are saved views.
    void OnViewOpen();
    // Command 32782: after the save question, an empty unnamed view.
    void OnNewView();

    // --- BSpectrumViewPort
    QString SaveToTempFile() override;
    void OpenViewFile(const QString& path, bool sensorTypeChanged) override;
    void LoadDefaultView() override;

    // --- CGraphView
    void UpdateActions() override;
    void OnSensorTypeChanged(int newSensorType) override;

private:
    void CreateViewActions();
    void BuildViewMenu();
    void RunViewCommand(std::uint32_t command);
    // The sensor mode the view's saved and default views belong to: the previous one while a
    // sensor-type change asks to save the view, else the session's.
    int ModeKind() const;
    int SaveSensorType() const;
    QString DefaultViewName() const;
    // A saved view whose file cannot be parsed is reported, and true answered: the windows on
    // screen stay as they are.
    bool ReportDamagedView(const QString& name);
    // The parser's reason when the saved view of that name cannot be parsed; empty otherwise.
    QString SavedViewDamage(const QString& name);
    // The box of a damaged view (messageId takes the view's name and the parser's reason).
    void ShowDamagedView(int messageId, const QString& name, const QString& damage);
    // Into an empty view: the default view of the sensor mode or, when its file is damaged, the
    // predefined view in its place with a box that says so.
    void OpenDefaultView();
    // The installation's predefined view of this view index, unnamed; false when there is none
    // that loads (the view stays empty).
    bool OpenPredefinedView();

    const unsigned m_viewIndex;
    QString m_viewName;
    // The view file of a recording stays through the sensor-type change of its play-back.
    bool m_playbackView = false;
    // The sensor type a save goes under while a sensor-type change asks to save; 0 otherwise.
    int m_saveSensorType = 0;
    std::map<std::uint32_t, QAction*> m_viewActions;
};
