// Life of the UIUtilities object, tooltips, event pumping, the copy menu and help topics.
#include "ui/UIUtilities.h"

#include "format/ValueText.h"
#include "support/AppPaths.h"
#include "ui/ToolTipStyle.h"
#include "ui/UiPrompts.h"
#include "ui/UiStringIds.h"
#include "ui/help/HelpWindow.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>

namespace {

UIUtilities* g_instance = nullptr;

// Holds the replaceable function that opens a help page. It is a function static, so it is ready
// on first use whatever the start-up order of other globals; the default forwards to HelpWindow
// with its arguments swapped.
UIUtilities::HelpOpener& HelpOpenerSlot()
{
    static UIUtilities::HelpOpener opener = [](int topic, const QUrl& page) { return HelpWindow::Open(page, topic); };
    return opener;
}

}  // namespace

UIUtilities::UIUtilities()
{
    RampTable();
    // The wake-up delay of tooltips is a style hint of the application's style.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
        && qobject_cast<ToolTipStyle*>(QApplication::style()) == nullptr) {
        // A fresh style is created by name rather than wrapping the current one, because setStyle
        // deletes the style it replaces. The casts above skip programs without a QApplication and
        // a style that is already wrapped.
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        QApplication::setStyle(new ToolTipStyle(base, kToolTipWakeUpMs));
    }
}

UIUtilities::~UIUtilities() = default;

// Creates the object on the first call and returns the same one until ReleaseInstance, which owns
// its deletion; a later call then makes a new one.
UIUtilities* UIUtilities::CreateInstance()
{
    if (g_instance == nullptr)
        g_instance = new UIUtilities();
    return g_instance;
}

void UIUtilities::ReleaseInstance()
{
    HelpWindow::CloseCurrent();
    delete g_instance;
    g_instance = nullptr;
}

void UIUtilities::CreateToolTip(QWidget* parent)
{
    if (parent == nullptr)
        return;
    parent->setAttribute(Qt::WA_AlwaysShowToolTips);
    parent->setToolTipDuration(kToolTipDisplayMs);
    // An existing filter among the direct children is looked for first, so that repeated calls
    // don't stack filters on one widget.
    if (parent->findChild<ToolTipFilter*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        parent->installEventFilter(new ToolTipFilter(parent, kToolTipDisplayMs, kToolTipMaxWidth));
}

// Fills each line greedily, measuring it with the candidate word added. With a limit of 100, words
// 40 wide and spaces 5 wide, two words take 85 and the third would make 130, so it starts a new
// line. Runs of spaces collapse, and an empty paragraph stays as an empty line.
QString UIUtilities::WrapToolTipText(const QString& text, const QFont& font, int maxWidth)
{
    const QFontMetrics metrics(font);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            // A word wider than the limit still gets placed when the line is empty; it is never
            // split.
            if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > maxWidth) {
                lines.append(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

void UIUtilities::PumpMessages()
{
    // Mouse and key events stay queued for a later loop, so a click can't start another command in
    // the middle of the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UIUtilities::PumpPaintMessages()
{
    // Widgets post their repaints to the top-level window as update requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void UIUtilities::SetWindowTextRefresh(QWidget* child, const QString& text)
{
    if (child == nullptr)
        return;
    // The parent repaints the area behind the child too, which clears the old text where the child
    // doesn't paint its own background.
    if (QWidget* parent = child->parentWidget())
        parent->update(child->geometry());
    // Set by property name, so it works for labels, buttons and other widgets with a text property
    // without knowing their class.
    child->setProperty("text", text);
}

bool UIUtilities::TrackCopyMenu(QWidget* owner)
{
    return TrackCopyMenu(owner, QCursor::pos());
}

bool UIUtilities::TrackCopyMenu(QWidget* owner, const QPoint& at)
{
    QMenu menu(owner);
    QAction* exportData = menu.addAction(LoadResString(stringid::kExportDataMenuText));
    exportData->setData(kExportDataCommand);
    const QAction* chosen = menu.exec(at);
    // exec gives null when the menu is closed without a choice, which counts as false.
    return chosen != nullptr && chosen->data().toInt() == kExportDataCommand;
}

// Builds the path from the number alone, so topic 12 becomes help/12.html beside the program;
// whether the page exists is not checked here.
QUrl UIUtilities::HelpTopicPage(int topic)
{
    const std::filesystem::path page =
        AppPaths::RunningProgramFolder() / "help" / (std::to_string(topic) + ".html");
    return QUrl::fromLocalFile(QString::fromStdString(page.string()));
}

bool UIUtilities::ShowHelpTopic(int topic)
{
    const HelpOpener& opener = HelpOpenerSlot();
    return opener ? opener(topic, HelpTopicPage(topic)) : false;
}

UIUtilities::HelpOpener UIUtilities::SetHelpOpener(HelpOpener opener)
{
    // The previous opener is handed back so that a caller can restore it. An empty opener is
    // accepted and makes ShowHelpTopic return false.
    HelpOpener previous = std::move(HelpOpenerSlot());
    HelpOpenerSlot() = std::move(opener);
    return previous;
}
