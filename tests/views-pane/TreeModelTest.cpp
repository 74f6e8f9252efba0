// The device tree model over a tree without a window: group nodes with counts, the order of
// device items, what updates change, colliding captions and out-of-range transmitter counts.

#include "FakeDeviceTree.h"
#include "PaneTestSupport.h"

#include "pane/DevicePaneModel.h"

#include <gtest/gtest.h>

namespace {

using panetest::Device;
using panetest::FakeDeviceTree;
using panetest::Network;

// Feeds hand-made device records to the model and compares the whole tree with an expected list of
// lines, indented two spaces a level. The model writes to a fake tree, which also counts changes,
// so a test can tell an update that did nothing from one that rebuilt the same picture. Records
// with a trailing 0 are down events and take a device out; the others add or update it. Most tests
// end a step by checking that emptied group nodes went too.
class TreeModelTest : public ::testing::Test {
protected:
    TreeModelTest() { model.Open(session.Sources()); }

    QStringList Picture() const { return tree.Picture(); }

    panetest::PaneSession session;
    FakeDeviceTree tree;
    // Declared after the tree and the session because it refers to them: members are destroyed in
    // reverse order, so the model goes first.
    DevicePaneModel model{tree};
};

TEST_F(TreeModelTest, NetworksOfOneCategoryShareACountedNodeInCaseInsensitiveOrder)
{
    model.OnRecord(Network("charlie", 3, -7), DeviceKind::Bss);
    model.OnRecord(Network("alpha", 1, -7), DeviceKind::Bss);
    // Plain character order would put "Bravo" first, as capitals sort before small letters; the
    // expected picture has it between the other two.
    model.OnRecord(Network("Bravo", 2, -7), DeviceKind::Bss);
    EXPECT_EQ(Picture(), QStringList({"Wi-Fi APs (Known) [3] *", "  alpha #", "  Bravo #", "  charlie #"}));

    // The trailing 0 makes this a down event: Bravo goes and the count falls from 3 to 2 while the
    // node stays.
    model.OnRecord(Network("Bravo", 2, -7, 0), DeviceKind::Bss);
    EXPECT_EQ(Picture(), QStringList({"Wi-Fi APs (Known) [2] *", "  alpha #", "  charlie #"}));
    EXPECT_EQ(model.DeviceCount(), 2u);

    model.OnRecord(Network("alpha", 1, -7, 0), DeviceKind::Bss);
    model.OnRecord(Network("charlie", 3, -7, 0), DeviceKind::Bss);
    EXPECT_EQ(model.Groups().Size(), 0u);
    EXPECT_EQ(model.DeviceCount(), 0u);
    // The last device gone, the placeholder is back.
    EXPECT_EQ(Picture(), QStringList({"No devices to show"}));
    EXPECT_TRUE(model.PlaceholderShown());
}

TEST_F(TreeModelTest, ANetworkOfTransmittersHangsBelowItsSupercategoryCategoryAndNetworkNodes)
{
    // One record with three transmitters: each node above counts 3, so the counts are of
    // transmitters, not of records.
    model.OnRecord(Device(7, panetest::kNetworkClassifier, 3), DeviceKind::Interferer);
    EXPECT_EQ(Picture(), QStringList({"S [3] *", "  C [3] *", "    N 7 [3] * #", "      Transmitter 1 #",
                                      "      Transmitter 2 #", "      Transmitter 3 #"}));

    // A single device of the same category counts into S and C and sits beside N in order.
    model.OnRecord(Device(8, panetest::kSingleClassifier, 1), DeviceKind::Interferer);
    // S and C rise to 3 + 1 = 4, while N 7 keeps its own 3. The new device sorts before N 7
    // although it came later.
    EXPECT_EQ(Picture(), QStringList({"S [4] *", "  C [4] *", "    microwave #", "    N 7 [3] * #", "      Transmitter 1 #",
                                      "      Transmitter 2 #", "      Transmitter 3 #"}));
    // This record is built only for its id. The classifier 0 and the single transmitter differ
    // from the stored device, so the lookup relies on the id not depending on them.
    const DisplayDevice* network = model.Find(Device(7, 0, 1)->uniqueId());
    ASSERT_NE(network, nullptr);
    // The item index counts from 0, so 1 names Transmitter 2.
    EXPECT_EQ(network->GetFinderTitle(1), "N 7 -- Transmitter 2");
}

TEST_F(TreeModelTest, AnUnchangedUpdateLeavesTheTreeAloneAndACountChangeReplacesTheDevice)
{
    model.OnRecord(Device(7, panetest::kNetworkClassifier, 3), DeviceKind::Interferer);
    model.OnRecord(Device(8, panetest::kSingleClassifier, 1), DeviceKind::Interferer);
    const int before = tree.changes;
    // An equal record built anew, so the model has to compare contents rather than pointers to see
    // that nothing changed.
    model.OnRecord(Device(8, panetest::kSingleClassifier, 1), DeviceKind::Interferer);
    EXPECT_EQ(tree.changes, before);

    model.OnRecord(Device(7, panetest::kNetworkClassifier, 2), DeviceKind::Interferer);
    // One transmitter fewer: N 7 falls to 2, and S and C to 2 + 1 = 3.
    EXPECT_EQ(Picture(), QStringList({"S [3] *", "  C [3] *", "    microwave #", "    N 7 [2] * #", "      Transmitter 1 #",
                                      "      Transmitter 2 #"}));
    EXPECT_EQ(tree.staleDeletes, 0);
}

TEST_F(TreeModelTest, CategoriesChangeOnNetworksButNeverOnAdHocNetworksOrInterferers)
{
    model.OnRecord(Network("Office", 1, -3), DeviceKind::Bss);
    auto adHoc = Network("Laptop", 2, -2);
    adHoc->flagA = 1;
    model.OnRecord(std::move(adHoc), DeviceKind::Bss);
    model.OnRecord(Device(8, panetest::kSingleClassifier, 1), DeviceKind::Interferer);
    const QStringList before = Picture();

    DeviceTreeContext context = model.Context();
    // A refusal must leave the tree and the stored record as they were; the checks below look at
    // both.
    EXPECT_FALSE(model.Find(Network("Laptop", 2, -2)->uniqueId())->ChangeCategory(context, -7));
    EXPECT_FALSE(model.Find(Device(8, 0, 1)->uniqueId())->ChangeCategory(context, -7));
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(model.Find(Network("Laptop", 2, -2)->uniqueId())->Record().category, -2);

    model.ChangeDeviceCategory(Network("Office", 1, -3)->uniqueId(), -6);
    EXPECT_TRUE(Picture().contains("Wi-Fi APs (In-Network) [1] *"));
    // Office was the only device in its old category, so the old node has to vanish with the move
    // instead of staying behind empty.
    EXPECT_FALSE(Picture().join('|').contains("Unknown"));
    // A later record of the network with the category the session now gives keeps it there.
    const int before2 = tree.changes;
    // The record matches what the move already stored, category -6, so it must not touch the tree.
    model.OnRecord(Network("Office", 1, -6), DeviceKind::Bss);
    EXPECT_EQ(tree.changes, before2);
}

TEST_F(TreeModelTest, UnknownCategoriesAndClassifiersGetTheirFixedTexts)
{
    model.OnRecord(Network("Office", 1, 55), DeviceKind::Bss);
    model.OnRecord(Device(9, panetest::kUnknownClassifier, 3), DeviceKind::Interferer);
    // Category 55 has no caption, which leaves only the count. The unknown classifier gives one
    // plain item counted as 1, although its record has three transmitters.
    EXPECT_EQ(Picture(), QStringList({" [1] *", "  Office #", "Unknown Category [1] *", "  Unknown Device #"}));
    // Its texts never match the composed ones: every update places it again.
    const int before = tree.changes;
    model.OnRecord(Device(9, panetest::kUnknownClassifier, 3), DeviceKind::Interferer);
    EXPECT_GT(tree.changes, before);
    // Placing the device again must reuse or replace its group, not add a third one.
    EXPECT_EQ(model.Groups().Size(), 2u);
}

TEST_F(TreeModelTest, CollidingCaptionsMakeNodesOfTheirOwnAndLeaveNothingBehindInEitherOrder)
{
    // A device filed T > S beside S > C: its category node is its own, below T.
    kestor::Classifier gadget = testcommon::MakeClassifier(50, u"Gadget", u"S");
    // With supercategory T and category S the device is filed T > S, so the caption S now stands
    // both at the top and on the second level.
    testcommon::SetRecordText(gadget.supercategory, u"T");
    session.session.canned.classifiers.push_back(gadget);
    // Both passes use the same model and tree, so the second also proves that the first left
    // nothing behind. The flag picks which device goes first.
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst);
        model.OnRecord(Device(8, panetest::kSingleClassifier, 1), DeviceKind::Interferer);
        model.OnRecord(Device(11, 50, 1), DeviceKind::Interferer);
        EXPECT_EQ(Picture(),
                  QStringList({"S [1] *", "  C [1] *", "    microwave #", "T [1] *", "  S [1] *", "    Gadget #"}));
        model.OnRecord(Device(firstGoesFirst ? 8 : 11, firstGoesFirst ? panetest::kSingleClassifier : 50, 1, 0),
                       DeviceKind::Interferer);
        // Three lines are one device with its two group nodes; removing the other device took only
        // its own nodes along.
        EXPECT_EQ(Picture().size(), 3);
        model.OnRecord(Device(firstGoesFirst ? 11 : 8, firstGoesFirst ? 50 : panetest::kSingleClassifier, 1, 0),
                       DeviceKind::Interferer);
        EXPECT_EQ(model.Groups().Size(), 0u);
        EXPECT_EQ(tree.staleDeletes, 0);
        EXPECT_EQ(Picture(), QStringList({"No devices to show"}));
    }
}

TEST_F(TreeModelTest, TransmitterCountsOutsideOneToEightAreHeldWithin)
{
    model.OnRecord(Device(7, panetest::kNetworkClassifier, 12), DeviceKind::Interferer);
    model.OnRecord(Device(8, panetest::kSingleClassifier, 0), DeviceKind::Interferer);
    const DisplayDevice* many = model.Find(Device(7, 0, 1)->uniqueId());
    const DisplayDevice* none = model.Find(Device(8, 0, 1)->uniqueId());
    ASSERT_NE(many, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(many->ItemCount(), 8);
    EXPECT_EQ(none->ItemCount(), 1);
    // The groups count the held values, 8 + 1 = 9, not the 12 + 0 of the records. Removal has to
    // subtract the same held values for the nodes to empty.
    EXPECT_TRUE(Picture().contains("S [9] *"));
    // A down event without transmitters takes both out again, whole.
    model.OnRecord(Device(7, panetest::kNetworkClassifier, 0, 0), DeviceKind::Interferer);
    model.OnRecord(Device(8, panetest::kSingleClassifier, 0, 0), DeviceKind::Interferer);
    EXPECT_EQ(Picture(), QStringList({"No devices to show"}));
    EXPECT_EQ(tree.staleDeletes, 0);
}

}  // namespace
