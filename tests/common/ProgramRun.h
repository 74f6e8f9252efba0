#pragma once
// Runs a real peer program (xmllint, unzip, python3, net-snmp's tools, ...) to its end, without a
// shell: arguments go to it as they stand. Its output and its errors are kept apart, so a tool
// that talks about itself on its standard error never changes what a test compares. A program
// that hangs is killed, with all it started, when its time is up, and the run fails.
//
// The simple form: RunProgram({"xmllint", "--noout", path}).output (or .status).

#include <chrono>
#include <string>
#include <vector>

namespace testcommon {

// Every member has an initializer, so that a caller names only what it sets: {.input = text}.
struct ProgramOptions {
    // Changes to the test's environment: "NAME=value" sets NAME, "NAME" alone removes it.
    std::vector<std::string> environment{};
    // Its standard input (at most a pipe's maximum size, 1 MiB); /dev/null when empty.
    std::string input{};
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
};

struct ProgramRun {
    // False when the program could not be started (not installed).
    bool started = false;
    // It ran out of time and was killed.
    bool timedOut = false;
    // Its exit status; -1 when it did not exit normally, did not start or was killed.
    int status = -1;
    std::string output;
    std::string errors;
};

// arguments[0] names the program, looked up on the PATH.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const ProgramOptions& options = {});

// The program is on the PATH.
bool ToolPresent(const std::string& program);

}  // namespace testcommon
