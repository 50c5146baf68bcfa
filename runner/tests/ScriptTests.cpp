/*
 * Feeds small scripts as text to Script::parse and checks what comes back: the command list when
 * it succeeds, the error string when it fails. Nothing is played, so only the reading of the
 * script is covered. Each parse gets a fresh Script and error string, so no case depends on
 * another. Accepted scripts are checked through commands(), where a repeat block holds its own
 * commands in a nested body.
 */
#include <gtest/gtest.h>

#include "Script.h"

namespace runner {
namespace {

using Op = Command::Op;

TEST(ScriptParse, ReadsEveryCommandWithItsArguments) {
    Script s;
    std::string error;
    ASSERT_TRUE(
        Script::parse("# a comment\n"
                      "\n"
                      "wait 0.5   # half a second\n"
                      "frames 3\n"
                      "down 10 20.5\n"
                      "move-by -4 2\n"
                      "up\n"
                      "up 1 2\n"
                      "tap-on \"mainscene/main menu_chef_body.png\" 5 -6\n"
                      "down-on \"frame name\"\n"
                      "random 0.25 0.75 1\n"
                      "shot out.png\n"
                      "pixel 320 480\n"
                      "expect-scene MenuScene\n"
                      "expect-hidden \"a#b.png\"\n"
                      "moves 4 2.5 -1\n",
                      s, error))
        << error;
    const auto& c = s.commands();
    // Sixteen script lines give fourteen commands, as the comment and the blank line yield none.
    // This must be an ASSERT: it leaves the test before the indexing below could run past a
    // shorter list.
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].op, Op::Wait);
    // 0.5 s at 60 frames a second is 30 frames.
    EXPECT_EQ(c[0].count, 30);  // seconds become whole frames
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].count, 3);
    EXPECT_EQ(c[2].op, Op::Down);
    EXPECT_DOUBLE_EQ(c[2].y, 20.5);
    EXPECT_EQ(c[3].op, Op::MoveBy);
    EXPECT_DOUBLE_EQ(c[3].x, -4);
    // The argument count picks the op: a bare `up` becomes UpHere, while `up 1 2` becomes Up.
    EXPECT_EQ(c[4].op, Op::UpHere);
    EXPECT_EQ(c[5].op, Op::Up);
    EXPECT_EQ(c[6].op, Op::TapOn);
    EXPECT_EQ(c[6].text, "mainscene/main menu_chef_body.png");  // blanks inside quotes kept
    EXPECT_DOUBLE_EQ(c[6].x, 5);
    EXPECT_DOUBLE_EQ(c[6].y, -6);
    EXPECT_EQ(c[7].text, "frame name");
    // The offset after the quoted name is optional and reads as 0 when left out.
    EXPECT_DOUBLE_EQ(c[7].x, 0);
    // Exact comparison works because 0.25, 0.75 and 1 have exact float values.
    EXPECT_EQ(c[8].values, (std::vector<float>{0.25f, 0.75f, 1.f}));
    EXPECT_EQ(c[9].text, "out.png");
    EXPECT_EQ(c[11].text, "MenuScene");
    EXPECT_EQ(c[12].text, "a#b.png");  // a # inside quotes is no comment
    EXPECT_EQ(c[13].op, Op::Moves);
    EXPECT_EQ(c[13].count, 4);
    EXPECT_DOUBLE_EQ(c[13].x, 2.5);
    EXPECT_DOUBLE_EQ(c[13].y, -1);
}

TEST(ScriptParse, NestsRepeatBlocks) {
    Script s;
    std::string error;
    ASSERT_TRUE(Script::parse("repeat 2\n  tap 1 1\n  repeat 3\n    frames 1\n  end\nend\nback\n",
                              s, error))
        << error;
    ASSERT_EQ(s.commands().size(), 2u);
    const Command& outer = s.commands()[0];
    EXPECT_EQ(outer.count, 2);
    ASSERT_EQ(outer.body.size(), 2u);
    EXPECT_EQ(outer.body[1].op, Op::Repeat);
    ASSERT_EQ(outer.body[1].body.size(), 1u);
    // Lines inside a block are numbered from the start of the whole script, not from their
    // `repeat`.
    EXPECT_EQ(outer.body[1].body[0].line, 4);
    EXPECT_EQ(s.commands()[1].op, Op::Back);
}

TEST(ScriptParse, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"frames 1\njump 3 4\n", "line 2: unknown command 'jump'"},
        {"down 10\n", "line 1: 'down' wants: down X Y"},
        {"down 10 abc\n", "line 1: 'down' wants: down X Y"},
        {"tap 1 2 3\n", "line 1: 'tap' wants: tap X Y"},
        {"moves 2 1\n", "line 1: 'moves' wants: moves N DX DY"},
        {"moves 0 1 1\n", "line 1: 'moves' wants: moves N DX DY"},
        {"moves 1001 1 1\n", "line 1: 'moves' wants: moves N DX DY"},
        {"wait -1\n", "line 1: 'wait' wants: wait S"},
        {"frames 1.5\n", "line 1: 'frames' wants: frames N"},
        {"tap-on menu.png\n", "line 1: 'tap-on' wants the picture in double quotes"},
        {"tap-on \"menu.png\" 3\n", "line 1: 'tap-on' wants: tap-on"},
        {"expect-visible \"a.png\" 1 2\n", "line 1: 'expect-visible' wants"},
        {"tap-on \"menu.png\n", "line 1: unclosed double quote"},
        {"random\n", "line 1: 'random' wants: random V"},
        {"random 0.5 x\n", "line 1: 'random' wants"},
        {"dump all\n", "line 1: 'dump' wants: dump"},
        {"shot\n", "line 1: 'shot' wants: shot FILE"},
        {"frames 1\nend\n", "line 2: 'end' without 'repeat'"},
        {"repeat 2\nframes 1\nrepeat 3\nend\n", "line 1: 'repeat' without 'end'"},
        {"pixel nan 3\n", "line 1: 'pixel' wants"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(Script::parse(c.script, s, error)) << c.script;
        // rfind from position 0 matches only at the start, so the table may give just the
        // beginning of a message. An empty error gives npos and fails too.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "script: " << c.script << "error: " << error;
    }
}

}  // namespace
}  // namespace runner
