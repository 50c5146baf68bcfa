/*
 * Formats printf-style messages and writes them to stderr and to the observer, if there is one.
 * log() writes every time; logOnce() first checks the finished text against those it has already
 * written. A null format is ignored.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "engine/Observer.h"

namespace eng {

namespace {

std::string formatLine(const char* format, std::va_list args) {
    std::va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string line;
    if (needed < 0) {
        line = format;  // a broken format still says where it came from
    } else if (size_t(needed) < sizeof small) {
        line.assign(small, size_t(needed));
    } else {
        // One extra byte for the terminator, cut off again below: 255 characters still fit small,
        // 256 come here.
        line.resize(size_t(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(size_t(needed));
    }
    va_end(copy);
    // The trace keeps one event a line; callers often end their lines with '\n'.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

void emit(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    if (EngineObserver* o = observer()) o->onLog(line);
}

}  // namespace

void log(const char* format, ...) {
    if (format == nullptr) return;
    std::va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    emit(line);
}

void logOnce(const char* format, ...) {
    if (format == nullptr) return;
    std::va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    static std::unordered_set<std::string> written;
    // The key is the formatted text, so one format with new values is written again.
    if (!written.insert(line).second) return;
    emit(line);
}

}  // namespace eng
