#pragma once
// Runs a real peer program (xmllint, python3, ...) found on PATH, without a shell, and keeps what
// it writes on its standard output; its standard error stays on the test's.

#include <string>
#include <vector>

namespace testcommon {

struct ProgramRun {
    // False when the program could not be started (not installed).
    bool started = false;
    // Its exit status; -1 when it did not exit normally or did not start.
    int status = -1;
    std::string output;
};

// arguments[0] names the program.
ProgramRun RunProgram(const std::vector<std::string>& arguments);

}  // namespace testcommon
