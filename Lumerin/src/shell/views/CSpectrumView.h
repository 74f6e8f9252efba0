#pragma once
// The spectrum view of template 129 until the graph windows arrive: titled, single-instance
// accessor (the view made last), a spectrum-view port that saves and opens nothing, and the
// view's open (32780) and save (32781) commands, in its context menu while a session runs,
// which run the saved-view dialogs and keep the default view in the local settings.
#include "language/CommandBars.h"
#include "ports/BSpectrumViewPort.h"
#include "views/PlaceholderView.h"

#include <cstdint>

class CSpectrumView : public PlaceholderView, public BSpectrumViewPort, public SingleInstance<CSpectrumView> {
    Q_OBJECT
public:
    static constexpr std::uint32_t kOpenViewCommand = 32780;
    static constexpr std::uint32_t kSaveViewCommand = 32781;

    explicit CSpectrumView(QWidget* parent = nullptr);

    QString SaveToTempFile() override { return {}; }
    void OpenViewFile(const QString& path, bool sensorTypeChanged) override;
    void LoadDefaultView() override {}

    // Command 32780: the open dialog when there are saved views; takes the chosen view's name.
    void OnViewOpen();
    // Command 32781: the save dialog; writes the view (no windows yet) under the chosen name.
    void OnViewSave();

    // The name of the view opened or saved last; empty for an unnamed view.
    const QString& ViewName() const { return m_viewName; }
    // 0 for the first spectrum view (command 32807), 1 for the second.
    int ViewIndex() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString DefaultViewName() const;
    // Stores the default view's name for this view and sensor mode when it changed.
    void SetAsDefaultView(const QString& name);

    CommandActions m_actions;
    QString m_viewName;
};
