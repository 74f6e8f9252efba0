#pragma once
// F1 on an open menu, wherever the focus was when it opened: the menus' topic. F1 in the main
// window outside its views: with a graph view or the devices view active, that view decides (the
// selected window's page, else the view's); otherwise the main window's topic. F1 inside a view's
// frame is the frame's own.

#include <QObject>

class CMainFrame;
class QWidget;

class MainWindowHelp : public QObject {
    Q_OBJECT

public:
    static constexpr int kMenuTopic = 30;
    static constexpr int kMainWindowTopic = 19;

    // Watches the application's keys while the main window lives (it is the parent).
    explicit MainWindowHelp(CMainFrame& frame);
    ~MainWindowHelp() override;

    // What F1 opens for a key that reached the widget; false when the widget is not the main
    // window's (a dialog, a view's frame), whose own F1 answers.
    bool ShowHelpFor(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BelongsToFrame(const QWidget* widget) const;
    void ShowActiveViewHelp();

    CMainFrame& m_frame;
};
