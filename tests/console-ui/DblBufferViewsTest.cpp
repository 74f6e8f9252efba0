// The list and tree bases, drawn on the offscreen platform and saved for a look.
#include "ui/CDblBufferList.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QTest>

namespace {

TEST(DblBufferViews, ListShowsRowsUnderItsHeaderAndTreeShowsLevels)
{
    CDblBufferList list;
    list.setHeaderLabels({QStringLiteral("Channel"), QStringLiteral("Frequency"), QStringLiteral("Duty cycle")});
    for (int channel = 1; channel <= 6; ++channel) {
        // Naming the list as parent appends the item as a top-level row and hands it to the list,
        // which deletes it. Channel 1 becomes "2412 MHz" and "7%", channel 6 "2437 MHz" and "42%".
        new QTreeWidgetItem(&list, {QString::number(channel), QStringLiteral("%1 MHz").arg(2407 + 5 * channel),
                                    QStringLiteral("%1%").arg(channel * 7)});
    }
    list.resize(320, 180);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_FALSE(list.rootIsDecorated());
    EXPECT_FALSE(list.header()->isHidden());
    // Index 2 is the row of channel 3; making it current puts a highlighted row into the picture.
    list.setCurrentItem(list.topLevelItem(2));
    const QImage listImage = list.grab().toImage();
    EXPECT_FALSE(listImage.isNull());
    listImage.save(QStringLiteral(TEST_BINARY_DIR "/console-ui-list.png"));

    CDblBufferTree tree;
    auto* network = new QTreeWidgetItem(&tree, {QStringLiteral("Office network [2]")});
    // The network item as parent makes these two the second level. They must exist before
    // expandAll, or they would stay folded in the picture.
    new QTreeWidgetItem(network, {QStringLiteral("Access point 00:11:22:33:44:55")});
    new QTreeWidgetItem(network, {QStringLiteral("Station 66:77:88:99:aa:bb")});
    new QTreeWidgetItem(&tree, {QStringLiteral("Microwave oven")});
    tree.expandAll();
    tree.resize(320, 140);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    EXPECT_TRUE(tree.isHeaderHidden());
    // The image is there to be looked at; the test compares no pixels.
    tree.grab().toImage().save(QStringLiteral(TEST_BINARY_DIR "/console-ui-tree.png"));
}

}  // namespace
