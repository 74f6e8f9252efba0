/*
 * Puts a real MainWindow over a temporary folder and drives it with mouse and keys. SetUp copies
 * the shipped pointer and catalogue into the program folder, while the user's folder is left for a
 * test to make. open() then builds the window with hooks that record messages, addresses and print
 * dialogs in the fixture, and it must run before any helper that looks up a child. showActive()
 * follows it where a test depends on the focus.
 */
#include "halvick-window/WindowFixture.h"
#include "halvick-core/DataFixtures.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTest>

namespace halvick::test {

void WindowTest::SetUp()
{
    ASSERT_TRUE(root.isValid());
    locations = {root.filePath(QStringLiteral("user")), root.filePath(QStringLiteral("program"))};
    ASSERT_TRUE(QDir().mkpath(locations.programFolder));
    for (const char* name : {"defdat32.hvkd", "catalogue.hvd"}) {
        const QString file = QString::fromLatin1(name);
        ASSERT_TRUE(QFile::copy(QDir(shippedDataFolder()).filePath(file), QDir(locations.programFolder).filePath(file)))
            << name;
    }
}

void WindowTest::TearDown()
{
    // The hooks hold this, so the window goes while the fixture is still whole.
    window.reset();
}

bool WindowTest::open()
{
    WindowHooks hooks;
    hooks.message = [this](QWidget*, const QString& text) { messages << text; };
    // Looks at onUpdateDialog when called, so a test may set or clear it after open().
    hooks.updateDialog = [this](QWidget*) {
        if (onUpdateDialog)
            onUpdateDialog();
    };
    hooks.openUrl = [this](const QUrl& url) {
        openedUrls << url;
        return true;
    };
    hooks.choosePrinter = [this](QPrinter& chosen, QWidget*) {
        // Counted before the answer, so a cancelled dialog counts too.
        ++printDialogs;
        return choosePrinter && choosePrinter(chosen);
    };
    window = std::make_unique<MainWindow>(locations, hooks);
    return window->startUp();
}

void WindowTest::showActive()
{
    window->show();
    QApplication::setActiveWindow(window.get());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::selectProduct(const QString& name)
{
    const QList<QListWidgetItem*> items = products()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    const QRect place = products()->visualItemRect(items.first());
    // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and not
    // to the list.
    QTest::mouseClick(products()->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_TRUE(items.first()->isSelected());
}

void WindowTest::typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

void WindowTest::clickCalculate()
{
    QTest::mouseClick(child<QToolButton>("cmdCalculate"), Qt::LeftButton);
}

QString WindowTest::userFile(const QString& name) const
{
    return QDir(locations.dataFolder).filePath(name);
}

void WindowTest::writeUserPointer(const QString& dataFileName)
{
    QDir().mkpath(locations.dataFolder);
    QFile pointer(userFile(kPointerFileName));
    ASSERT_TRUE(pointer.open(QIODevice::WriteOnly));
    pointer.write(dataFileName.toUtf8() + "\r\n");
}

bool WindowTest::waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The condition is tried before the clock, so one that already holds returns without
        // processing events.
        if (clock.elapsed() > 2000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace halvick::test
