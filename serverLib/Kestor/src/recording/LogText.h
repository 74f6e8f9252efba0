#pragma once
// Bytes taken from a file, made fit for a log line.

#include <string>
#include <string_view>

namespace kestor::recording {

// Up to the first zero byte; control characters, backslashes and bytes above 0x7E as \xNN.
std::string printableBytes(std::string_view bytes);

}  // namespace kestor::recording
