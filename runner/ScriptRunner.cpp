/*
 * Walks the command tree in order, turning each command into queued input, game steps, a check or
 * a reading of the frame. Touches, keys and waits end in frames, which steps the director and
 * notices when the game ends. Stop passes up through nested repeats and ends the script, whether
 * the game ended or a command failed; the flags broken_ and ended_ tell which. The last touch
 * point is kept between commands in design coordinates, and is converted to window pixels only
 * when a touch is queued.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cmath>

#include "PngFile.h"
#include "SceneQuery.h"
#include "engine/Director.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace runner {

namespace {

// A tap is no event of its own: touch makes it from a down and an up with a frame between them.
enum TouchKind { kDown, kMove, kUp, kTap };

using Op = Command::Op;

}  // namespace

// The trace and the error stream are held by reference, so they must outlive the runner.
ScriptRunner::ScriptRunner(Trace& trace, std::ostream& errors, Hooks hooks)
    : trace_(trace), errors_(errors), hooks_(std::move(hooks)) {}

int ScriptRunner::run(const Script& script) {
    // Flags and touch point start fresh, so one runner can play several scripts in turn.
    expectFailed_ = broken_ = ended_ = false;
    haveTouch_ = false;
    runList(script.commands());
    // A command that broke outranks a failed expectation: if both happened, the status is 2.
    if (broken_) return 2;
    return expectFailed_ ? 1 : 0;
}

ScriptRunner::Flow ScriptRunner::runList(const std::vector<Command>& list) {
    for (const Command& c : list)
        if (runOne(c) == Flow::Stop) return Flow::Stop;
    return Flow::Go;
}

ScriptRunner::Flow ScriptRunner::runOne(const Command& c) {
    switch (c.op) {
        case Op::Wait:
        case Op::Frames:
            // The parser has already turned the seconds of a wait into frames, so both commands
            // run alike.
            return frames(c.count);
        case Op::Down:
            return touch(kDown, {float(c.x), float(c.y)});
        case Op::Move:
            return touch(kMove, {float(c.x), float(c.y)});
        case Op::Up:
            return touch(kUp, {float(c.x), float(c.y)});
        case Op::Tap:
            return touch(kTap, {float(c.x), float(c.y)});
        case Op::UpHere:
        case Op::MoveBy: {
            // The point is remembered after an up as well, so this fails only when no touch at all
            // came earlier in the script.
            if (!haveTouch_) return fail(c, "no touch point yet (use down X Y first)");
            const eng::Vec2 at =
                c.op == Op::UpHere ? lastTouch_ : lastTouch_ + eng::Vec2(float(c.x), float(c.y));
            return touch(c.op == Op::UpHere ? kUp : kMove, at);
        }
        case Op::Moves: {
            if (!haveTouch_) return fail(c, "no touch point yet (use down X Y first)");
            // What a display faster than the game sends within one game step.
            auto& director = eng::Director::getInstance();
            for (long long i = 0; i < c.count; ++i) {
                // Each move starts where the one before ended: from (100, 50), moves 3 10 0 queues
                // x = 110, 120 and 130, then steps one frame. The last point stays as the start
                // for a later move-by.
                lastTouch_ += eng::Vec2(float(c.x), float(c.y));
                director.queueTouchMoved(0, toView(lastTouch_));
            }
            return frames(1);
        }
        case Op::DownOn:
            return touchOn(c, kDown);
        case Op::MoveOn:
            return touchOn(c, kMove);
        case Op::TapOn:
            return touchOn(c, kTap);
        case Op::Repeat:
            // A count of 0 skips the body, and a Stop inside it drops the rounds that are left.
            for (long long i = 0; i < c.count; ++i)
                if (runList(c.body) == Flow::Stop) return Flow::Stop;
            return Flow::Go;
        case Op::Back:
            eng::Director::getInstance().queueBackKey();
            return frames(1);
        case Op::Random:
            // An empty hook counts as a command that can't be carried out. With a hook, the values
            // are handed over without stepping a frame.
            if (!hooks_.queueRandom) return fail(c, "this program has no host random source");
            hooks_.queueRandom(c.values);
            return Flow::Go;
        case Op::Shot:
            return shot(c);
        case Op::Pixel:
            return pixel(c);
        case Op::Dump: {
            eng::Scene* scene = eng::Director::getInstance().getRunningScene();
            if (!scene) return fail(c, "no running scene to dump");
            SceneQuery::dump(*scene, [&](const std::string& l) { trace_.line("node", l); });
            return Flow::Go;
        }
        case Op::ExpectScene: {
            eng::Scene* scene = eng::Director::getInstance().getRunningScene();
            const std::string name = scene ? scene->getName() : std::string();
            // Having no running scene is a failed expectation here, so the script goes on, whereas
            // dump stops on it.
            expect(c, scene && name == c.text,
                   scene ? "the scene is " + name : std::string("no scene runs"));
            return Flow::Go;
        }
        case Op::ExpectVisible:
        case Op::ExpectHidden:
            expectPicture(c);
            return Flow::Go;
    }
    return fail(c, "command not understood");
}

ScriptRunner::Flow ScriptRunner::frames(long long n) {
    auto& director = eng::Director::getInstance();
    for (long long i = 0; i < n; ++i) {
        director.mainLoop(kFrameTime);
        // Checked after each step, so the game is not stepped again once it has ended and "end" is
        // written once. A count of 0 steps nothing and goes on.
        if (director.hasEnded()) {
            ended_ = true;
            trace_.line("end");
            return Flow::Stop;
        }
    }
    return Flow::Go;
}

ScriptRunner::Flow ScriptRunner::touch(int kind, eng::Vec2 at) {
    auto& director = eng::Director::getInstance();
    const eng::Vec2 view = toView(at);
    // One finger: the runner's touches are all touch 0.
    switch (kind) {
        case kDown:
            director.queueTouchBegan(0, view);
            break;
        case kMove:
            director.queueTouchMoved(0, view);
            break;
        case kUp:
            director.queueTouchEnded(0, view);
            break;
        case kTap:
            director.queueTouchBegan(0, view);
            haveTouch_ = true;
            lastTouch_ = at;
            // The frame between down and up puts them in separate game steps; with the one at the
            // end, a tap takes two frames. The point is stored first, so it is kept even if the
            // game ends here.
            if (frames(1) == Flow::Stop) return Flow::Stop;
            director.queueTouchEnded(0, view);
            break;
    }
    haveTouch_ = true;
    lastTouch_ = at;
    return frames(1);
}

ScriptRunner::Flow ScriptRunner::touchOn(const Command& c, int kind) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    // The sprite is looked up when the command runs, so the touch lands where the picture is now.
    // With its centre at (100, 200), an offset of 10 -5 touches (110, 195); an offset left out is
    // 0, 0.
    eng::Sprite* sprite = scene ? SceneQuery::pick(*scene, c.text) : nullptr;
    if (!sprite) return fail(c, "no sprite shows \"" + c.text + "\"");
    const eng::Vec2 centre = sprite->worldBoundingBox().center();
    return touch(kind, centre + eng::Vec2(float(c.x), float(c.y)));
}

eng::Renderer* ScriptRunner::drawnFrame(std::string& error) const {
    eng::Renderer* renderer = eng::Director::getInstance().getRenderer();
    if (!renderer) {
        error = "no renderer, so no frame to read";
        return nullptr;
    }
    // Must come before the caller reads any pixels, or the frame read could be older than the last
    // step.
    eng::Director::getInstance().drawPendingFrame();
    return renderer;
}

ScriptRunner::Flow ScriptRunner::shot(const Command& c) {
    std::string error;
    eng::Renderer* renderer = drawnFrame(error);
    if (!renderer) return fail(c, error);
    int w = 0, h = 0;
    // Four bytes a pixel are expected. The size is checked before the PNG writer gets the buffer
    // with w and h, and is multiplied as size_t so that it can't overflow an int.
    if (!renderer->readFrame(shotPixels_, w, h) || w <= 0 || h <= 0 ||
        shotPixels_.size() != size_t(w) * size_t(h) * 4)
        return fail(c, "the frame could not be read back");
    // The next shot reads the frame again, so the pixels may be made straight where they are.
    if (!PngFile::writePremultipliedInPlace(c.text, shotPixels_, w, h, error))
        return fail(c, error);
    return Flow::Go;
}

ScriptRunner::Flow ScriptRunner::pixel(const Command& c) {
    std::string error;
    eng::Renderer* renderer = drawnFrame(error);
    if (!renderer) return fail(c, error);
    int w = 0, h = 0;
    if (!renderer->frameSize(w, h) || w <= 0 || h <= 0)
        return fail(c, "the frame could not be read back");
    const eng::Size design = eng::Director::getInstance().getWinSize();
    if (c.x < 0 || c.y < 0 || c.x > design.width || c.y > design.height)
        return fail(c, "the point is outside the " + Trace::number(design.width) + " x " +
                           Trace::number(design.height) + " screen");
    // Design y grows upwards, rows downwards; the top and right edges belong
    // to the last row and column.
    int px = int(std::floor(c.x * w / design.width));
    int py = h - 1 - int(std::floor(c.y * h / design.height));
    px = std::clamp(px, 0, w - 1);
    py = std::clamp(py, 0, h - 1);
    uint8_t p[4];
    if (!renderer->readFramePixel(px, py, p)) return fail(c, "the frame could not be read back");
    trace_.line("pixel", Trace::number(c.x) + " " + Trace::number(c.y) + " " +
                             std::to_string(p[0]) + " " + std::to_string(p[1]) + " " +
                             std::to_string(p[2]) + " " + std::to_string(p[3]));
    return Flow::Go;
}

void ScriptRunner::expect(const Command& c, bool ok, const std::string& found) {
    if (ok) {
        trace_.line("expect", "ok " + std::to_string(c.line));
    } else {
        // Only noted here: the script goes on, and run turns the flag into status 1 at its end.
        expectFailed_ = true;
        trace_.line("expect", "FAILED " + std::to_string(c.line) + ": " + found);
    }
}

void ScriptRunner::expectPicture(const Command& c) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    const auto sprites =
        scene ? SceneQuery::spritesShowing(*scene, c.text) : std::vector<eng::Sprite*>{};
    // Sprites that have the picture and those really shown are counted apart, so a failed
    // expect-visible can say whether the picture is missing or just not visible. With no scene
    // both counts are 0, so expect-hidden passes.
    size_t shown = 0;
    for (eng::Sprite* s : sprites)
        if (SceneQuery::isShown(*s)) ++shown;
    const std::string picture = Trace::quoted(c.text);
    if (c.op == Op::ExpectVisible) {
        expect(c, shown > 0,
               sprites.empty() ? "no sprite shows " + picture
                               : std::to_string(sprites.size()) + " sprite(s) show " + picture +
                                     ", none visible");
    } else {
        expect(c, shown == 0, std::to_string(shown) + " visible sprite(s) show " + picture);
    }
}

// Returns Stop so that a caller can leave with "return fail(...)" in one step.
ScriptRunner::Flow ScriptRunner::fail(const Command& c, const std::string& what) {
    broken_ = true;
    errors_ << "line " << c.line << ": " << what << '\n';
    return Flow::Stop;
}

eng::Vec2 ScriptRunner::toView(eng::Vec2 design) {
    const auto& director = eng::Director::getInstance();
    const eng::Size d = director.getWinSize();
    const eng::Size f = director.getFrameSize();
    // Scales each axis by itself and flips y: with a 480 x 320 design and a 960 x 640 frame, (120,
    // 80) becomes (240, 480). The design size is a divisor, so it must be set before the first
    // touch.
    return {design.x * f.width / d.width, (d.height - design.y) * f.height / d.height};
}

}  // namespace runner
