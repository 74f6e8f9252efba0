/*
 * Shows local help pages in a window that Open reuses from call to call. Open checks the page,
 * finds or makes the window and passes the page to ShowPage; links and the Contents button go to
 * ShowPage directly. A missing page brings a message and leaves the page shown as it was. Back and
 * Forward use the browser's own history, and the browser's signals keep the buttons and the title
 * in step with it.
 */
#include "ui/help/HelpWindow.h"

#include "format/ValueText.h"
#include "ui/UIUtilities.h"
#include "ui/UiPrompts.h"
#include "ui/forms/ButtonsOnScreen.h"
#include "ui/help/HelpStringIds.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kHelpWindowWidth = 720;
constexpr int kHelpWindowHeight = 620;

// The QPointer turns null when the window is destroyed, whether by its parent or by CloseCurrent,
// and Open then makes a new one.
QPointer<HelpWindow>& HelpWindowSlot()
{
    static QPointer<HelpWindow> window;
    return window;
}

QString NativeHelpPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The window's usual size, made smaller where the screen is (800x600), with its title bar on
// the screen, as the dialogs keep theirs.
QSize FittedSize(const QWidget& window)
{
    const QScreen* screen = window.screen();
    const int width = screen != nullptr ? screen->availableGeometry().width() - FormLoader::kTitleBarAllowance
                                        : kHelpWindowWidth;
    // Each side is limited on its own: if 640 is left of the screen's width, the window is 640
    // wide instead of 720, while its height may stay 620.
    return {std::min(kHelpWindowWidth, width), std::min(kHelpWindowHeight, FormLoader::UsableWindowHeight(window))};
}

}  // namespace

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    // An open help window must not keep the console running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(LoadResString(stringid::kHelpWindowUntitled));

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), LoadResString(stringid::kHelpBack));
    m_back->setShortcut(QKeySequence::Back);
    m_forward =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), LoadResString(stringid::kHelpForward));
    m_forward->setShortcut(QKeySequence::Forward);
    m_contents =
        bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), LoadResString(stringid::kHelpContents));
    // There is no history yet; the browser's signals connected below switch both actions from here
    // on.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_browser = new QTextBrowser(this);
    // Links go through FollowLink, which checks that their page exists.
    m_browser->setOpenLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(FittedSize(*this));
    // Escape closes the window as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WidgetWithChildrenShortcut);
    // Closing only hides the window, as it is not set to delete itself, so Open can show it again
    // with its history.
    connect(close, &QShortcut::activated, this, &QWidget::close);

    connect(m_back, &QAction::triggered, this, &HelpWindow::Back);
    connect(m_forward, &QAction::triggered, this, &HelpWindow::Forward);
    connect(m_contents, &QAction::triggered, this, &HelpWindow::ShowContents);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    // Back and Forward change the page without going through ShowPage, so the title has to follow
    // the browser.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::UpdateTitle);
}

// An empty result means that the page can be shown. The folder is checked before the file, so a
// missing folder is reported as such and not as one missing page. A topic below 0 means that no
// topic was asked for, and the message then names only the file.
QString HelpWindow::MissingPageMessage(const QUrl& page, int topic)
{
    // The local path leaves out a link's fragment, so a link to a place within a page is checked
    // by its file alone.
    const QFileInfo file(page.toLocalFile());
    const QFileInfo folder(file.absolutePath());
    if (!page.isLocalFile() || !folder.isDir())
        return FormatResourceMessage(stringid::kHelpFolderMissing, NativeHelpPath(folder.absoluteFilePath()));
    if (file.isFile())
        return {};
    const QString path = NativeHelpPath(file.absoluteFilePath());
    if (topic < 0)
        return FormatResourceMessage(stringid::kHelpPageMissing, path);
    return FormatResourceMessage(stringid::kHelpTopicPageMissing, QString::number(topic), path);
}

bool HelpWindow::Open(const QUrl& page, int topic)
{
    const QString missing = MissingPageMessage(page, topic);
    // Checked before the window is touched, so a missing page neither opens an empty window nor
    // raises the old one.
    if (!missing.isEmpty()) {
        UIUtilities::Prompts().ShowMessage(missing);
        return false;
    }
    QPointer<HelpWindow>& window = HelpWindowSlot();
    // A modal dialog blocks every window outside its own family.
    QWidget* modal = QApplication::activeModalWidget();
    // As a child of the dialog the help window takes input while the dialog runs, but it is also
    // destroyed with that dialog.
    if (window && modal != nullptr && window->parentWidget() != modal) {
        // Changing the parent hides the window and can move it, so its place is kept and restored;
        // show() below makes it visible again.
        const QRect geometry = window->geometry();
        window->setParent(modal, Qt::Window);
        window->setGeometry(geometry);
    }
    if (!window)
        window = new HelpWindow(modal != nullptr ? modal : QApplication::activeWindow());
    window->ShowPage(page, topic);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

HelpWindow* HelpWindow::Current()
{
    return HelpWindowSlot();
}

void HelpWindow::CloseCurrent()
{
    // Deleting null does nothing, so this needs no open window, and the slot clears itself.
    delete HelpWindowSlot().data();
}

bool HelpWindow::ShowPage(const QUrl& page, int topic)
{
    const QString missing = MissingPageMessage(page, topic);
    if (!missing.isEmpty()) {
        UIUtilities::Prompts().ShowMessage(missing);
        return false;
    }
    m_browser->setSource(page);
    UpdateTitle();
    return true;
}

QUrl HelpWindow::Page() const
{
    return m_browser->source();
}

QString HelpWindow::PageTitle() const
{
    return m_browser->documentTitle();
}

bool HelpWindow::CanGoBack() const
{
    return m_browser->isBackwardAvailable();
}

bool HelpWindow::CanGoForward() const
{
    return m_browser->isForwardAvailable();
}

void HelpWindow::Back()
{
    m_browser->backward();
}

void HelpWindow::Forward()
{
    m_browser->forward();
}

void HelpWindow::ShowContents()
{
    // The contents page is looked for in the folder of the page shown, so a page must have been
    // shown before; Open sees to that.
    const QFileInfo shown(Page().toLocalFile());
    ShowPage(QUrl::fromLocalFile(shown.absoluteDir().filePath(QString::fromLatin1(kContentsPage))), -1);
}

void HelpWindow::FollowLink(const QUrl& link)
{
    ShowPage(Page().resolved(link), -1);
}

void HelpWindow::UpdateTitle()
{
    const QString title = PageTitle();
    setWindowTitle(title.isEmpty() ? LoadResString(stringid::kHelpWindowUntitled)
                                   : FormatResourceMessage(stringid::kHelpWindowTitle, title));
}
