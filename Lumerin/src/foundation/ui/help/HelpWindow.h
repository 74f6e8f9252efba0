#pragma once
// The console's own help browser: the installed pages (help/ beside the program) with back,
// forward and contents, so that help works without a desktop browser or a launcher. One window
// for the process, made on first use. A page or folder that is missing gets a message naming
// it, through the UI helpers' prompts.

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QAction;
class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // The page that lists all the others, in the pages' folder.
    static constexpr char kContentsPage[] = "index.html";

    // Shows the page (a local file) in the help window and brings it to the front; topic is the
    // topic the page stands for, for the message (-1: none). False, after the message, when the
    // page or its folder is missing. While a modal dialog is open the window belongs to it, so
    // that it answers the mouse; otherwise to the active window.
    static bool Open(const QUrl& page, int topic = -1);
    // The window while it exists; null before the first page or once its owner is gone.
    static HelpWindow* Current();
    // Deletes the window (at the end of the UI helpers).
    static void CloseCurrent();
    // The message for a page that cannot be shown; empty when it can.
    static QString MissingPageMessage(const QUrl& page, int topic = -1);

    QUrl Page() const;
    QString PageTitle() const;
    bool CanGoBack() const;
    bool CanGoForward() const;
    void Back();
    void Forward();
    void ShowContents();
    // Follows a link of the shown page as a click does (relative to the page).
    void FollowLink(const QUrl& link);
    QTextBrowser* Browser() const { return m_browser; }

private:
    explicit HelpWindow(QWidget* owner);
    bool ShowPage(const QUrl& page, int topic);
    void UpdateTitle();

    QTextBrowser* m_browser = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_contents = nullptr;
};
