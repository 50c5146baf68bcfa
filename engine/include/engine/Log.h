#pragma once
// The engine's log: printf-style lines, to stderr and to the observer.

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same, except that a line logOnce has already written is not written
// again: for files that will not load and are asked for again and again.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
