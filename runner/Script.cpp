/*
 * Turns script text into a tree of commands, stopping at the first line it can't accept. Each line
 * is cut into tokens, its first word is looked up in a table that gives the operation and the
 * shape of its arguments, and the checked arguments are stored in a Command. That command joins
 * the innermost open block, so a repeat owns its body and blocks nest to any depth. After a failed
 * parse the output still holds the commands read before the bad line, so use it only when the
 * result is true.
 */
#include "Script.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace runner {

namespace {

struct Token {
    std::string text;
    // Keeps "12" in quotes from passing as a number and a quoted first word from passing as a
    // command.
    bool quoted = false;
};

// Splits on blanks; "..." is one token (no escapes: pictures hold no quotes);
// an unquoted # ends the line.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed double quote";
                return false;
            }
            // The closing quote ends the token even with no blank after it, and "" gives an empty
            // quoted token.
            out.push_back({line.substr(i + 1, close - i - 1), true});
            i = close + 1;
        } else {
            // The character at i is none of these, so the token has at least one character and the
            // loop moves on. A bare word also ends at a quote or #: wait 1#x gives "wait" and "1".
            size_t end = line.find_first_of(" \t\r\"#", i);
            if (end == std::string::npos) end = line.size();
            out.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return true;
}

// The whole token must be used up, so 12px fails; the finite check turns away inf, nan and
// overflows such as 1e999. On false, v may already have been overwritten.
bool toNumber(const Token& t, double& v) {
    if (t.quoted || t.text.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.text.c_str(), &end);
    return end == t.text.c_str() + t.text.size() && std::isfinite(v);
}

// Digits only, so signs, points and exponents fail, while 0 passes. Twelve digits at most keep the
// value well inside a long long, so atoll can't overflow.
bool toCount(const Token& t, long long& n) {
    if (t.quoted || t.text.empty() || t.text.size() > 12) return false;
    for (char c : t.text)
        if (c < '0' || c > '9') return false;
    n = std::atoll(t.text.c_str());
    return true;
}

enum class Shape { None, Point, OptionalPoint, Seconds, Count, CountPoint, Picture, Word, Values };

struct Grammar {
    Command::Op op;
    Shape shape;
    const char* usage;
};

// A new command needs a row here and a case in ScriptRunner::runOne. The word "end" has no row
// because parse handles it before the lookup.
const std::map<std::string, Grammar>& grammar() {
    using Op = Command::Op;
    static const std::map<std::string, Grammar> table = {
        {"wait", {Op::Wait, Shape::Seconds, "wait S"}},
        {"frames", {Op::Frames, Shape::Count, "frames N"}},
        {"down", {Op::Down, Shape::Point, "down X Y"}},
        {"move", {Op::Move, Shape::Point, "move X Y"}},
        {"up", {Op::Up, Shape::OptionalPoint, "up [X Y]"}},
        {"move-by", {Op::MoveBy, Shape::Point, "move-by DX DY"}},
        {"moves", {Op::Moves, Shape::CountPoint, "moves N DX DY"}},
        {"tap", {Op::Tap, Shape::Point, "tap X Y"}},
        {"down-on", {Op::DownOn, Shape::Picture, "down-on \"PICTURE\" [DX DY]"}},
        {"move-on", {Op::MoveOn, Shape::Picture, "move-on \"PICTURE\" [DX DY]"}},
        {"tap-on", {Op::TapOn, Shape::Picture, "tap-on \"PICTURE\" [DX DY]"}},
        {"repeat", {Op::Repeat, Shape::Count, "repeat N"}},
        {"back", {Op::Back, Shape::None, "back"}},
        {"random", {Op::Random, Shape::Values, "random V [V ...]"}},
        {"shot", {Op::Shot, Shape::Word, "shot FILE"}},
        {"pixel", {Op::Pixel, Shape::Point, "pixel X Y"}},
        {"dump", {Op::Dump, Shape::None, "dump"}},
        {"expect-scene", {Op::ExpectScene, Shape::Word, "expect-scene NAME"}},
        {"expect-visible", {Op::ExpectVisible, Shape::Picture, "expect-visible \"PICTURE\""}},
        {"expect-hidden", {Op::ExpectHidden, Shape::Picture, "expect-hidden \"PICTURE\""}},
    };
    return table;
}

bool parseArguments(const Grammar& g, const std::vector<Token>& t, Command& cmd,
                    std::string& error) {
    // The caller skips lines without tokens, so t holds at least the command word and this can't
    // wrap below zero.
    const size_t n = t.size() - 1;  // arguments after the command word
    auto wrong = [&] {
        error = std::string("'") + t[0].text + "' wants: " + g.usage;
        return false;
    };
    switch (g.shape) {
        case Shape::None:
            return n == 0 ? true : wrong();
        case Shape::Point:
            return n == 2 && toNumber(t[1], cmd.x) && toNumber(t[2], cmd.y) ? true : wrong();
        case Shape::OptionalPoint:
            if (n == 0) {
                // The table maps "up" to Up; without a point the operation changes here, so the
                // runner knows that x and y were not given.
                cmd.op = Command::Op::UpHere;
                return true;
            }
            return n == 2 && toNumber(t[1], cmd.x) && toNumber(t[2], cmd.y) ? true : wrong();
        case Shape::Seconds: {
            double s = 0;
            if (n != 1 || !toNumber(t[1], s) || s < 0 || s > 1e6) return wrong();
            // Seconds become whole frames at 60 a second, rounded to the nearest: 0.5 gives 30,
            // 0.01 gives 1 (from 0.6) and 0.008 gives 0 (from 0.48).
            cmd.count = std::llround(s * 60.0);
            return true;
        }
        case Shape::Count:
            return n == 1 && toCount(t[1], cmd.count) ? true : wrong();
        case Shape::CountPoint:
            // A display sends a handful of moves a step; a bound keeps a
            // mistyped count from filling the queue.
            return n == 3 && toCount(t[1], cmd.count) && cmd.count >= 1 && cmd.count <= 1000 &&
                           toNumber(t[2], cmd.x) && toNumber(t[3], cmd.y)
                       ? true
                       : wrong();
        case Shape::Picture: {
            // The expect commands share this shape but take no offset, so numbers after their
            // picture are refused below.
            const bool offsetAllowed = cmd.op == Command::Op::DownOn ||
                                       cmd.op == Command::Op::MoveOn ||
                                       cmd.op == Command::Op::TapOn;
            if (n < 1 || !t[1].quoted) {
                error = std::string("'") + t[0].text +
                        "' wants the picture in double quotes: " + g.usage;
                return false;
            }
            cmd.text = t[1].text;
            if (n == 1) return true;
            return offsetAllowed && n == 3 && toNumber(t[2], cmd.x) && toNumber(t[3], cmd.y)
                       ? true
                       : wrong();
        }
        case Shape::Word:
            // Quoted and bare words both pass, so a file name with blanks can be written in
            // quotes.
            if (n != 1 || t[1].text.empty()) return wrong();
            cmd.text = t[1].text;
            return true;
        case Shape::Values:
            if (n == 0) return wrong();
            for (size_t i = 1; i <= n; ++i) {
                double v = 0;
                if (!toNumber(t[i], v)) return wrong();
                cmd.values.push_back(float(v));
            }
            return true;
    }
    // Every shape above returns by itself; this covers a value outside the enum.
    return wrong();
}

}  // namespace

bool Script::parse(const std::string& text, Script& out, std::string& error) {
    std::istringstream in(text);
    return parse(in, out, error);
}

bool Script::parse(std::istream& in, Script& out, std::string& error) {
    out.commands_.clear();
    // Open blocks: the command list being filled, innermost last.
    std::vector<std::vector<Command>*> open{&out.commands_};
    // One entry for each open repeat, so it is always one shorter than the open list. An "end" is
    // refused when this is empty, which keeps the script's own list from being popped.
    std::vector<int> repeatLines;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        std::vector<Token> tokens;
        std::string why;
        if (!tokenize(raw, tokens, why)) return fail(why);
        if (tokens.empty()) continue;
        if (tokens[0].quoted) return fail("a line starts with a command, not a quoted text");
        if (tokens[0].text == "end") {
            if (tokens.size() != 1) return fail("'end' takes nothing after it");
            if (repeatLines.empty()) return fail("'end' without 'repeat'");
            open.pop_back();
            repeatLines.pop_back();
            continue;
        }
        auto it = grammar().find(tokens[0].text);
        if (it == grammar().end()) return fail("unknown command '" + tokens[0].text + "'");
        Command cmd;
        cmd.op = it->second.op;
        cmd.line = lineNo;
        if (!parseArguments(it->second, tokens, cmd, why)) return fail(why);
        open.back()->push_back(std::move(cmd));
        // The body's address is taken from the stored command, since the local one has been moved
        // from.
        if (open.back()->back().op == Command::Op::Repeat) {
            open.push_back(&open.back()->back().body);
            repeatLines.push_back(lineNo);
        }
    }
    if (!repeatLines.empty()) {
        // With several blocks open, the innermost repeat is the one named.
        error = "line " + std::to_string(repeatLines.back()) + ": 'repeat' without 'end'";
        return false;
    }
    return true;
}

// For random 0.1 0.2, random 0.3, frames 1, random 0.4 this returns 0.1, 0.2, 0.3 and leaves the
// script starting at frames 1. The later random stays and is played in its turn, as does one
// inside a repeat.
std::vector<float> Script::takeLeadingRandom() {
    std::vector<float> values;
    auto c = commands_.begin();
    for (; c != commands_.end() && c->op == Command::Op::Random; ++c)
        values.insert(values.end(), c->values.begin(), c->values.end());
    commands_.erase(commands_.begin(), c);
    return values;
}

}  // namespace runner
