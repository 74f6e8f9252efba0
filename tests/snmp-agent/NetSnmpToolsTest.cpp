// The agent on loopback against net-snmp's command-line managers, each run with its folders in
// the test's own (common/ToolFolder.h) and its output compared apart from its errors.

#include "common/TestRun.h"
#include "AgentPeers.h"
#include "AgentTestSupport.h"

#include "common/ToolFolder.h"
#include "engine/SnmpOid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace agent_test;
namespace fs = std::filesystem;

// Names are written with a leading dot here, as the tools print them under -On.
const std::string kEnterprise = ".1.3.6.1.4.1.49307";
// Column prefixes of the channel table (c) and the interferer table (i). They end in a dot so that
// column and row can be appended: c + "2.1" is row 1 of the channels' column 2.
const std::string c = ".1.3.6.1.4.1.49307.1.3.1.1.";
const std::string i = ".1.3.6.1.4.1.49307.1.4.1.1.";
const std::string kScalar = ".1.3.6.1.4.1.49307.1.2.1";
// What the tools print after a name when the agent answers endOfMibView. The newline belongs to
// it, as whole outputs are compared.
const std::string kPastEnd = " = No more variables left in this MIB View (It is past the end of the MIB tree)\n";

// Runs a real agent over three monitored channels and one active interferer, and lets the net-snmp
// programs query it. The expected outputs in the tests rest on exactly these records.
class SnmpAgentTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESTS_REQUIRE_TOOLS("snmpget", "snmpbulkwalk");
        FillChannels(*m_source);
        Interferer seven;
        // The low word of its unique id is 0x700, which the tools show as 1792.
        seven.instanceId = 0x05000007;
        seven.active = 1;
        m_source->SetInterferers({seven});
        m_source->SetStartTime(1700000000);
        m_agent = StartAgent(m_source);
        ASSERT_NE(m_agent, nullptr);
    }

    // The tool's run with the fixed options and the arguments given.
    testcommon::ProgramRun Run(const std::string& tool, const std::vector<std::string>& arguments,
                               const std::string& community = "tesvor", const std::string& version = "2c")
    {
        // Numeric names and an empty MIB list keep the output free of the machine's MIB files. One
        // second without a retry keeps the unanswered cases short, but also means that a late
        // answer counts as none.
        std::vector<std::string> line = {tool, "-v" + version, "-c", community, "-On", "-t", "1", "-r", "0", "-m", "",
                                         "127.0.0.1:" + std::to_string(m_agent->GetPort())};
        // A case's arguments follow the agent's address, so options such as -Cr3 stand after the
        // host and before the names.
        line.insert(line.end(), arguments.begin(), arguments.end());
        return m_tools.Run(line);
    }

    // Members are destroyed in reverse order, so the agent goes before the source and the tools'
    // folder.
    testcommon::ToolFolder m_tools;
    std::shared_ptr<SnmpFakeDataSource> m_source = std::make_shared<SnmpFakeDataSource>();
    std::unique_ptr<BSnmpAgent> m_agent;
};

// A tool's exit status and its whole standard output, both compared exactly; error text is only
// shown when a check fails.
struct ToolCase {
    const char* tool;
    std::vector<std::string> arguments;
    int status;
    std::string output;
};

TEST_F(SnmpAgentTools, ManagersReadTheTables)
{
    // With -Cn0 -Cr3 both names repeat and the rows alternate: 1.0, 2.0, 1.1, 2.1 and so on. With
    // -Cn1 the first name is answered once and only the second repeats. The walk of the session
    // object gets its value from the plain get that snmpwalk falls back to, because the successor
    // of that name already lies in the channel table. A refused set exits with 2 and leaves the
    // output empty.
    const ToolCase cases[] = {
        {"snmpget", {c + "2.0"}, 0, c + "2.0 = INTEGER: 2412\n"},
        {"snmpget", {kScalar + ".0"}, 0, kScalar + " = Gauge32: 1700000000\n"},
        {"snmpbulkget", {"-Cn0", "-Cr3", c + "1", c + "2"}, 0,
         c + "1.0 = Gauge32: 1\n" + c + "2.0 = INTEGER: 2412\n" + c + "1.1 = Gauge32: 6\n" + c +
             "2.1 = INTEGER: 2437\n" + c + "1.2 = Gauge32: 11\n" + c + "2.2 = INTEGER: 2462\n"},
        {"snmpbulkget", {"-Cn1", "-Cr3", c + "1", c + "2"}, 0,
         c + "1.0 = Gauge32: 1\n" + c + "2.0 = INTEGER: 2412\n" + c + "2.1 = INTEGER: 2437\n" + c +
             "2.2 = INTEGER: 2462\n"},
        // A column's last rows run on into the next column.
        {"snmpbulkget", {"-Cn0", "-Cr3", c + "2.1"}, 0,
         c + "2.2 = INTEGER: 2462\n" + c + "3.0 = INTEGER: 2\n" + c + "3.1 = INTEGER: 2\n"},
        {"snmpwalk", {c + "2"}, 0,
         c + "2.0 = INTEGER: 2412\n" + c + "2.1 = INTEGER: 2437\n" + c + "2.2 = INTEGER: 2462\n"},
        {"snmpbulkwalk", {c + "2"}, 0,
         c + "2.0 = INTEGER: 2412\n" + c + "2.1 = INTEGER: 2437\n" + c + "2.2 = INTEGER: 2462\n"},
        // The session object: its value, and the walk ends.
        {"snmpwalk", {kScalar}, 0, kScalar + " = Gauge32: 1700000000\n"},
        {"snmpget", {i + "1.0", i + "2.0"}, 0, i + "1.0 = Gauge32: 1792\n" + i + "2.0 = NULL\n"},
        {"snmpset", {c + "2.0", "i", "5"}, 2, ""},
    };
    for (const ToolCase& t : cases) {
        const std::string what = t.tool + (" " + t.arguments.front());
        const testcommon::ProgramRun run = Run(t.tool, t.arguments);
        EXPECT_EQ(run.status, t.status) << what << "\n" << run.errors;
        EXPECT_EQ(run.output, t.output) << what << "\n" << run.errors;
    }
    // Run once more for its error text, which the loop above does not compare.
    EXPECT_NE(Run("snmpset", {c + "2.0", "i", "5"}).errors.find("Reason: notWritable"), std::string::npos);
}

TEST_F(SnmpAgentTools, GetNextAnswersTheSuccessorOfEveryName)
{
    const std::string scalar = kScalar + " = Gauge32: 1700000000\n";
    const std::string firstChannel = c + "1.0 = Gauge32: 1\n";
    const std::string firstInterferer = i + "1.0 = Gauge32: 1792\n";
    // Covers names before the agent's tree, inner nodes, cells, gaps and ends. A name below a
    // cell, such as 2.1.5, sorts after row 1 and so leads to row 2. Row 4294967295, the largest
    // possible arc, lies past the last row and leads to the next column. The last channel cell,
    // 13.2, leads into the interferer table, and 18.0 leads to 19.1.0, where the extra arc begins.
    // Past the last object, the answer repeats the name that was asked.
    const struct {
        std::string name;
        std::string answer;
    } cases[] = {
        {".1.3.6.1.2.1.1.3.0", scalar},
        {kEnterprise, scalar},
        {kEnterprise + ".1", scalar},
        {kEnterprise + ".1.1.0.1", scalar},  // the traps' sub-tree holds nothing to read
        {kEnterprise + ".1.2", scalar},
        {kScalar, firstChannel},
        {kScalar + ".0", firstChannel},
        {kEnterprise + ".1.3", firstChannel},
        {kEnterprise + ".1.3.1", firstChannel},
        {kEnterprise + ".1.3.1.1", firstChannel},
        {c + "2", c + "2.0 = INTEGER: 2412\n"},
        {c + "2.0", c + "2.1 = INTEGER: 2437\n"},
        {c + "2.1.5", c + "2.2 = INTEGER: 2462\n"},
        {c + "2.2", c + "3.0 = INTEGER: 2\n"},
        {c + "2.4294967295", c + "3.0 = INTEGER: 2\n"},
        {c + "9", c + "9.0 = INTEGER: 0\n"},
        {c + "13.2", firstInterferer},
        {c + "14", firstInterferer},
        {kEnterprise + ".1.4", firstInterferer},
        {kEnterprise + ".1.4.1", firstInterferer},
        {kEnterprise + ".1.4.1.1", firstInterferer},
        {i + "1.0", i + "2.0 = NULL\n"},
        {i + "18.0", i + "19.1.0 = NULL\n"},
        {i + "19", i + "19.1.0 = NULL\n"},
        {i + "19.4.0", i + "20.1.0 = NULL\n"},
        {i + "22.4.0", i + "22.4.0" + kPastEnd},
        {kEnterprise + ".1.5", kEnterprise + ".1.5" + kPastEnd},
        {".1.3.6.1.4.1.49308", ".1.3.6.1.4.1.49308" + kPastEnd},
    };
    for (const auto& t : cases) {
        const testcommon::ProgramRun run = Run("snmpgetnext", {t.name});
        // The end of the tree also exits with 0: endOfMibView is a value in a good response and
        // not an error.
        EXPECT_EQ(run.status, 0) << t.name << "\n" << run.errors;
        EXPECT_EQ(run.output, t.answer) << t.name << "\n" << run.errors;
    }
}

// The names of a walk's output lines, as arcs.
std::vector<std::vector<std::uint32_t>> WalkedNames(const std::string& output)
{
    std::vector<std::vector<std::uint32_t>> names;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        SnmpOidArcs arcs;
        // getline has removed the newline, so the comparison leaves out the one at the end of
        // kPastEnd.
        if (line.ends_with(kPastEnd.substr(0, kPastEnd.size() - 1)))
            continue;  // the end of the agent's objects, under the last name asked
        // Takes the text between the leading dot and the first space: ".1.3 = NULL" gives "1.3". A
        // line that is not a name is passed over, so a broken line shows up as a wrong count in
        // the caller.
        if (line.size() > 1 && ParseOidText(line.substr(1, line.find(' ') - 1), arcs))
            names.emplace_back(arcs.arcs.begin(), arcs.arcs.begin() + static_cast<std::ptrdiff_t>(arcs.count));
    }
    return names;
}

TEST_F(SnmpAgentTools, OneCommandWalksTheWholeTreeInIncreasingOrder)
{
    // The session object, 13 columns of three channels, 34 columns of one interferer.
    constexpr std::size_t kObjects = 1 + 13 * 3 + 34;
    // That makes 1 + 39 + 34 = 74 objects. The 34 are columns 1 to 18 and four sub-columns in each
    // of 19 to 22.
    const testcommon::ProgramRun walk = Run("snmpwalk", {kEnterprise});
    const testcommon::ProgramRun bulk = Run("snmpbulkwalk", {kEnterprise});
    // Without the managers' own check that names increase, the walk still ends.
    const testcommon::ProgramRun unchecked = Run("snmpwalk", {"-Cc", kEnterprise});
    for (const testcommon::ProgramRun* run : {&walk, &bulk, &unchecked}) {
        EXPECT_EQ(run->status, 0) << run->errors;
        EXPECT_EQ(run->errors.find("not increasing"), std::string::npos) << run->errors;
        const auto names = WalkedNames(run->output);
        ASSERT_EQ(names.size(), kObjects) << run->output;
        // Arcs are compared as numbers, which is the order of SNMP names; as text, column 10 would
        // sort before column 9. The strict comparison also rules out a name that comes twice.
        for (std::size_t n = 1; n < names.size(); ++n)
            EXPECT_LT(names[n - 1], names[n]) << n;
    }
    // How many objects travel in one response must not change what is walked.
    EXPECT_EQ(bulk.output, walk.output);
    EXPECT_EQ(unchecked.output, walk.output);
    std::istringstream lines(walk.output);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, kScalar + " = Gauge32: 1700000000");
    std::getline(lines, line);
    EXPECT_EQ(line, c + "1.0 = Gauge32: 1");
    EXPECT_NE(walk.output.find("\n" + i + "1.0 = Gauge32: 1792\n" + i + "2.0 = NULL\n"), std::string::npos);
    // The walk covers everything the agent has, so it stops at the end of the view and not at a
    // name outside the sub-tree, and the tool prints that end under the last name.
    EXPECT_TRUE(walk.output.ends_with(i + "22.4.0 = NULL\n" + i + "22.4.0" + kPastEnd)) << walk.output;
}

TEST_F(SnmpAgentTools, WrongCommunityAndSnmpV1GetNoAnswer)
{
    const std::string noResponse = "Timeout: No Response from 127.0.0.1:" + std::to_string(m_agent->GetPort()) + ".\n";
    // Both runs wait out the full timeout, so they go side by side. They share the fixture's tool
    // folder, which therefore has to bear two runs at once.
    auto wrong = std::async(std::launch::async, [&] { return Run("snmpget", {kScalar + ".0"}, "public"); });
    auto v1 = std::async(std::launch::async, [&] { return Run("snmpget", {kScalar + ".0"}, "tesvor", "1"); });
    for (const testcommon::ProgramRun& run : {wrong.get(), v1.get()}) {
        // A timeout exits with 1, unlike the 2 of an error response, so this also shows that the
        // agent sent no error back.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "");
        // Only the end is compared, because a tool may first report folders it has made.
        EXPECT_TRUE(run.errors.ends_with(noResponse)) << run.errors;
    }
}

// Every file below folder with its size and time of change; nothing for a missing folder.
std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> Listing(const fs::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, std::int64_t>> files;
    std::error_code error;
    // A missing folder sets the error at once and the loop does not run; an error on the way ends
    // the listing early.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        struct stat info {};
        // lstat describes a link itself and not its target. A file that vanishes before this call
        // is left out. The time of change is used because it also moves when only a file's mode or
        // name changes.
        if (::lstat(it->path().c_str(), &info) == 0)
            files[it->path().string()] = {static_cast<std::uintmax_t>(info.st_size),
                                          static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 +
                                              info.st_ctim.tv_nsec};
    }
    // The folder gets an empty stamp: its appearing or vanishing shows, while a mere change of its
    // own times does not.
    if (fs::exists(folder, error))
        files[folder.string()] = {};
    return files;
}

TEST_F(SnmpAgentTools, ToolsWriteOnlyIntoTheTestsFolder)
{
    // Where net-snmp keeps its state unless told otherwise.
    const char* home = std::getenv("HOME");
    const fs::path stateFolders[] = {"/var/lib/snmp", "/var/net-snmp"};
    const fs::path userFolder = fs::path(home ? home : "/root") / ".snmp";
    // Kept in the order of stateFolders, since the check at the end pairs the two by index.
    std::vector<decltype(Listing({}))> before;
    for (const fs::path& folder : stateFolders)
        before.push_back(Listing(folder));
    const auto userBefore = Listing(userFolder);

    // A fresh folder of the tools' own, with an empty home: their first run, as on a new machine,
    // then a second. A program's words about the folders it made go to its errors, never into
    // the output a test compares.
    std::optional<testcommon::ToolFolder> fresh(std::in_place);
    // Both must start empty, or the first round would not be a first run.
    ASSERT_TRUE(fs::is_empty(fresh->StateFolder()));
    ASSERT_TRUE(fs::is_empty(fresh->HomeFolder()));
    const auto expectOwnFolders = [&](const testcommon::ProgramRun& run, const std::string& tool) {
        EXPECT_TRUE(run.started) << tool;
        EXPECT_FALSE(run.timedOut) << tool;
        EXPECT_EQ(run.output.find("Created directory"), std::string::npos) << tool << "\n" << run.output;
        // Whatever a tool says about folders names the test's own.
        if (const std::size_t at = run.errors.find('/'); at != std::string::npos) {
            // Looks at the first slash in the errors only: the text from there on must begin with
            // the fresh folder's path.
            EXPECT_EQ(run.errors.compare(at, fresh->path().string().size(), fresh->path().string()), 0) << run.errors;
        }
    };
    // The very first run gets no answer (nothing listens on port 1): its state stays in the folder too.
    const testcommon::ProgramRun unanswered =
        fresh->Run({"snmpget", "-v2c", "-c", "public", "-On", "-t", "1", "-r", "0", "-m", "", "127.0.0.1:1",
                    ".1.3.6.1.2.1.1.1.0"});
    expectOwnFolders(unanswered, "snmpget to nothing");
    EXPECT_EQ(unanswered.status, 1) << unanswered.errors;
    EXPECT_EQ(unanswered.output, "");
    const std::string port = "127.0.0.1:" + std::to_string(m_agent->GetPort());
    for (int round = 0; round < 2; ++round) {
        for (const char* tool : {"snmpget", "snmpgetnext", "snmpwalk", "snmpbulkwalk"}) {
            // snmpget needs the full name of a cell, while the others start at the column and
            // reach the same cell first. The std::string makes this a comparison of text and not
            // of pointers.
            const std::string name = tool == std::string("snmpget") ? c + "2.0" : c + "2";
            const testcommon::ProgramRun run =
                fresh->Run({tool, "-v2c", "-c", "tesvor", "-On", "-t", "1", "-r", "0", "-m", "", port, name});
            expectOwnFolders(run, tool);
            EXPECT_EQ(run.status, 0) << tool << "\n" << run.errors;
            // The walks go on to print further rows, so only the first line is common to the four
            // tools.
            EXPECT_TRUE(run.output.starts_with(c + "2.0 = INTEGER: 2412\n")) << tool << "\n" << run.output;
        }
    }
    // What the tools keep went into the fresh folder; the same names elsewhere stayed as they were
    // (other programs on the machine may change other files there meanwhile).
    std::vector<std::string> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(fresh->StateFolder()))
        kept.push_back(entry.path().filename().string());
    // With no names kept, the loop below would compare nothing and still pass.
    EXPECT_FALSE(kept.empty());
    // Destroyed before the second listings, so that they also cover what its clean-up does.
    fresh.reset();
    for (std::size_t n = 0; n < std::size(stateFolders); ++n) {
        const auto after = Listing(stateFolders[n]);
        for (const std::string& name : kept) {
            const std::string path = (stateFolders[n] / name).string();
            // Picks the entry itself and what lies below it. The added slash keeps a neighbour out
            // whose name merely begins the same, as "ab" does for "a".
            const auto under = [&](const auto& listing) {
                decltype(Listing({})) part;
                for (const auto& [file, stamp] : listing)
                    if (file == path || file.starts_with(path + "/"))
                        part.emplace(file, stamp);
                return part;
            };
            EXPECT_EQ(under(after), under(before[n])) << path;
        }
    }
    // Compared as a whole and not only by the kept names, so any change in the user's own folder
    // fails the test.
    EXPECT_EQ(Listing(userFolder), userBefore);
}

}  // namespace
