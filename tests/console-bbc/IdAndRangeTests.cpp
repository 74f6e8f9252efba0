// Ids, ranges and id lists.

#include "bbc/BBCChannelIDList.h"
#include "bbc/BBCChannelizationID.h"
#include "bbc/BBCRFRange.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <cstring>
#include <optional>

namespace {

// Pins down the value types that the other classes build on: ids, frequency ranges and lists of
// ids. Id tests go from text to fields and back, including texts that must be refused without
// changing the id. Range tests fix the inclusive edges, the rounding of the centre and the
// behaviour at the limits of 64 bits. List tests separate plain appending, which keeps repeats,
// from the operations that compare ids. The sample id is shared by the id and list tests.
const QString kSample = QStringLiteral("12345678-1234-5678-9012-123456789021");
const QString kZero = QStringLiteral("00000000-0000-0000-0000-000000000000");

TEST(ChannelizationId, SampleParsesIntoItsFieldsAndFormatsBack)
{
    BBCChannelizationID id;
    ASSERT_TRUE(id.Parse(kSample));
    EXPECT_EQ(id.Value().data1, 0x12345678u);
    EXPECT_EQ(id.Value().data2, 0x1234u);
    EXPECT_EQ(id.Value().data3, 0x5678u);
    // The fourth group and the last one form a single run of eight bytes in text order, while the
    // first three groups are held as numbers.
    const std::uint8_t bytes[8] = {0x90, 0x12, 0x12, 0x34, 0x56, 0x78, 0x90, 0x21};
    EXPECT_EQ(std::memcmp(id.Value().data4, bytes, 8), 0);
    EXPECT_EQ(id.GetString(), kSample);
    EXPECT_FALSE(id.IsEmpty());
}

TEST(ChannelizationId, AcceptedVariantsGiveTheSameLowerCaseId)
{
    const BBCChannelizationID reference{QStringView(kSample)};
    // Parsing stops after the last digit needed, so whatever follows is ignored, and letter case
    // is lost because formatting uses lower case.
    for (const QString& text : {kSample.toUpper(), kSample + QStringLiteral("trailing text"), kSample + u'}'}) {
        SCOPED_TRACE(text.toStdString());
        BBCChannelizationID id;
        ASSERT_TRUE(id.Parse(text));
        EXPECT_EQ(id, reference);
        EXPECT_EQ(id.GetString(), kSample);
    }
}

TEST(ChannelizationId, RejectedTextsLeaveTheIdAsItWas)
{
    const QString rejected[] = {
        QStringLiteral("12345678123456789012123456789021"),    // no dashes
        QStringLiteral("12345678-1234-5678-9012123456789021"),  // fourth dash missing
        QStringLiteral("1234567-1234-5678-9012-123456789021"),  // first group one digit short
        QStringLiteral("12345678-123-5678-9012-123456789021"),  // second group short
        QStringLiteral("12345678-1234-5678-9012-12345678902"),  // last byte one digit short
        QStringLiteral("12345678"),                             // nothing after the first group
        QString(),                                              // empty
        QStringLiteral(" 1234567-1234-5678-9012-123456789021"), // not hexadecimal: blank, sign, letter
        QStringLiteral("+1234567-1234-5678-9012-123456789021"),
        QStringLiteral("1234567g-1234-5678-9012-123456789021"),
        QStringLiteral("12345678-12x4-5678-9012-123456789021"),
        QStringLiteral("12345678-1234-5678-9012-12345678902z"),
        QStringLiteral("12345678-1234-5678-9012-1234567890-1"),
        QStringLiteral("12345678-1234-5678-9012-1234567890\u00e91"),
    };
    for (const QString& text : rejected) {
        SCOPED_TRACE(text.toStdString());
        // Starting from a valid id exposes partial writes: a text that fails at its last byte has
        // already had its earlier groups read, yet none of them may reach the id.
        BBCChannelizationID id{QStringView(kSample)};
        EXPECT_FALSE(id.Parse(text));
        EXPECT_EQ(id.GetString(), kSample);
    }
    BBCChannelizationID id{QStringView(kSample)};
    EXPECT_FALSE(id.SetFromString(nullptr));
    EXPECT_EQ(id.GetString(), kSample);
}

TEST(ChannelizationId, EmptyIdAndClear)
{
    BBCChannelizationID id;
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(id.GetString(), kZero);
    // The cast selects the constructor taking a text pointer; null there gives the empty id.
    EXPECT_TRUE(BBCChannelizationID(static_cast<const char16_t*>(nullptr)).IsEmpty());
    ASSERT_TRUE(id.Parse(kSample));
    id.Clear();
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(id.GetString(), kZero);
    EXPECT_EQ(id, BBCChannelizationID());
}

// Random ids written by Python's uuid module: text and little-endian bytes.
TEST(ChannelizationId, AgreesWithPythonUuidOnRandomIds)
{
    QFile file(QStringLiteral(TEST_SOURCE_DIR "/console-bbc/fixtures/uuids.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int checked = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u' ');
        ASSERT_EQ(fields.size(), 2);
        SCOPED_TRACE(line.toStdString());
        // In this byte order the first three fields are reversed and the last eight bytes are not:
        // the sample id above would start 78 56 34 12 34 12 78 56 90 12.
        const QByteArray bytesLe = QByteArray::fromHex(fields[1].toLatin1());
        ASSERT_EQ(bytesLe.size(), 16);
        for (const QString& text : {fields[0], fields[0].toUpper()}) {
            BBCChannelizationID id;
            ASSERT_TRUE(id.Parse(text));
            // Comparing raw memory relies on the value being 16 bytes without padding, on a
            // little-endian machine.
            EXPECT_EQ(std::memcmp(&id.Value(), bytesLe.constData(), 16), 0);
            EXPECT_EQ(id.GetString(), fields[0]);
        }
        // The other direction: an id built from the bytes must format to the same text.
        BBCGuid value;
        std::memcpy(&value, bytesLe.constData(), 16);
        EXPECT_EQ(BBCChannelizationID(value).GetString(), fields[0]);
        ++checked;
    }
    // Without the exact count, a fixture file that was empty or cut short would pass unnoticed.
    EXPECT_EQ(checked, 50);
}

TEST(RfRange, EdgesAreInclusive)
{
    // The arguments are start and width, not start and end, so this range runs from 100 to 200.
    const BBCRFRange range(100, 100);
    EXPECT_EQ(range.GetEndFreq(), 200);
    EXPECT_TRUE(range.Contains(100));
    EXPECT_TRUE(range.Contains(200));
    EXPECT_FALSE(range.Contains(99));
    EXPECT_FALSE(range.Contains(201));
    EXPECT_TRUE(range.Overlaps(BBCRFRange(200, 100)));
    EXPECT_FALSE(range.Overlaps(BBCRFRange(201, 100)));
    EXPECT_TRUE(range.Overlaps(BBCRFRange(0, 100)));
    EXPECT_TRUE(range.IsWithin(range));
    // 100 to 201 holds the range. The next two miss it by one hertz, 101 to 301 at the bottom and
    // 0 to 199 at the top.
    EXPECT_TRUE(range.IsWithin(BBCRFRange(100, 101)));
    EXPECT_FALSE(range.IsWithin(BBCRFRange(101, 200)));
    EXPECT_FALSE(range.IsWithin(BBCRFRange(0, 199)));
    EXPECT_EQ(range.GetCenterFreq(), 150);
    // Distance has no sign: 90 and 210 both lie 60 from the centre at 150.
    EXPECT_EQ(range.DistanceFromCenter(90), 60);
    EXPECT_EQ(range.DistanceFromCenter(210), 60);
}

TEST(RfRange, CentreTruncatesAndZeroWidthHoldsOneFrequency)
{
    EXPECT_EQ(BBCRFRange(1000, 5).GetCenterFreq(), 1002);
    // -5 / 2 is -2 in C++, giving 998, where rounding down would give 997.
    EXPECT_EQ(BBCRFRange(1000, -5).GetCenterFreq(), 998);  // towards zero, not down
    const BBCRFRange point(500, 0);
    EXPECT_EQ(point.GetCenterFreq(), 500);
    EXPECT_TRUE(point.Contains(500));
    EXPECT_FALSE(point.Contains(499));
    EXPECT_FALSE(point.Contains(501));
    BBCRFRange set;
    // Takes an end frequency where the constructor takes a width: 2'423'000'000 - 2'401'000'000 =
    // 22'000'000.
    set.SetStartEnd(2'401'000'000, 2'423'000'000);
    EXPECT_EQ(set.GetWidth(), 22'000'000);
    EXPECT_EQ(BBCRFRange().GetEndFreq(), 0);
}

TEST(RfRange, ExtremeValuesDoNotOverflow)
{
    BBCRFRange range;
    // The width between these limits does not fit a signed 64-bit number, and a plain subtraction
    // would be undefined behaviour. The end must still read back as given, and a distance must not
    // turn negative.
    range.SetStartEnd(INT64_MIN, INT64_MAX);
    EXPECT_EQ(range.GetEndFreq(), INT64_MAX);
    EXPECT_GE(range.DistanceFromCenter(INT64_MIN), 0);
}

TEST(ChannelIdList, UniqueOperations)
{
    const BBCChannelizationID a{QStringView(kSample)};
    const BBCChannelizationID b{u"12345678-1234-5678-9012-123456789014"};
    BBCChannelIDList list;
    EXPECT_TRUE(list.AddUnique(a));
    EXPECT_FALSE(list.AddUnique(a));
    EXPECT_EQ(list.size(), 1u);

    BBCChannelIDList present;
    present.Append(a);
    // The result says whether anything was added: the first call offers just an id already held,
    // the second brings one new id.
    EXPECT_FALSE(list.AddAll(present));
    present.Append(b);
    EXPECT_TRUE(list.AddAll(present));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], b);

    BBCChannelIDList twice;
    twice.Append(a);
    twice.Append(b);
    // Append does not look for repeats, so the list is a, b, a. One Remove takes out both copies
    // of a and leaves b.
    twice.Append(a);
    EXPECT_TRUE(twice.Remove(a));
    EXPECT_EQ(twice.size(), 1u);
    EXPECT_FALSE(twice.Remove(a));
    EXPECT_TRUE(twice.Contains(u"12345678-1234-5678-9012-123456789014"));
}

// As many AddUnique calls would leave it, for a list of any length: the first of equal ids in
// order (the same id in upper case among them).
TEST(ChannelIdList, RemoveDuplicatesKeepsTheFirstOfEqualIdsInOrder)
{
    const BBCChannelizationID a{QStringView(kSample)};
    const BBCChannelizationID upperA{QStringView(QString(kSample).toUpper())};
    const BBCChannelizationID b{u"12345678-1234-5678-9012-123456789014"};
    BBCChannelIDList list;
    // The upper-case text parses to the same id as a, so b, a, b, a, a, b shrinks to b, a.
    for (const BBCChannelizationID* id : {&b, &a, &b, &upperA, &a, &b})
        list.Append(*id);
    list.RemoveDuplicates();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], b);
    EXPECT_EQ(list[1], a);
    BBCChannelIDList many;
    // Values 0 to 69'999 come twice, so half must go. At this length, comparing each entry with
    // all those kept before it would take billions of steps.
    for (std::uint32_t i = 0; i < 140000; ++i) {
        BBCGuid value;
        value.data1 = i % 70000;
        many.Append(BBCChannelizationID(value));
    }
    many.RemoveDuplicates();
    ASSERT_EQ(many.size(), 70000u);
    EXPECT_EQ(many[69999].Value().data1, 69999u);
}

TEST(ChannelIdList, TextThatDoesNotParseActsAsTheEmptyId)
{
    BBCChannelIDList list;
    // Unreadable text is stored as the empty id and not refused, so a second, different bad text
    // counts as a repeat and a third one removes the entry.
    EXPECT_TRUE(list.AddUnique(QStringLiteral("not an id")));
    EXPECT_FALSE(list.AddUnique(u"also not an id"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].IsEmpty());
    EXPECT_TRUE(list.Contains(BBCChannelizationID()));
    EXPECT_TRUE(list.Remove(u"garbage"));
    EXPECT_TRUE(list.empty());
}

}  // namespace
