/*
 * Gives the band and channel tests their surroundings: Xerces and a trace log for the whole
 * program, temporary folders, and builders for definitions XML and the ids to expect from it. The
 * environment object registers itself during static initialisation, so GoogleTest sets it up
 * before the first test and tears it down after the last. A TraceCapture remembers the size of the
 * shared log when it is made and later decodes what was added after that point, so it must be
 * created before the code whose traces it should see.
 */
#include "BbcTestSupport.h"

#include "support/Trace.h"

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <QRegularExpression>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bbctest {

namespace {

// The path is a function-local static, built on first use, so it does not depend on the order in
// which globals are initialised.
std::filesystem::path& logsFolder()
{
    static std::filesystem::path folder;
    return folder;
}

// The log is asked for its path because it may have moved on to another file name.
std::filesystem::path logFile()
{
    return BTraceLogSingleton::GetInstance().FilePath();
}

// Xerces for the whole program, and the trace log in a folder of its own.
class BbcEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        xercesc::XMLPlatformUtils::Initialize();
        // mkdtemp replaces the X characters in place, so it needs a writable array and not a
        // string literal.
        char pattern[] = "/tmp/console-bbc-logs-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            logsFolder() = made;
        BTraceLogSingleton::GetInstance(logsFolder());
    }
    void TearDown() override
    {
        // The log is released before its folder is removed. The error_code overload keeps a failed
        // removal from throwing during teardown.
        BTraceLogSingleton::ReleaseInstance();
        std::error_code error;
        std::filesystem::remove_all(logsFolder(), error);
        xercesc::XMLPlatformUtils::Terminate();
    }
};

// GoogleTest takes ownership of the environment and deletes it. The variable exists only so that
// the registration runs before main.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new BbcEnvironment);

std::uintmax_t logSize()
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(logFile(), error);
    // A log that can't be measured counts as empty, so the capture then starts at the beginning of
    // the file.
    return error ? 0 : size;
}

}  // namespace

TraceCapture::TraceCapture() : m_start(logSize()) {}

// The file is read again on each call, so a later call also returns lines traced in the meantime.
QStringList TraceCapture::Lines() const
{
    std::ifstream in(logFile(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string units;
    // Bytes are joined in pairs, low byte first, and a single byte left at the end is ignored. The
    // casts to unsigned char keep values above 127 from spreading their sign into the high byte.
    for (std::size_t at = m_start; at + 1 < bytes.size(); at += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                              static_cast<unsigned char>(bytes[at + 1]) << 8));
    // The shortest match ends at the first tick count, so "12:34:56 01/02/03 (0012abcd): text"
    // becomes "text". A continuation line without such a prefix stays as it is.
    static const QRegularExpression prefix(QStringLiteral("^.*?\\([0-9a-f]{8}\\): "));
    QStringList lines;
    for (QString line : QString::fromStdU16String(units).split(QStringLiteral("\r\n"))) {
        if (line.isEmpty())
            continue;
        lines.append(line.remove(prefix));
    }
    return lines;
}

QString TraceCapture::Text() const
{
    return Lines().join(QLatin1Char('\n'));
}

TempFolder::TempFolder()
{
    char pattern[] = "/tmp/console-bbc-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made)
        m_path = made;
}

TempFolder::~TempFolder()
{
    std::error_code error;
    // The path is empty when mkdtemp failed, and then there is nothing to remove.
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, error);
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& text) const
{
    const std::filesystem::path path = m_path / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The texts are inserted without escaping, so characters such as & or < have to arrive already
// escaped.
std::string BandXml(const std::string& id, const std::string& name, long long start, long long end)
{
    return "<Band><BandID>" + id + "</BandID><BandName>" + name + "</BandName><StartFreqHz>" + std::to_string(start) +
           "</StartFreqHz><EndFreqHz>" + std::to_string(end) + "</EndFreqHz></Band>";
}

// The name fills both ChannelName and LeastName. The extra text is placed as raw XML before the
// closing tag, and element replaces the tag name.
std::string ChannelXml(const std::string& id, const std::string& name, long long start, long long end,
                       const std::string& extra, const std::string& element)
{
    return "<" + element + "><ChannelName>" + name + "</ChannelName><ChannelID>" + id +
           "</ChannelID><LeastName>" + name + "</LeastName><StartFreqHz>" + std::to_string(start) +
           "</StartFreqHz><EndFreqHz>" + std::to_string(end) + "</EndFreqHz>" + extra + "</" + element + ">";
}

std::string DefinitionsXml(const std::vector<std::string>& bands, const std::vector<std::vector<std::string>>& groups)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Definitions><BandDefinitions>";
    for (const std::string& band : bands)
        xml += band;
    xml += "</BandDefinitions><ChannelDefinitions>";
    for (const std::vector<std::string>& group : groups) {
        // An empty inner list still gives an empty Group element.
        xml += "<Group>";
        for (const std::string& channel : group)
            xml += channel;
        xml += "</Group>";
    }
    return xml + "</ChannelDefinitions></Definitions>\n";
}

QString WifiChannelId(int number)
{
    static const std::vector<int> order = {1,  2,  3,  4,  5,   6,   7,   8,   9,   10,  11,  12,  13,  14,
                                           34, 36, 38, 40, 42,  44,  46,  48,  52,  56,  60,  64,  100, 104,
                                           108, 112, 116, 120, 124, 128, 132, 136, 140, 149, 153, 157, 161, 165};
    for (std::size_t row = 0; row < order.size(); ++row) {
        // The id ends in the row plus 14: channel 1 in row 0 gives 14, channel 36 in row 15 gives
        // 29 and channel 165 in row 41 gives 55. The suffix thus has two digits without padding.
        // An unlisted number gives a null string.
        if (order[row] == number)
            return QStringLiteral("12345678-1234-5678-9010-1234567890%1").arg(14 + static_cast<int>(row));
    }
    return QString();
}

QString RfidUsChannelId(int number)
{
    // The number is padded to two digits, so 5 becomes "05"; the width is a minimum, and a number
    // above 99 would make the id too long.
    return QStringLiteral("12345678-1234-5678-9010-1234567880%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString BandId(int suffix)
{
    return QStringLiteral("12345678-1234-5678-9012-1234567890%1").arg(suffix, 2, 10, QLatin1Char('0'));
}

// Plan ids differ from band ids only in the fourth group, 9011 instead of 9012, so equal suffixes
// still give different ids.
QString PlanId(int suffix)
{
    return QStringLiteral("12345678-1234-5678-9011-1234567890%1").arg(suffix, 2, 10, QLatin1Char('0'));
}

}  // namespace bbctest
