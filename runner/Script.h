#pragma once
// A parsed runner script: one command a line, `#` comments, blank lines
// skipped, `repeat N` ... `end` blocks that may nest. Parsing checks every line
// before anything runs, so a bad script changes nothing.

#include <istream>
#include <string>
#include <vector>

namespace runner {

struct Command {
    enum class Op {
        Wait,    // count = frames
        Frames,  // count
        Down,    // x, y
        Move,    // x, y
        Up,      // x, y
        UpHere,  // at the last touch point
        MoveBy,  // x, y = delta
        Moves,   // count moves, each by x, y, in one frame
        Tap,     // x, y
        DownOn,  // text = picture, x, y = offset
        MoveOn,
        TapOn,
        Repeat,  // count, body
        Back,
        Random,  // values
        Shot,    // text = file
        Pixel,   // x, y
        Dump,
        ExpectScene,    // text = scene name
        ExpectVisible,  // text = picture
        ExpectHidden,
    };
    Op op = Op::Frames;
    int line = 0;
    double x = 0.0;
    double y = 0.0;
    long long count = 0;
    std::string text;
    std::vector<float> values;
    std::vector<Command> body;
};

class Script {
public:
    // False with "line N: what is wrong" in `error` for a bad script.
    static bool parse(std::istream& in, Script& out, std::string& error);
    static bool parse(const std::string& text, Script& out, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }
    // Removes the `random` lines that open the script, before any other
    // command, and returns their values: they are queued before the first scene
    // is built, so a scene started with --scene draws its first numbers from them.
    std::vector<float> takeLeadingRandom();

private:
    std::vector<Command> commands_;
};

}  // namespace runner
