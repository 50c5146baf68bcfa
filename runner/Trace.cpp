/*
 * Turns engine events into one-line text records. Each callback picks a kind and builds its
 * detail, and every record then passes through line(), which stamps it with the time from clock_
 * and flushes it. number() and quoted() shape the values inside a detail.
 */
#include "Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/Director.h"

namespace runner {

// The stream is held by reference, so it must outlive the trace.
Trace::Trace(std::ostream& out, std::function<double()> clock)
    : out_(out), clock_(std::move(clock)) {
    // Calling an empty std::function throws, so one is put in its place here. The director is
    // asked anew for every line.
    if (!clock_) clock_ = [] { return eng::Director::getInstance().getTotalTime(); };
}

void Trace::line(const std::string& kind, const std::string& detail) {
    char time[32];
    // Rounds to the millisecond: one frame of 1/60 s prints as 0.017, two as 0.033.
    std::snprintf(time, sizeof time, "%.3f", clock_());
    out_ << time << ' ' << kind;
    if (!detail.empty()) out_ << ' ' << detail;
    // Flushed per line so a crash or a reader on a pipe still sees everything so far.
    out_ << '\n' << std::flush;
}

void Trace::onScene(const std::string& name) {
    line("scene", name);
}

void Trace::onSound(const std::string& path, bool loop) {
    line(loop ? "sound-loop" : "sound", path);
}

void Trace::onSoundStop(const std::string& path) {
    line("sound-stop", path);
}

void Trace::onSoundStopAll() {
    line("sound-stop-all");
}
void Trace::onSoundPauseAll() {
    line("sound-pause-all");
}
void Trace::onSoundResumeAll() {
    line("sound-resume-all");
}

void Trace::onMusic(const std::string& path, bool loop) {
    line("music", path + (loop ? " loop" : " once"));
}

void Trace::onMusicPause() {
    line("music-pause");
}
void Trace::onMusicResume() {
    line("music-resume");
}

void Trace::onVolume(const std::string& which, float v) {
    line("volume", which + " " + number(v));
}

// A null `result` means there is no value to show and leaves the arrow out. With 0.5 the line ends
// in `getRandomZerotoOne -> 0.5`.
void Trace::onHostCall(const std::string& method, const std::vector<std::string>& args,
                       const float* result) {
    std::string detail = method;
    for (const auto& a : args) detail += " " + quoted(a);
    if (result) detail += " -> " + number(*result);
    line("host", detail);
}

void Trace::onLog(const std::string& text) {
    // A log line never breaks the one-event-a-line rule.
    std::string flat = text;
    while (!flat.empty() && (flat.back() == '\n' || flat.back() == '\r')) flat.pop_back();
    // Trailing breaks are already gone, so "a\nb\n" becomes "a b" without a space at the end.
    for (char& c : flat)
        if (c == '\n' || c == '\r') c = ' ';
    line("log", flat);
}

std::string Trace::number(double v) {
    if (std::isnan(v)) return "nan";
    if (v == 0.0) return "0";  // no "-0"
    char buf[32];
    // Six digits also hide the tail a float gains when widened: 0.1f prints as 0.1. Large values
    // turn to exponents, 1234567 giving 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The backslash is escaped too, so a real line break (`\n`) stays distinct from a backslash
// followed by an n (`\\n`).
std::string Trace::quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        switch (c) {
            case '\n':
                q += "\\n";
                break;
            case '"':
                q += "\\\"";
                break;
            case '\\':
                q += "\\\\";
                break;
            default:
                q += c;
        }
    }
    return q + "\"";
}

}  // namespace runner
