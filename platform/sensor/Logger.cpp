#include "Logger.h"

#include <cstdarg>
#include <cstdio>

namespace brevind {

void Logger::write(char letter, const char* format, std::va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "brevind[%u] %c: %s\n", unsigned{port_.load()}, letter, text);
}

void Logger::info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write('I', format, args);
    va_end(args);
}

void Logger::warning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write('W', format, args);
    va_end(args);
}

void Logger::detail(const char* format, ...) {
    if (!verbose_)
        return;
    va_list args;
    va_start(args, format);
    write('D', format, args);
    va_end(args);
}

}  // namespace brevind
