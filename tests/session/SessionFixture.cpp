#include "SessionFixture.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace sessiontest {

namespace fs = std::filesystem;

TempInstall::TempInstall() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("sarn-session-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_ / "config");
}

TempInstall::~TempInstall() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempInstall::writeSettings(const std::vector<std::string>& lines) const {
    std::ofstream out(path_ / "config" / "sarn.conf");
    for (const auto& line : lines)
        out << line << "\n";
}

std::string TempInstall::readLogs() const {
    std::string all;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_ / "logs", ec)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

void installClassifierSet(const TempInstall& install) {
    fs::path built = fs::path(BREVIND_PATH).parent_path() / "classifiers" / "classifierSet.zip";
    fs::create_directories(install.path() / "classifiers");
    fs::copy_file(built, install.path() / "classifiers" / "classifierSet.zip", fs::copy_options::overwrite_existing);
}

std::size_t commandsOf(const brevind::StandIn& standIn, std::uint16_t type) {
    std::size_t n = 0;
    for (const auto& c : standIn.commandsReceived())
        n += c.type == type;
    return n;
}

bool eventually(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (predicate())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return predicate();
}

void SessionTest::TearDown() {
    for (Sarn* s : sessions)
        shutdownSarn(s);
    sessions.clear();
    for (auto& s : standIns)
        s->stop();
    standIns.clear();
}

brevind::StandIn& SessionTest::startStandIn(brevind::Options options) {
    if (options.port == 37540)
        options.port = 0;
    auto standIn = std::make_unique<brevind::StandIn>(options);
    std::string error;
    EXPECT_TRUE(standIn->start(&error)) << error;
    standIns.push_back(std::move(standIn));
    return *standIns.back();
}

std::vector<std::string> SessionTest::settingsFor(const brevind::StandIn& standIn) const {
    return {"sensorPort = " + std::to_string(standIn.port()), "pingIntervalMs = 200", "handshakeTimeoutMs = 5000",
            "commandTimeoutMs = 5000", "discoveryTimeoutMs = 1000"};
}

Sarn* SessionTest::makeSession(RecordingCallback& callback, const char16_t* name) {
    Sarn* session = initSarn(install.path().c_str(), &callback, name, 0, nullptr);
    EXPECT_NE(session, nullptr);
    if (session)
        sessions.push_back(session);
    return session;
}

}  // namespace sessiontest
