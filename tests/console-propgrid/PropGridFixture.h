#pragma once
// A shown grid over the English language library's forms, a receiver that logs the grid's
// notifications, and pictures saved as pictures/console-propgrid/<name>.png in the build.
#include "common/EnglishLanguageTree.h"
#include "support/StringTable.h"
#include "ui/propgrid/CPropGridItem.h"
#include "ui/propgrid/PropGrid.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace propgrid_test {

// Texts of the rows (ids of the tests' own).
constexpr int kOnText = 990201;
constexpr int kOffText = 990202;
constexpr int kColourText = 990203;
constexpr int kFirstButtonText = 990204;
constexpr int kSecondButtonText = 990205;
constexpr int kCheckText = 990206;
constexpr int kCaption = 990207;
constexpr int kValueText = 990208;

class NotifyLog : public QObject {
public:
    explicit NotifyLog(PropGrid& grid)
    {
        connect(&grid, &PropGrid::notify, this,
                [this](int code, CPropGridItem* item) {
                    if (code != propgrid::kDrawRow) {
                        events.emplace_back(code, item);
                    }
                },
                Qt::DirectConnection);
    }
    int Count(int code, const CPropGridItem* item) const
    {
        int count = 0;
        for (const auto& [eventCode, eventItem] : events) {
            count += eventCode == code && eventItem == item ? 1 : 0;
        }
        return count;
    }

    std::vector<std::pair<int, CPropGridItem*>> events;
};

inline QImage SavePicture(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = QStringLiteral(TEST_BINARY_DIR "/pictures/console-propgrid");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

class GridTest : public ::testing::Test {
protected:
    GridTest() : log(grid)
    {
        StringTable::Instance().Load({{kOnText, QStringLiteral("On")},
                                      {kOffText, QStringLiteral("Off")},
                                      {kColourText, QStringLiteral("Colour")},
                                      {kFirstButtonText, QStringLiteral("Reset")},
                                      {kSecondButtonText, QStringLiteral("Apply")},
                                      {kCheckText, QStringLiteral("Auto")},
                                      {kCaption, QStringLiteral("Centre")},
                                      {kValueText, QStringLiteral("Peak")}});
        grid.resize(360, 400);
    }
    ~GridTest() override { StringTable::Instance().Reset(); }

    void SetUp() override { ASSERT_TRUE(language.IsLoaded()); }

    // Shows the grid and waits until it has painted, so every visible row made its form.
    void Show()
    {
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        Paint();
    }
    void Paint()
    {
        grid.viewport()->repaint();
        QApplication::processEvents();
    }
    // The form a row shows in its value cell.
    QWidget* Form(CPropGridItem* item) const { return grid.itemWidget(item, PropGrid::kValueColumn); }
    template <typename T>
    T* Control(CPropGridItem* item, int id) const
    {
        QWidget* form = Form(item);
        return form != nullptr ? form->findChild<T*>(QStringLiteral("c%1").arg(id)) : nullptr;
    }
    // A click at the middle of the row's caption or value cell.
    void ClickRow(CPropGridItem* item, int column = PropGrid::kCaptionColumn)
    {
        const QRect cell = grid.visualRect(grid.indexFromItem(item, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void DeleteLaterNow() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    EnglishLanguageTree language;
    PropGrid grid;
    NotifyLog log;
};

}  // namespace propgrid_test
