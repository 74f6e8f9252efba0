// The window's picture after a calculation, saved for review, and texts that fit their labels.
#include "halvick-window/WindowFixture.h"
#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QTest>

namespace halvick::test {
namespace {

TEST_F(WindowTest, ScreenshotAndTextsFitTheirLabels)
{
    ASSERT_TRUE(open());
    showActive();
    EXPECT_EQ(window->windowTitle(), "Attenuation & Power Handling Calculator");
    EXPECT_EQ(window->size(), QSize(624, 424));
    selectProduct(QStringLiteral("CX 50-10 Solid PE"));
    typeInto(frequency(), QStringLiteral("100"));
    typeInto(runLength(), QStringLiteral("100"));
    // Calculating first puts texts into the result labels, which would otherwise be empty and
    // skipped below.
    clickCalculate();
    ASSERT_FALSE(label("lblAvePower")->text().isEmpty());

    const QString png = QStringLiteral(TEST_BINARY_DIR "/halvick-window.png");
    // save returns false when the file cannot be written, for instance because the folder is
    // missing.
    EXPECT_TRUE(window->grab().save(png)) << png.toStdString();

    for (const QLabel* item : window->findChildren<QLabel*>()) {
        if (item->text().isEmpty())
            continue;
        // The space left for the text: the label's contents, less its own margin on each of the
        // four sides.
        const QRect room = item->contentsRect().adjusted(item->margin(), item->margin(), -item->margin(), -item->margin());
        const QFontMetrics metrics(item->font());
        if (item->wordWrap()) {
            // Wrapped text keeps to the width and grows downwards, so its height is what can
            // overflow.
            const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap | int(item->alignment()), item->text());
            EXPECT_LE(needed.height(), room.height()) << item->objectName().toStdString();
        } else {
            // Text on one line can be cut off at the side or at the bottom, so both measures
            // count.
            EXPECT_LE(metrics.horizontalAdvance(item->text()), room.width()) << item->objectName().toStdString();
            EXPECT_LE(metrics.height(), room.height()) << item->objectName().toStdString();
        }
    }
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text().isEmpty())
            continue;
        // Measured against the full width of the button, with no allowance for its frame.
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width())
            << button->objectName().toStdString();
    }
}

} // namespace
} // namespace halvick::test

namespace halvick::test {
namespace {

TEST(UpdateDialog, ScreenshotAndWhereDataFilesGo)
{
    // Built without a parent or a calculator window, from the folder's name alone. The dialog must
    // name the import folder and the pointer file beneath it.
    const auto dialog = makeUpdateInformationDialog(nullptr, QStringLiteral("/home/user/.local/share/Halvick"));
    dialog->show();
    const QLabel* text = dialog->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QStringLiteral("/home/user/.local/share/Halvick/imported")));
    EXPECT_TRUE(text->text().contains(QStringLiteral("/home/user/.local/share/Halvick/defdat32.hvkd")));
    EXPECT_TRUE(dialog->grab().save(QStringLiteral(TEST_BINARY_DIR "/halvick-update-dialog.png")));
}

} // namespace
} // namespace halvick::test
