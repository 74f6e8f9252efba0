// brevind: the sensor stand-in program. Parses its command line and serves until SIGTERM,
// SIGINT or SIGHUP, or until the process named by --owner has ended.

#include "StandIn.h"
#include "StopWait.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    brevind::Options options;
    std::string error;
    // The console starts its local sensor itself, so the model comes through the environment.
    if (const char* model = std::getenv(brevind::MODEL_ENVIRONMENT_VARIABLE); model != nullptr && *model != '\0') {
        if (!brevind::parseSensorModel(model, &options.model)) {
            std::fprintf(stderr, "brevind: %s: '%s' is neither wifi nor rfid\n", brevind::MODEL_ENVIRONMENT_VARIABLE,
                         model);
            return 2;
        }
    }
    switch (brevind::parseCommandLine(args, options, error)) {
    case brevind::ParseResult::Help:
        std::fputs(brevind::usageText().c_str(), stdout);
        return 0;
    case brevind::ParseResult::Error:
        std::fprintf(stderr, "brevind: %s\n%s", error.c_str(), brevind::usageText().c_str());
        return 2;
    case brevind::ParseResult::Run:
        break;
    }

    // Block the stop signals before any thread starts, so that only sigwait receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    brevind::StandIn standIn(options);
    if (!standIn.start(&error)) {
        std::fprintf(stderr, "brevind: %s\n", error.c_str());
        return 1;
    }
    if (brevind::waitForStop(stopSignals, options.ownerPid) == brevind::StopCause::OwnerEnded)
        std::fprintf(stderr, "brevind: owner process %d has ended\n", static_cast<int>(options.ownerPid));
    standIn.stop();
    return 0;
}
