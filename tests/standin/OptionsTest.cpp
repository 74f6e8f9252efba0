#include "Options.h"

#include <gtest/gtest.h>


namespace standin_test {
namespace {

// Passes options on as the caller set them, so a test can give a starting model or parse twice
// into one object.
brevind::ParseResult parse(std::vector<std::string> args, brevind::Options& options) {
    std::string error;
    return brevind::parseCommandLine(args, options, error);
}

TEST(StandInOptions, LocalServiceCommandLine) {
    brevind::Options options;
    ASSERT_EQ(parse({"/r", "/c", "..\\firmware", "/e", "Tavrel1234", "--port", "40001"}, options),
              brevind::ParseResult::Run);
    EXPECT_EQ(options.mode, brevind::Mode::LocalService);
    EXPECT_EQ(options.listenAddress, 0x7F000001u);
    EXPECT_FALSE(options.signs());
    EXPECT_EQ(options.firmwareFolder, "..\\firmware");
    EXPECT_EQ(options.eventName, "Tavrel1234");
    EXPECT_EQ(options.port, 40001);
    EXPECT_EQ(options.ownerPid, 0);
    ASSERT_EQ(parse({"/r", "/e", "Tavrel1", "--owner", "4321"}, options), brevind::ParseResult::Run);
    EXPECT_EQ(options.ownerPid, 4321);
    // 0 cannot name an owner, as it is what ownerPid holds when none was given.
    EXPECT_EQ(parse({"/r", "--owner", "0"}, options), brevind::ParseResult::Error);
}

TEST(StandInOptions, NetworkSensorSwitches) {
    brevind::Options options;
    ASSERT_EQ(parse({"--listen", "127.0.0.3", "--version", "0x01000002", "--withhold", "0x2111", "--withhold",
                     "0x0000", "--corrupt-signature", "0", "--nic-kind", "0", "--seed", "4242", "--churn", "5",
                     "--silence", "microwave", "--silence", "Lab-Guest"},
                    options),
              brevind::ParseResult::Run);
    EXPECT_TRUE(options.signs());
    EXPECT_EQ(options.listenAddress, 0x7F000003u);
    EXPECT_EQ(options.version, 0x01000002u);
    // Replies are withheld by command type, so the 0x0100 that marks a reply is taken off: 0x2111
    // is kept as 0x2011, while 0x0000 stays. A repeated switch adds to the set.
    EXPECT_EQ(options.faults.withheldReplies, (std::set<std::uint16_t>{0x0000, 0x2011}));
    EXPECT_EQ(options.faults.corruptSignature, 0u);
    EXPECT_EQ(options.nicKind, 0);
    EXPECT_EQ(options.seed, 4242u);
    EXPECT_EQ(options.churnSecs, 5u);
    EXPECT_EQ(options.silenced, (std::set<std::string>{"microwave", "Lab-Guest"}));
}

// A sensor is one model: its bands and NICs follow the model unless given outright, and the
// environment's model (how the console's local sensor is chosen) is what --model overrides.
TEST(StandInOptions, SensorModelChoosesBandsAndNics) {
    struct Case {
        std::vector<std::string> args;
        brevind::SensorModel startModel;
        unsigned bands;
        unsigned nics;
    };
    constexpr unsigned wifi = brevind::RADIO_BAND_2_4_GHZ | brevind::RADIO_BAND_5_GHZ;
    // In the last case --bands 900 comes before --model wifi and still holds, where the model
    // alone would give 2.4 and 5 GHz.
    const Case cases[] = {
        {{}, brevind::SensorModel::Wifi, wifi, 1},
        {{"--model", "rfid"}, brevind::SensorModel::Wifi, brevind::RADIO_BAND_900_MHZ, 0},
        {{"/r"}, brevind::SensorModel::Rfid, brevind::RADIO_BAND_900_MHZ, 0},
        {{"--model", "wifi"}, brevind::SensorModel::Rfid, wifi, 1},
        {{"--bands", "900", "--model", "wifi", "--nics", "2"}, brevind::SensorModel::Wifi, brevind::RADIO_BAND_900_MHZ, 2},
    };
    for (const Case& c : cases) {
        brevind::Options options;
        // Sets only the model, so the parse has to work out bands and NICs from it.
        options.model = c.startModel;
        ASSERT_EQ(parse(c.args, options), brevind::ParseResult::Run) << testing::PrintToString(c.args);
        EXPECT_EQ(options.radioBands, c.bands) << testing::PrintToString(c.args);
        EXPECT_EQ(options.nicCount, c.nics) << testing::PrintToString(c.args);
    }
    const brevind::Options rfid = brevind::optionsForModel(brevind::SensorModel::Rfid);
    EXPECT_EQ(rfid.radioBands, brevind::RADIO_BAND_900_MHZ);
    EXPECT_EQ(rfid.nicCount, 0u);
    brevind::Options options;
    EXPECT_EQ(parse({"--model", "both"}, options), brevind::ParseResult::Error);
}

TEST(StandInOptions, BadCommandLinesAreRefused) {
    // Besides values out of range, such as a port above 65535, there are switches without a value
    // and a number with text after it, 12ms.
    const std::vector<std::vector<std::string>> cases = {
        {"--listen", "10.0.0.1"},          // not loopback
        {"/r", "--listen", "127.0.0.3"},   // the local service is on 127.0.0.1
        {"--version", "0x01020000"},       // newer than any client speaks
        {"--port", "70000"},
        {"--port"},
        {"--nics", "9"},
        {"--reply-delay", "12ms"},
        {"--seed", "-1"},
        {"--churn", "1"},                  // shorter than a transmitter can come and go
        {"--silence", "toaster"},          // no transmitter of the scene
        {"--silence"},
        {"-x"},
    };
    for (const auto& args : cases) {
        brevind::Options options;
        EXPECT_EQ(parse(args, options), brevind::ParseResult::Error) << args[0] << " " << args.back();
    }
}

}  // namespace
}  // namespace standin_test
