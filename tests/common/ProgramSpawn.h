#pragma once
// What the test's program runners share: starting an outside program without a shell, with an
// environment of the test's choosing and its standard streams where the runner wants them.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testcommon {

// The process's environment with the changes made: "NAME=value" sets NAME, "NAME" alone removes it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes);

// Descriptors of ours that become the child's standard input, output and error.
struct ChildStreams {
    int input = -1;
    int output = -1;
    int errors = -1;
};

// Starts arguments[0] (looked up on the PATH) with the environment given and no other descriptor of
// the test's, in a process group of its own when ownGroup (so that all it starts can be killed
// with it). -1 when it could not be started (not installed, not executable).
pid_t SpawnProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                   const ChildStreams& streams, bool ownGroup);

// A descriptor of /dev/null, or of a pipe that holds the text and is closed behind it (test
// inputs are small: the pipe is widened to fit up to the system's maximum). -1 when the text does
// not fit.
int InputHolding(const std::string& text);

// A descriptor that becomes readable when the process ends; -1 when there is no such process.
int ProcessDescriptor(pid_t process);

// Waits up to the time given for a process (any, not only a child) to end; true when it ended
// or was not there.
bool ProcessEnds(pid_t process, std::chrono::milliseconds timeout);

// The exit status in a status from waitpid; -1 when the program ended by a signal.
int ExitStatusOf(int waitStatus);

// The exit status once the child has ended; the child is reaped.
int Reap(pid_t child);

}  // namespace testcommon
