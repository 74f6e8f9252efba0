#pragma once
// Base of every document view of the console. The main window and the view's frame call these
// operations; each default does nothing (QueryClose agrees to closing).

#include <QWidget>

class CBaseView : public QWidget {
    Q_OBJECT

public:
    // Help topic of every view window without one of its own.
    static constexpr int kHelpTopic = 19;

    // QueryClose answers: the view agrees to the main window closing, or cancels the close.
    static constexpr int kCloseAgreed = 1;
    static constexpr int kCloseCancelled = 2;

    explicit CBaseView(QWidget* parent = nullptr);
    ~CBaseView() override;

    // Begin receiving session data (open buffers, start timers).
    virtual void StartView();
    // Stop receiving and release the stream objects.
    virtual void StopView();
    // kCloseAgreed or kCloseCancelled.
    virtual int QueryClose();
    // Puts the view's own control panel into the shared control-panel host; true when shown.
    virtual bool ShowControlPanel();
    // The view's frame has just become the active one: created, chosen from the menu bar or
    // the tool bar, by its tab or by Ctrl+Tab.
    virtual void OnViewActivated();
    // Another view's frame became the active one (a running drag ends here).
    virtual void OnViewDeactivated();
    // F1 in the view: opens the view's own help and answers true, or answers false for the
    // frame's topic (the default).
    virtual bool ShowHelp();
    // The help topic F1 opens when ShowHelp answers false: the views' topic unless the view
    // has its own.
    virtual int HelpTopic() const;
    // The theme changed; the theme colours are already re-read.
    virtual void OnThemeChanged();
    // The console setting that inverts the plot colours changed.
    virtual void OnWhitePlotChanged();
    // The console's date format setting changed.
    virtual void OnDateFormatChanged();
};
