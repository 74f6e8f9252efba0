#pragma once
// A calculator window over a copy of the shipped catalogue, with every desktop hook answered.
#include "halvick-core/DataFixtures.h"
#include "ui/MainWindow.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace halvick::test {

// A number as the window shows it: with the user's decimal separator.
inline QString shown(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', QLocale::system().decimalPoint());
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window and runs its start-up; false when the start-up failed.
    bool open();
    // Shows the window and waits until it has the focus.
    void showActive();

    template <typename T>
    T* child(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLabel* label(const char* name) const { return child<QLabel>(name); }
    QLineEdit* frequency() const { return child<QLineEdit>("txtFrequency"); }
    QLineEdit* runLength() const { return child<QLineEdit>("txtRunLength"); }
    QListWidget* products() const { return child<QListWidget>("lstProducts"); }

    // Selects a product by name, as a click in the list does.
    void selectProduct(const QString& name);
    // Replaces a box's text by typing it.
    void typeInto(QLineEdit* box, const QString& text);
    void clickCalculate();
    void writeUserPointer(const QString& dataFileName);
    QString userFile(const QString& name) const;
    // Processes events until condition holds or two seconds pass.
    static bool waitUntil(const std::function<bool()>& condition);

    QTemporaryDir root;
    DataLocations locations;
    QStringList messages;
    std::function<void()> onUpdateDialog;
    // What the user picks in the print dialog; cancels without it.
    std::function<bool(QPrinter&)> choosePrinter;
    int printDialogs = 0;
    QList<QUrl> openedUrls;
    std::unique_ptr<MainWindow> window;
};

} // namespace halvick::test
