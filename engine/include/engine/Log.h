#pragma once
// The engine's log: printf-style lines, to stderr and to the observer.

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
