// The channel-set editor over a grid of plain records: its categories built from a loaded
// channel set, band mode switches, a first channel chosen after the last one, the numbering of
// the selected channels across bands, and seventeen bands, whose rows past id 281 still count.

#include "PanelTestSupport.h"

#include "bbc/BBCChannel.h"
#include "panels/CChannelSetEditor.h"
#include "panels/ChannelSetRows.h"
#include "panels/PanelStringIds.h"
#include "propgrid/PropGridCodes.h"
#include "settings/CChannelSetSettings.h"
#include "xml/BXmlDocument.h"
#include "xml/BXmlElement.h"

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <utility>

namespace {

using namespace paneltest;
using ::testing::ElementsAre;
using ::testing::Pair;

// The three mode values double as positions in a band's mode combo: ChooseMode casts them to the
// selection, and the build test expects 0 for a whole band, 1 for a range and 2 for a band left
// out.
constexpr std::uint32_t kWhole = CChannelSetSettings::kWholeBand;
constexpr std::uint32_t kRange = CChannelSetSettings::kPartOfBand;
constexpr std::uint32_t kLeftOut = CChannelSetSettings::kBandLeftOut;

// The setters store and report nothing back, so a selection written by a test reaches the editor
// only when the test also calls ApplyItemChange.
struct FakeBandRow : ChannelSetBandRow {
    QString GetCaption() const override { return caption; }
    int GetSelection() const override { return selection; }
    void SetSelection(int value) override { selection = value; }
    void SetExpanded(bool value) override { expanded = value; }

    QString caption;
    int selection = 0;
    QStringList modes;
    unsigned id = 0;
    bool expanded = false;
};

// Value and entries are independent here: SetEntries leaves the value as it was, and SetValue
// accepts text that is not in the list. An editor that refills the list but forgets the value is
// therefore caught by the tests.
struct FakeChannelRow : ChannelSetChannelRow {
    QString GetValue() const override { return value; }
    void SetValue(const QString& text) override { value = text; }
    QStringList GetEntries() const override { return entries; }
    void SetEntries(const QStringList& list) override { entries = list; }
    void SetReadOnly(bool on) override { readOnly = on; }

    int captionId = 0;
    unsigned id = 0;
    // Points at a row owned by the grid; it lets a test check that a channel row was added under
    // the right band.
    const FakeBandRow* category = nullptr;
    QString value;
    QStringList entries;
    bool readOnly = false;
};

// Stands in for the property grid and owns the rows that the editor adds. The editor works with
// references to them, so the grid has to be alive whenever a change is applied.
class FakeGrid : public ChannelSetGrid {
public:
    ChannelSetBandRow& AddBandCategory(const QString& bandName, int selection, const QStringList& modes,
                                       unsigned id) override
    {
        auto row = std::make_unique<FakeBandRow>();
        row->caption = bandName;
        row->selection = selection;
        row->modes = modes;
        row->id = id;
        bands.push_back(std::move(row));
        return *bands.back();
    }
    ChannelSetChannelRow& AddChannelRow(ChannelSetBandRow& category, int captionId, unsigned id) override
    {
        auto row = std::make_unique<FakeChannelRow>();
        row->captionId = captionId;
        row->id = id;
        // The downcast holds because AddBandCategory is what creates this grid's band rows; a
        // category from another kind of grid must not be passed here.
        row->category = &static_cast<FakeBandRow&>(category);
        channels.push_back(std::move(row));
        return *channels.back();
    }

    FakeBandRow& Band(int band) const { return *bands.at(static_cast<std::size_t>(band)); }
    // Relies on the editor adding two channel rows per band, first then last, in band order: band
    // 3 has its rows at 6 and 7. A missing row makes at() throw instead of reading past the end.
    FakeChannelRow& First(int band) const { return *channels.at(2 * static_cast<std::size_t>(band)); }
    FakeChannelRow& Last(int band) const { return *channels.at(2 * static_cast<std::size_t>(band) + 1); }

    // Held by pointer so that the references handed to the editor stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<FakeBandRow>> bands;
    std::vector<std::unique_ptr<FakeChannelRow>> channels;
};

// The selected channels by name, with their positions.
std::map<QString, std::int32_t> Selection(CChannelSetSettings& set, const BBCManager& manager)
{
    std::map<QString, std::int32_t> selected;
    QString id;
    std::int32_t position = 0;
    // Runs until the set reports no further channel. The tests call this several times on one set,
    // so a finished walk must not keep the next one from starting at the first channel.
    while (set.GetNextChannel(id, position)) {
        const BBCChannel* channel = manager.FindChannel(id);
        // A channel the manager cannot find stays in the map under its raw id, so the size checks
        // still count it. Two channels of the same name would collapse into one entry and make the
        // size too small.
        selected.emplace(channel != nullptr ? channel->GetName() : id, position);
    }
    return selected;
}

// The bands the set lists for display, each with the number of its first selected channel. The
// set's order is kept, since the tests look at the front and the back.
std::vector<std::pair<QString, std::int32_t>> DisplayItems(const CChannelSetSettings& set)
{
    std::vector<std::pair<QString, std::int32_t>> items;
    for (int i = 0; i < set.GetDisplayItemCount(); ++i) {
        QString name;
        std::int32_t number = 0;
        set.GetDisplayItem(i, name, number);
        items.emplace_back(name, number);
    }
    return items;
}

QString Channel(int number)
{
    return QStringLiteral("WiFi Ch. %1").arg(number);
}

class ChannelSetEditing : public ::testing::Test {
protected:
    ChannelSetEditing() : world(testcommon::ProgramBbcManager::ShippedProgramFolder(), AllWifiPlans()) {}

    const BBCManager& Manager() const { return world.Manager(); }
    // Looks for a channel first and then for a band. EXPECT is used because ASSERT cannot return
    // from a function that has a result; an unknown name fails the test and gives an empty id.
    QString Id(const QString& name) const
    {
        if (const BBCChannel* channel = Manager().GetMonitoredChannelByName(name))
            return channel->GetId().Text();
        const BBCBand* band = Manager().GetMonitoredBandByName(name);
        EXPECT_NE(band, nullptr) << name.toStdString();
        return band != nullptr ? band->GetId().Text() : QString();
    }

    // The set as a saved view holds it: 2.4 GHz channels 3 to 6, 5 GHz Low whole, 5 GHz
    // Middle a range of which nothing is selected, 5 GHz High not mentioned.
    void LoadSet()
    {
        QString channels;
        for (int number = 3; number <= 6; ++number)
            channels += QStringLiteral("<ChannelId>%1</ChannelId>").arg(Id(Channel(number)));
        const QString text =
            QStringLiteral("<Chart><FullBands><BandId>%1</BandId></FullBands><PartialBands><BandId>%2</BandId>"
                           "<BandId>%3</BandId></PartialBands><SelectedChannels>%4</SelectedChannels></Chart>")
                .arg(Id(QStringLiteral("5 GHz Low")), Id(QStringLiteral("2.4 GHz")), Id(QStringLiteral("5 GHz Middle")),
                     channels);
        BXmlDocument document;
        const BXmlElement root = document.LoadFromMemory(text.toUtf8(), QStringLiteral("channel set"));
        // A failing ASSERT leaves this helper but not the test that called it, which would go on
        // with a set that was never loaded.
        ASSERT_TRUE(root);
        set.Load(root);
    }

    // The user picks a mode in a band's combo.
    bool ChooseMode(int band, std::uint32_t mode)
    {
        // The selection is set before the report, because the report carries just a code and the
        // row: the editor has to read the new mode from the row itself.
        grid.Band(band).selection = static_cast<int>(mode);
        return editor.ApplyItemChange(propgrid::kEditorChanged, &grid.Band(band));
    }
    // The user picks a channel in a row.
    bool ChooseChannel(FakeChannelRow& row, const QString& name)
    {
        row.value = name;
        return editor.ApplyItemChange(propgrid::kValueChanged, &row);
    }

    PanelWorld world;
    RecordingTarget window;
    FakeGrid grid;
    CChannelSetSettings set;
    // Declared after the window and the set because it is constructed from both, and members are
    // built in declaration order.
    CChannelSetEditor editor{window, set};
};

TEST_F(ChannelSetEditing, BuildShowsALoadedSetAndNumbersItAcrossBands)
{
    // The set is loaded before Build, which takes the modes and ranges from it and writes the
    // result back.
    LoadSet();
    editor.Build(grid);

    ASSERT_EQ(grid.bands.size(), 4U);
    const QStringList bandNames = {QStringLiteral("2.4 GHz"), QStringLiteral("5 GHz Low"), QStringLiteral("5 GHz Middle"),
                                   QStringLiteral("5 GHz High")};
    for (int band = 0; band < 4; ++band) {
        EXPECT_EQ(grid.Band(band).caption, bandNames[band]);
        // A band and its first channel row share an id: band 2 has 255 for both and 256 for its
        // last row. An id alone therefore does not tell the two rows apart.
        EXPECT_EQ(grid.Band(band).id, 251U + 2 * static_cast<unsigned>(band));
        EXPECT_EQ(grid.First(band).id, 251U + 2 * static_cast<unsigned>(band));
        EXPECT_EQ(grid.Last(band).id, 252U + 2 * static_cast<unsigned>(band));
        EXPECT_EQ(grid.First(band).captionId, panelstring::kFirstChannel);
        EXPECT_EQ(grid.Last(band).captionId, panelstring::kLastChannel);
        EXPECT_EQ(grid.First(band).category, &grid.Band(band));
        EXPECT_THAT(grid.Band(band).modes,
                    ElementsAre(QStringLiteral("Whole Band"), QStringLiteral("Channel Range"), QStringLiteral("Left Out")));
    }
    // 2.4 GHz: a range, writable and open; its channels are 1 to 13 (14 lies above the band).
    const FakeChannelRow& first24 = grid.First(0);
    EXPECT_EQ(grid.Band(0).selection, 1);
    EXPECT_TRUE(grid.Band(0).expanded);
    EXPECT_EQ(first24.entries.size(), 13);
    EXPECT_EQ(first24.entries.front(), Channel(1));
    EXPECT_EQ(first24.value, Channel(3));
    EXPECT_FALSE(first24.readOnly);
    // The last row's list begins at the chosen first channel, so a range that ends before it
    // starts cannot be picked there.
    EXPECT_EQ(grid.Last(0).entries.front(), Channel(3));
    EXPECT_EQ(grid.Last(0).value, Channel(6));
    // 5 GHz Low: whole, read-only, closed, first to last channel.
    EXPECT_EQ(grid.Band(1).selection, 0);
    EXPECT_FALSE(grid.Band(1).expanded);
    EXPECT_TRUE(grid.First(1).readOnly);
    EXPECT_EQ(grid.First(1).value, grid.First(1).entries.front());
    EXPECT_EQ(grid.Last(1).value, grid.First(1).entries.back());
    // 5 GHz Middle: a range with nothing selected comes up left out; 5 GHz High was left out.
    for (int band : {2, 3}) {
        EXPECT_EQ(grid.Band(band).selection, 2) << band;
        EXPECT_FALSE(grid.Band(band).expanded) << band;
        EXPECT_TRUE(grid.First(band).readOnly) << band;
        EXPECT_TRUE(grid.Last(band).readOnly) << band;
        EXPECT_TRUE(grid.First(band).value.isEmpty()) << band;
        // The list is filled although no value is shown.
        EXPECT_FALSE(grid.First(band).entries.isEmpty()) << band;
    }

    // Written back: the loaded channels numbered from 0, then 5 GHz Low's after them.
    const std::map<QString, std::int32_t> selected = Selection(set, Manager());
    // Taken from the grid, so the expected numbers follow the shipped channel plan. Channels 3 to
    // 6 use 0 to 3, the low band starts at 4, and its last channel is 4 + lowCount - 1.
    const int lowCount = static_cast<int>(grid.First(1).entries.size());
    EXPECT_EQ(selected.size(), static_cast<std::size_t>(4 + lowCount));
    EXPECT_EQ(selected.at(Channel(3)), 0);
    EXPECT_EQ(selected.at(Channel(6)), 3);
    EXPECT_EQ(selected.at(grid.First(1).entries.front()), 4);
    EXPECT_EQ(selected.at(grid.First(1).entries.back()), 3 + lowCount);
    EXPECT_THAT(DisplayItems(set), ElementsAre(Pair(bandNames[0], 0), Pair(bandNames[1], 4)));
    EXPECT_EQ(set.GetBandModeByName(bandNames[0]), kRange);
    EXPECT_EQ(set.GetBandModeByName(bandNames[1]), kWhole);
    // Loaded as a partial band, but Build stores it as left out, in line with what its row shows.
    EXPECT_EQ(set.GetBandModeByName(bandNames[2]), kLeftOut);
    EXPECT_EQ(window.calls, (std::vector<RecordingTarget::Call>{{0x806B, 0}}));

    // Building again forgets the first build's rows.
    FakeGrid second;
    editor.Build(second);
    EXPECT_EQ(editor.GetBandCount(), 4);
    // The old row has the same id as its counterpart in the second grid, yet it is refused: rows
    // are matched by identity, not by id.
    EXPECT_FALSE(editor.ApplyItemChange(propgrid::kEditorChanged, &grid.Band(0)));
    EXPECT_TRUE(editor.ApplyItemChange(propgrid::kEditorChanged, &second.Band(0)));
}

TEST_F(ChannelSetEditing, ModeSwitchesRewriteTheRowsAndTheNumbering)
{
    LoadSet();
    editor.Build(grid);
    // Drops the call made by Build, so that the count at the end covers the three mode switches
    // alone.
    window.calls.clear();

    // 5 GHz High whole: its channels after those of the bands above.
    ASSERT_TRUE(ChooseMode(3, kWhole));
    const FakeChannelRow& firstHigh = grid.First(3);
    EXPECT_TRUE(firstHigh.readOnly);
    EXPECT_TRUE(grid.Last(3).readOnly);
    EXPECT_EQ(firstHigh.value, firstHigh.entries.front());
    EXPECT_EQ(grid.Last(3).value, firstHigh.entries.back());
    EXPECT_FALSE(grid.Band(3).expanded);
    const int lowCount = static_cast<int>(grid.First(1).entries.size());
    std::map<QString, std::int32_t> selected = Selection(set, Manager());
    // Four channels from 2.4 GHz and lowCount from 5 GHz Low come first; 5 GHz Middle is left out
    // and uses up no numbers.
    EXPECT_EQ(selected.at(firstHigh.entries.front()), 4 + lowCount);
    EXPECT_EQ(DisplayItems(set).back(), (std::make_pair(QStringLiteral("5 GHz High"), 4 + lowCount)));

    // 2.4 GHz left out: empty rows, no display item, the numbering starts with 5 GHz Low.
    ASSERT_TRUE(ChooseMode(0, kLeftOut));
    EXPECT_TRUE(grid.First(0).value.isEmpty());
    EXPECT_TRUE(grid.Last(0).value.isEmpty());
    EXPECT_TRUE(grid.First(0).readOnly);
    EXPECT_FALSE(grid.Band(0).expanded);
    selected = Selection(set, Manager());
    EXPECT_EQ(selected.count(Channel(3)), 0U);
    EXPECT_EQ(selected.at(grid.First(1).entries.front()), 0);
    EXPECT_EQ(DisplayItems(set).front(), (std::make_pair(QStringLiteral("5 GHz Low"), 0)));
    EXPECT_EQ(set.GetBandModeByName(QStringLiteral("2.4 GHz")), kLeftOut);

    // Back to a range: the whole band as a range, writable and open.
    ASSERT_TRUE(ChooseMode(0, kRange));
    EXPECT_FALSE(grid.First(0).readOnly);
    EXPECT_FALSE(grid.Last(0).readOnly);
    EXPECT_TRUE(grid.Band(0).expanded);
    // The range 3 to 6 from the loaded set is not restored: leaving the band out emptied its rows,
    // so it returns as 1 to 13, numbered 0 to 12.
    EXPECT_EQ(grid.First(0).value, Channel(1));
    EXPECT_EQ(grid.Last(0).value, Channel(13));
    EXPECT_EQ(Selection(set, Manager()).at(Channel(13)), 12);
    EXPECT_EQ(window.calls.size(), 3U);
}

TEST_F(ChannelSetEditing, AFirstChannelAfterTheLastRestartsTheLastChannelList)
{
    LoadSet();
    editor.Build(grid);
    FakeChannelRow& first = grid.First(0);
    FakeChannelRow& last = grid.Last(0);

    // Past the selected channels: the band's last channel.
    ASSERT_TRUE(ChooseChannel(first, Channel(8)));
    EXPECT_EQ(last.entries.front(), Channel(8));
    EXPECT_EQ(last.entries.size(), 6);
    EXPECT_EQ(last.value, Channel(13));
    std::map<QString, std::int32_t> selected = Selection(set, Manager());
    EXPECT_EQ(selected.count(Channel(7)), 0U);
    EXPECT_EQ(selected.at(Channel(8)), 0);
    EXPECT_EQ(selected.at(Channel(13)), 5);

    // The last row itself: the range ends there, nothing is refilled.
    ASSERT_TRUE(ChooseChannel(last, Channel(10)));
    EXPECT_EQ(last.entries.front(), Channel(8));
    EXPECT_EQ(Selection(set, Manager()).count(Channel(11)), 0U);

    // Back before the last selected channel: the last row shows it.
    ASSERT_TRUE(ChooseChannel(first, Channel(5)));
    EXPECT_EQ(last.entries.front(), Channel(5));
    EXPECT_EQ(last.value, Channel(10));
    selected = Selection(set, Manager());
    EXPECT_EQ(selected.at(Channel(5)), 0);
    EXPECT_EQ(selected.at(Channel(10)), 5);

    // Reports that are not the editor's.
    FakeChannelRow stranger;
    // A row that was never added, a channel row with a band's code, a band row with a button's
    // code and a null row are each refused with false.
    EXPECT_FALSE(editor.ApplyItemChange(propgrid::kValueChanged, &stranger));
    EXPECT_FALSE(editor.ApplyItemChange(propgrid::kEditorChanged, &first));
    EXPECT_FALSE(editor.ApplyItemChange(propgrid::kFirstButton, &grid.Band(0)));
    EXPECT_FALSE(editor.ApplyItemChange(propgrid::kValueChanged, nullptr));
}

// The band plans are declared before the world, whose constructor already asks them for the
// program folder and the preparation.
class SeventeenBandSet : public ::testing::Test {
protected:
    SeventeenBandSet() : world(bands.ProgramFolder(), bands.Preparation()) {}

    SeventeenBands bands;
    PanelWorld world;
    RecordingTarget window;
    FakeGrid grid;
    CChannelSetSettings set;
    CChannelSetEditor editor{window, set};
};

TEST_F(SeventeenBandSet, RowsPastId281StillApply)
{
    // No set is loaded here, and the bands then come up whole: the selection holds the channels of
    // all seventeen.
    editor.Build(grid);
    ASSERT_EQ(editor.GetBandCount(), kSeventeenBands);
    EXPECT_EQ(Selection(set, world.Manager()).size(), static_cast<std::size_t>(kSeventeenBands * kChannelsPerBand));
    // The sixteenth band's last row and the seventeenth band's rows lie past 281.
    EXPECT_EQ(grid.Last(15).id, 282U);
    // Ids go up by two per band from 251, so index 16 gives 251 + 32 = 283.
    EXPECT_EQ(grid.First(16).id, 283U);
    EXPECT_EQ(grid.Last(16).id, 284U);
    EXPECT_EQ(grid.Band(16).id, 283U);

    // Indexes count from 0 while the names count from 1: index 15 is "Band 16". The switch to a
    // range has to come first, as the channel rows of a whole band are read-only.
    grid.Band(15).selection = static_cast<int>(kRange);
    ASSERT_TRUE(editor.ApplyItemChange(propgrid::kEditorChanged, &grid.Band(15)));
    grid.Last(15).value = QStringLiteral("Band 16 Ch 2");
    ASSERT_TRUE(editor.ApplyItemChange(propgrid::kValueChanged, &grid.Last(15)));

    grid.Band(16).selection = static_cast<int>(kRange);
    ASSERT_TRUE(editor.ApplyItemChange(propgrid::kEditorChanged, &grid.Band(16)));
    grid.First(16).value = QStringLiteral("Band 17 Ch 2");
    ASSERT_TRUE(editor.ApplyItemChange(propgrid::kValueChanged, &grid.First(16)));
    // Channel 2 is not after the last channel, 3, so the last row's list shrinks to these two.
    EXPECT_THAT(grid.Last(16).entries, ElementsAre(QStringLiteral("Band 17 Ch 2"), QStringLiteral("Band 17 Ch 3")));

    const std::map<QString, std::int32_t> selected = Selection(set, world.Manager());
    EXPECT_EQ(selected.size(), static_cast<std::size_t>(15 * kChannelsPerBand + 2 + 2));
    // Fifteen whole bands of three channels take 0 to 44 and "Band 16 Ch 1" takes 45. Band 17
    // follows with 47 and 48, since its first channel and the third of band 16 are no longer
    // selected.
    EXPECT_EQ(selected.at(QStringLiteral("Band 16 Ch 2")), 46);
    EXPECT_EQ(selected.count(QStringLiteral("Band 16 Ch 3")), 0U);
    EXPECT_EQ(selected.count(QStringLiteral("Band 17 Ch 1")), 0U);
    EXPECT_EQ(selected.at(QStringLiteral("Band 17 Ch 2")), 47);
    EXPECT_EQ(selected.at(QStringLiteral("Band 17 Ch 3")), 48);
    EXPECT_EQ(DisplayItems(set).back(), (std::make_pair(QStringLiteral("Band 17"), 47)));
    // One call from Build and one for each of the four changes.
    EXPECT_EQ(window.calls.size(), 5U);
}

}  // namespace
