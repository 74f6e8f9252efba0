// Pictures of the demo grid for review (pictures/console-propgrid/*.png in the build): every
// kind of row, nothing and then a row of each editing kind selected, then read-only and locked.
#include "console-propgrid/DemoGrid.h"

#include <QLineEdit>

namespace {

using namespace propgrid_test;

class Pictures : public GridTest {
protected:
    Pictures() { BuildDemoGrid(grid, demo); }

    // The picture, after checking that the value cell of a form row is the form's, not text.
    QImage Take(const QString& name)
    {
        Paint();
        return SavePicture(grid, name);
    }

    DemoGrid demo;
};

TEST_F(Pictures, DemoGridInEveryState)
{
    Show();
    const QImage plain = Take(QStringLiteral("demo"));
    // The trace row's value cell is its form (on the value colour), the category's caption is not.
    const QRect traceValue = grid.ValueCellRect(*demo.trace);
    EXPECT_EQ(plain.pixelColor(traceValue.left() + traceValue.width() - 45, traceValue.top() + 2), grid.BackColor());
    const QRect traceCaption = grid.visualRect(grid.indexFromItem(demo.trace, PropGrid::kCaptionColumn));
    EXPECT_EQ(plain.pixelColor(traceCaption.right() - 2, traceCaption.top() + 2), grid.LineColor());

    ClickRow(demo.centre, PropGrid::kValueColumn);
    const QImage spin = Take(QStringLiteral("demo-selected-spin"));
    const QRect centre = grid.visualRect(grid.indexFromItem(demo.centre, PropGrid::kCaptionColumn));
    EXPECT_EQ(spin.pixelColor(centre.center().x(), centre.top() + 2), grid.palette().color(QPalette::Highlight));

    ClickRow(demo.note, PropGrid::kValueColumn);
    auto* edit = qobject_cast<QLineEdit*>(demo.note->GetInplaceEdit());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral(" corner"));
    Take(QStringLiteral("demo-selected-text"));

    ClickRow(demo.band, PropGrid::kValueColumn);
    Take(QStringLiteral("demo-selected-drop-down"));

    ClickRow(demo.bandwidth, PropGrid::kValueColumn);
    Take(QStringLiteral("demo-selected-read-only"));

    // Locked and read-only rows.
    demo.marker->SetOnOffReadOnly(true);
    demo.tools->SetReadOnly(true);
    demo.trace->SetReadOnly(true);
    demo.amplitude->SetReadOnly(true);
    demo.resolution->SetReadOnly(true);
    demo.frequency->SetReadOnly(true);
    demo.actions->SetReadOnly(true);
    demo.reference->SetReadOnly(true);
    demo.scale->SetReadOnly(true);
    demo.note->SetReadOnly(true);
    grid.setCurrentItem(nullptr);
    grid.clearFocus();
    Take(QStringLiteral("demo-read-only-locked"));
}

}  // namespace
