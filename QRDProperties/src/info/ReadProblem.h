#pragma once
// Why the page cannot show a file's header: told on the page and by the viewer, so that a
// blank page never stands for a failure.

#include <string>

namespace qrd {

enum class ReadProblem { None, Missing, Folder, Empty, Unreadable, Busy, NotARecording, Damaged, NewerFormat };

// From the reader's status (parseHeader) and the file itself.
ReadProblem readProblem(const std::string& path, int status);

// The language library's string that tells the problem; 0 for None.
int readProblemString(ReadProblem problem);

}  // namespace qrd
