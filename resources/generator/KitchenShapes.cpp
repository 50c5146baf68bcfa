/*
 * Draws kitchen objects by painting simple shapes over one another on a raster, and enters the
 * drawing functions in a map under their names. A function makes a Pen on the raster and places
 * its shapes mostly as fractions of p.W and p.H, with y growing downwards, so that the drawing
 * follows the picture's size. Later shapes cover earlier ones, so the order of calls decides which
 * edges stay visible. Where a border is built by hand, a shape in l.line goes down first and a
 * smaller one in l.fill, set in by p.t, goes on top. Nothing is kept between calls and no random
 * numbers are used.
 */
#include <algorithm>
#include <cmath>

#include "resources/generator/Pen.h"

namespace res {

namespace {

// The sieve is drawn on top of this bowl, so moving the rim or the sides here moves them there
// too.
void bowl(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H, rim = H * 0.3f;
    // Lower half of an ellipse centred on the rim line, with radii W / 2 and H - rim. With H = 100
    // the rim is at 30 and the bowl reaches 70 further down.
    p.r.fill(
        {0, rim, W, H},
        [=](float x, float y) {
            float dx = (x - W / 2) / (W / 2), dy = (y - rim) / (H - rim);
            return y >= rim && dx * dx + dy * dy <= 1.f;
        },
        l.line);
    // Same centre with both radii shorter by p.t, which leaves a border at the sides and the
    // bottom but none along the rim. Both radii must stay above p.t: they are squared, so a
    // negative one would fill an area again.
    p.r.fill(
        {0, rim, W, H},
        [=](float x, float y) {
            float dx = (x - W / 2) / (W / 2 - p.t), dy = (y - rim) / (H - rim - p.t);
            return y >= rim && dx * dx + dy * dy <= 1.f;
        },
        l.fill);
    // Comes last to cover the bare straight edge at the rim. It spans 0.18 H to 0.42 H, so the
    // picture above 0.18 H stays untouched.
    p.outlinedEllipse(W / 2, rim, W / 2, H * 0.12f, l.fill.darker(0.85f), l.line);
}

// Half an ellipse hanging from the top edge of the picture. The basket builds on it.
void bowlfront(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.r.fill(
        {0, 0, W, H},
        [=](float x, float y) {
            float dx = (x - W / 2) / (W / 2), dy = y / H;
            return dx * dx + dy * dy <= 1.f;
        },
        l.line);
    // Unlike in the bowl, no ellipse closes the top here, so y > p.t keeps a strip of l.line along
    // the straight upper edge.
    p.r.fill(
        {0, 0, W, H},
        [=](float x, float y) {
            float dx = (x - W / 2) / (W / 2 - p.t), dy = y / (H - p.t);
            return y > p.t && dx * dx + dy * dy <= 1.f;
        },
        l.fill);
}

void bowlback(Raster& r, const PictureLook& l) {
    Pen p(r);
    // Centre 0.6 H and radius 0.4 H make the opening run from 0.2 H down to the very bottom.
    p.outlinedEllipse(p.W / 2, p.H * 0.6f, p.W / 2, p.H * 0.4f, l.fill.darker(0.8f), l.line);
}

void basket(Raster& r, const PictureLook& l) {
    bowlfront(r, l);
    Pen p(r);
    // Seven slanted strokes, at 0.15 W, 0.27 W and so on up to 0.87 W; the next would be 0.99 W
    // and fails the test. Being half transparent, they let the bowl's colour through.
    for (float x = p.W * 0.15f; x < p.W * 0.9f; x += p.W * 0.12f)
        p.stroke({x, p.H * 0.1f}, {x + p.W * 0.03f, p.H * 0.8f}, 3, l.line.withAlpha(0.6f));
}

void blob(Raster& r, const PictureLook& l) {
    Pen p(r);
    // Both passes take the same 9 and 0.1, so the inner waves follow the outer ones; change them
    // together or the border becomes uneven.
    p.wavy(p.W / 2, p.H / 2, p.W / 2, p.H / 2, 9, 0.1f, l.line);
    p.wavy(p.W / 2, p.H / 2, p.W / 2 - p.t, p.H / 2 - p.t, 9, 0.1f, l.fill);
}

// One pass in l.fill with no border, so the opacity of the whole piece is that of the look's fill
// colour.
void bite(Raster& r, const PictureLook& l) {
    Pen p(r);
    // Fully opaque inside (that is what the eraser removes), clear outside.
    p.wavy(p.W / 2, p.H / 2, p.W / 2, p.H / 2, 7, 0.14f, l.fill);
}

// A single ellipse touching all four sides; l.line is not used.
void brush(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.ellipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill);
}

void jug(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    // The handle is 0.12 W wide around 0.85 W, so it covers 0.79 W to 0.91 W. The body, drawn
    // last, ends at 0.8 W and hides the inner sliver, which joins the two.
    p.stroke({W * 0.85f, H * 0.3f}, {W * 0.85f, H * 0.7f}, W * 0.12f, l.line);  // handle
    p.poly({{0, 0}, {W * 0.32f, H * 0.12f}, {W * 0.3f, H * 0.3f}},
           l.line);  // spout at the top left
    p.outlinedRoundRect(W * 0.12f, H * 0.1f, W * 0.8f, H, W * 0.12f, l.fill, l.line);
}

void bag(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.poly({{0, 0}, {W * 0.55f, H * 0.08f}, {W, H * 0.2f}, {W, H}, {W * 0.05f, H}}, l.line);
    // The first corner is set in by 1.5 p.t because both edges leaving it slope inwards, and a
    // plain p.t would leave a thinner border there.
    p.poly({{p.t * 1.5f, p.t * 1.5f},
            {W * 0.55f, H * 0.08f + p.t},
            {W - p.t, H * 0.2f + p.t},
            {W - p.t, H - p.t},
            {W * 0.05f + p.t, H - p.t}},
           l.fill);
    // Must follow the fill, as it lies across the corner that the two polygons have just painted.
    p.poly({{0, 0}, {W * 0.2f, H * 0.03f}, {W * 0.06f, H * 0.16f}},
           l.line.darker(0.7f));  // the open corner
}

void bottle(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    // The neck reaches down to 0.3 H while the body starts at 0.25 H, so the body covers the
    // neck's lower outline and no gap shows.
    p.outlinedRoundRect(0, 0, W * 0.45f, H * 0.3f, W * 0.1f, l.line.lighter(0.3f),
                        l.line);  // neck, top left
    p.outlinedRoundRect(0, H * 0.25f, W, H, W * 0.25f, l.fill, l.line);
    // The label is 70% white, so the fill colour still tints it.
    p.roundRect(W * 0.15f, H * 0.5f, W * 0.85f, H * 0.75f, 4, white().withAlpha(0.7f));
}

void carton(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.poly({{0, H * 0.1f}, {W * 0.3f, 0}, {W, H * 0.2f}, {W, H}, {0, H}}, l.line);
    // The same five corners moved inwards by p.t; a corner changed in one polygon has to change in
    // the other.
    p.poly({{p.t, H * 0.1f + p.t},
            {W * 0.3f, p.t},
            {W - p.t, H * 0.2f + p.t},
            {W - p.t, H - p.t},
            {p.t, H - p.t}},
           l.fill);
    p.roundRect(W * 0.15f, H * 0.45f, W * 0.85f, H * 0.7f, 4, l.line.lighter(0.4f));
}

// Only the value "upleft" gives the slanted spoon; any other direction, an empty one included,
// gives the upright one.
void spoon(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    if (l.dir == "upleft") {
        // The handle goes first and starts at the centre of the spoon's head, so the ellipse hides
        // its end. Its wood colour is fixed, whereas the upright spoon's handle takes l.line.
        p.stroke({W * 0.2f, H * 0.2f}, {W * 0.9f, H * 0.92f}, W * 0.12f, Rgba::hex("#c68c53"));
        p.outlinedEllipse(W * 0.2f, H * 0.2f, W * 0.2f, H * 0.16f, l.fill, l.line);
        return;
    }
    p.stroke({W / 2, H * 0.3f}, {W / 2, H * 0.97f}, W * 0.22f, l.line);
    // The head ends at 0.35 H and the handle begins at 0.3 H; this overlap keeps them joined.
    p.outlinedEllipse(W / 2, H * 0.18f, W / 2, H * 0.17f, l.fill, l.line);
}

void pin(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    // The grips run 0.02 W under the roller on each side, so the roller must be drawn after them.
    // Their corner radius, 0.15 H, is half their height, for round ends.
    p.outlinedRoundRect(0, H * 0.35f, W * 0.14f, H * 0.65f, H * 0.15f, l.fill.darker(0.8f), l.line);
    p.outlinedRoundRect(W * 0.86f, H * 0.35f, W, H * 0.65f, H * 0.15f, l.fill.darker(0.8f), l.line);
    p.outlinedRoundRect(W * 0.12f, 0, W * 0.88f, H, H * 0.45f, l.fill, l.line);
}

void pot(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    // The metal is fixed: l.fill colours only what is in the pot.
    Rgba metal = Rgba::hex("#c0c8d0");
    p.outlinedRoundRect(0, H * 0.35f, W * 0.14f, H * 0.5f, 6, metal, l.line);
    p.outlinedRoundRect(W * 0.86f, H * 0.35f, W, H * 0.5f, 6, metal, l.line);
    p.outlinedRoundRect(W * 0.08f, H * 0.25f, W * 0.92f, H, W * 0.12f, metal, l.line);
    // Spans 0.13 H to 0.41 H and so hides the body's straight top edge at 0.25 H.
    p.outlinedEllipse(W / 2, H * 0.27f, W * 0.42f, H * 0.14f, l.fill, l.line);
}

void mushroom(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(p.W * 0.35f, p.H * 0.45f, p.W * 0.65f, p.H, p.W * 0.1f,
                        l.fill.lighter(0.5f), l.line);
    // The cap is the upper half of an ellipse centred at 0.6 H. It is drawn after the stem, which
    // starts at 0.45 H, so the stem's top disappears beneath it. The cap has no border.
    p.r.fill(
        {0, 0, p.W, p.H * 0.6f},
        [&](float x, float y) {
            float dx = (x - p.W / 2) / (p.W / 2), dy = (y - p.H * 0.6f) / (p.H * 0.6f);
            return y <= p.H * 0.6f && dx * dx + dy * dy <= 1.f;
        },
        l.fill);
}

void poop(Raster& r, const PictureLook& l) {
    Pen p(r);
    // Built from the bottom up: each smaller tier overlaps the one below and covers the middle of
    // its upper outline.
    p.outlinedEllipse(p.W / 2, p.H * 0.78f, p.W * 0.48f, p.H * 0.21f, l.fill, l.line);
    p.outlinedEllipse(p.W / 2, p.H * 0.52f, p.W * 0.36f, p.H * 0.18f, l.fill, l.line);
    p.outlinedEllipse(p.W / 2, p.H * 0.28f, p.W * 0.22f, p.H * 0.15f, l.fill, l.line);
    p.poly({{p.W * 0.45f, p.H * 0.16f}, {p.W * 0.6f, 0}, {p.W * 0.58f, p.H * 0.2f}}, l.fill);
    // Both radii come from p.W, so the eyes stay circles in a picture that is not square.
    for (float x : {0.4f, 0.6f}) p.ellipse(p.W * x, p.H * 0.5f, p.W * 0.05f, p.W * 0.05f, white());
}

void oven(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.outlinedRoundRect(0, 0, W, H, W * 0.05f, l.fill, l.line);
    // The dark window stops at 0.78 W, leaving the strip on the right for the two knobs and the
    // green display.
    p.outlinedRoundRect(W * 0.04f, H * 0.1f, W * 0.78f, H * 0.92f, W * 0.03f, Rgba::hex("#3a3f44"),
                        l.line);
    // W serves for both radii to keep the knobs round whatever the height.
    for (float y : {0.3f, 0.55f})
        p.outlinedEllipse(W * 0.89f, H * y, W * 0.05f, W * 0.05f, Rgba::hex("#9e9e9e"), l.line);
    p.roundRect(W * 0.83f, H * 0.72f, W * 0.95f, H * 0.8f, 3, Rgba::hex("#62c462"));
}

void door(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(0, 0, p.W, p.H, p.W * 0.04f, Rgba::hex("#d0d4d8"), l.line);
    // Only the pane takes l.fill; the frame around it is a fixed grey.
    p.outlinedRoundRect(p.W * 0.08f, p.H * 0.12f, p.W * 0.92f, p.H * 0.88f, p.W * 0.03f, l.fill,
                        l.line);
    p.stroke({p.W * 0.2f, p.H * 0.3f}, {p.W * 0.35f, p.H * 0.2f}, 6, white().withAlpha(0.6f));
}

void tray(Raster& r, const PictureLook& l) {
    Pen p(r);
    // The corner radius follows the shorter side, so a long flat tray does not get corners larger
    // than its height. At 300 by 100 the outer radius is 20 and the inner one 15.
    p.outlinedRoundRect(0, 0, p.W, p.H, std::min(p.W, p.H) * 0.2f, l.fill, l.line);
    p.roundRect(p.W * 0.06f, p.H * 0.1f, p.W * 0.94f, p.H * 0.9f, std::min(p.W, p.H) * 0.15f,
                l.fill.lighter(0.3f));
}

void sieve(Raster& r, const PictureLook& l) {
    bowl(r, l);
    Pen p(r);
    // Nine threads, from 0.2 W to 0.84 W. They start at 0.42 H, exactly where the bowl's rim
    // ellipse ends (0.3 H + 0.12 H), so a change to that rim has to be carried over here.
    for (float x = p.W * 0.2f; x < p.W * 0.85f; x += p.W * 0.08f)
        p.stroke({x, p.H * 0.42f}, {x, p.H * 0.85f}, 2, l.line.withAlpha(0.5f));
}

void mold(Raster& r, const PictureLook& l) {
    Pen p(r);
    Rgba tin = Rgba::hex("#b0b8c0");
    p.outlinedRoundRect(0, p.H * 0.25f, p.W, p.H, p.W * 0.1f, tin, l.line);
    // The filling covers the tin's top edge at 0.25 H, and only the filling takes l.fill.
    p.outlinedEllipse(p.W / 2, p.H * 0.28f, p.W / 2, p.H * 0.25f, l.fill, l.line);
}

void cake(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(0, p.H * 0.28f, p.W, p.H, p.W * 0.06f, l.fill, l.line);
    // The lighter top spans 0.02 H to 0.54 H and turns the flat front into a round cake.
    p.outlinedEllipse(p.W / 2, p.H * 0.28f, p.W / 2, p.H * 0.26f, l.fill.lighter(0.15f), l.line);
}

void nozzle(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.poly({{0, 0}, {p.W, 0}, {p.W * 0.62f, p.H}, {p.W * 0.38f, p.H}}, l.line);
    // At the narrow end the sides are set in by 0.04 W instead of p.t, so the opening is 0.16 W
    // inside a tip of 0.24 W and keeps its proportion at any size.
    p.poly({{p.t, p.t}, {p.W - p.t, p.t}, {p.W * 0.58f, p.H - p.t}, {p.W * 0.42f, p.H - p.t}},
           l.fill);
}

void deco(Raster& r, const PictureLook& l) {
    Pen p(r);
    // Seven pieces from 0.12 W to 0.882 W on a sine wave of 0.22 H around the middle. Odd ones are
    // stars, even ones dots. For i = 1, x is 0.247 W and y about 0.72 H.
    for (int i = 0; i < 7; ++i) {
        float x = p.W * (0.12f + 0.127f * float(i)),
              y = p.H * (0.5f + 0.22f * std::sin(float(i) * 1.7f));
        float s = std::min(p.W, p.H) * 0.16f;
        if (i % 2)
            p.star(x, y, s, s * 0.45f, 5, l.fill);
        else
            p.outlinedEllipse(x, y, s * 0.8f, s * 0.8f, l.fill, l.line);
    }
}

void sprinkles(Raster& r, const PictureLook& l) {
    Pen p(r);
    const char* cols[] = {"#ff6f91", "#ffc75f", "#845ec2", "#00c9a7", "#ffffff"};
    for (int i = 0; i < 28; ++i) {
        // Successive pieces are about 137.5 degrees apart, which scatters them around the ring, at
        // radii 0.28, 0.37 and 0.46 of the width in turn. The width scales both directions, so the
        // ring stays round and needs a picture about as high as it is wide.
        float a = float(i) * 2.39996f, rad = (0.28f + 0.18f * float(i % 3) / 2.f) * p.W;
        float x = p.W / 2 + rad * std::cos(a), y = p.H / 2 + rad * std::sin(a);
        // Odd pieces take the look's fill. The even ones still reach all five colours, since 5 is
        // odd: 0, 2, 4, 6 and 8 give entries 0, 2, 4, 1 and 3.
        Rgba c = i % 2 ? l.fill : Rgba::hex(cols[i % 5]);
        p.stroke({x - 6 * std::cos(a * 3), y - 6 * std::sin(a * 3)},
                 {x + 6 * std::cos(a * 3), y + 6 * std::sin(a * 3)}, 6, c);
    }
}

void broken(Raster& r, const PictureLook& l) {
    Pen p(r);
    // Draws one half with a zigzag top edge. dy moves only that edge, while the bottom stays at
    // 0.95 H, so a negative dy makes the half taller instead of lifting it.
    auto shell = [&](float x0, float x1, float dy) {
        p.poly({{x0, p.H * 0.5f + dy},
                {x0 + (x1 - x0) * 0.25f, p.H * 0.4f + dy},
                {x0 + (x1 - x0) * 0.5f, p.H * 0.5f + dy},
                {x0 + (x1 - x0) * 0.75f, p.H * 0.4f + dy},
                {x1, p.H * 0.5f + dy},
                {x1 - (x1 - x0) * 0.1f, p.H * 0.95f},
                {x0 + (x1 - x0) * 0.1f, p.H * 0.95f}},
               l.line);
    };
    shell(0, p.W * 0.48f, 0);
    // The top edge moves up to between 0.2 H and 0.3 H, and a gap of 0.04 W separates the halves.
    shell(p.W * 0.52f, p.W, -p.H * 0.2f);
}

void yolk(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, l.line);
    p.ellipse(p.W * 0.38f, p.H * 0.35f, p.W * 0.12f, p.H * 0.1f, white().withAlpha(0.6f));
}

void tank(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(0, p.H * 0.15f, p.W, p.H, p.W * 0.06f, l.fill, l.line);
    // The liquid is 70% opaque over the fill and set in by twice p.t on each side, clear of the
    // tank's own border.
    p.roundRect(p.t * 2, p.H * 0.3f, p.W - p.t * 2, p.H * 0.85f, p.W * 0.04f,
                Rgba::hex("#f5c542").withAlpha(0.7f));
}

void machine(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.outlinedRoundRect(W * 0.1f, 0, W * 0.9f, H * 0.6f, W * 0.06f, l.fill,
                        l.line);  // top box with the cap
    // Each of the three parts overlaps the one above it, which hides the seams: this one starts at
    // 0.55 H, the box ends at 0.6 H.
    p.outlinedRoundRect(W * 0.3f, H * 0.55f, W * 0.7f, H * 0.75f, W * 0.04f, l.fill, l.line);
    p.outlinedRoundRect(0, H * 0.72f, W, H, W * 0.06f, l.fill.darker(0.9f),
                        l.line);  // base with the donut
    // A window in the top box: the milk, the juice and the fruit falling in
    // are drawn behind the machine and show through it.
    const float x0 = W * 0.26f, y0 = H * 0.02f, x1 = W * 0.74f, y1 = H * 0.44f;
    // The frame is wider than the hole by p.t at the sides and below, but not at the top, where it
    // starts level with the hole.
    p.roundRect(x0 - p.t, y0, x1 + p.t, y1 + p.t, W * 0.03f, l.line);
    // Has to come after the box and the frame, because it removes what they painted; any shape
    // drawn here later would close the window again.
    r.erase({x0, y0, x1, y1},
            [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}

void lever(Raster& r, const PictureLook& l) {
    Pen p(r);
    // The rod's two ends are the centres of the knob and the pivot, which are drawn afterwards and
    // cover them. Moving an end means moving its ellipse.
    p.stroke({p.W * 0.24f, p.H * 0.73f}, {p.W * 0.85f, p.H * 0.15f}, p.W * 0.12f, l.line);
    p.outlinedEllipse(p.W * 0.85f, p.H * 0.15f, p.W * 0.14f, p.H * 0.14f, Rgba::hex("#ee5f5b"),
                      l.line);
    p.outlinedEllipse(p.W * 0.24f, p.H * 0.73f, p.W * 0.12f, p.H * 0.12f, l.fill, l.line);
}

void slice(Raster& r, const PictureLook& l) {
    Pen p(r);
    // The vertical radius is 0.45 H rather than half, and both passes share the 16 and 0.06 so
    // that the crust follows the waves.
    p.wavy(p.W / 2, p.H / 2, p.W / 2, p.H * 0.45f, 16, 0.06f, l.line);
    p.wavy(p.W / 2, p.H / 2, p.W / 2 - p.t, p.H * 0.45f - p.t, 16, 0.06f, l.fill);
}

void bun(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(0, 0, p.W, p.H, p.H * 0.4f, l.fill, l.line);
}

void buntop(Raster& r, const PictureLook& l) {
    Pen p(r);
    // The upper half of an ellipse centred on the bottom edge, the mirror image of bowlfront.
    p.r.fill(
        {0, 0, p.W, p.H},
        [&](float x, float y) {
            float dx = (x - p.W / 2) / (p.W / 2), dy = (y - p.H) / p.H;
            return dx * dx + dy * dy <= 1.f;
        },
        l.line);
    p.r.fill(
        {0, 0, p.W, p.H},
        [&](float x, float y) {
            float dx = (x - p.W / 2) / (p.W / 2 - p.t), dy = (y - p.H) / (p.H - p.t);
            // Stopping p.t above the bottom leaves the outline along the flat base.
            return y < p.H - p.t && dx * dx + dy * dy <= 1.f;
        },
        l.fill);
    // Nine seeds from 0.2 W to 0.8 W, stepping through three heights: i = 5 lands at 0.575 W and
    // 0.59 H.
    for (int i = 0; i < 9; ++i)
        p.ellipse(p.W * (0.2f + 0.075f * float(i)), p.H * (0.35f + 0.12f * float(i % 3)),
                  p.W * 0.02f, p.H * 0.03f, Rgba::hex("#fff8e1"));
}

void knife(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(p.W * 0.68f, p.H * 0.3f, p.W, p.H * 0.8f, p.H * 0.2f, Rgba::hex("#6d4c41"),
                        l.line);
    // The blade reaches 0.7 W and the handle starts at 0.68 W, so the blade is drawn second and
    // covers the joint.
    p.poly({{0, p.H * 0.55f},
            {p.W * 0.1f, p.H * 0.2f},
            {p.W * 0.7f, p.H * 0.2f},
            {p.W * 0.7f, p.H * 0.85f},
            {p.W * 0.1f, p.H * 0.85f}},
           l.line);
    // The tip is a sharp corner, so it is set in by twice p.t to keep the border visible along
    // both edges that meet there.
    p.poly({{p.t * 2, p.H * 0.55f},
            {p.W * 0.11f, p.H * 0.2f + p.t},
            {p.W * 0.69f, p.H * 0.2f + p.t},
            {p.W * 0.69f, p.H * 0.85f - p.t},
            {p.W * 0.11f, p.H * 0.85f - p.t}},
           l.fill);
}

void stove(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(0, 0, p.W, p.H, p.W * 0.05f, l.fill, l.line);
    // The burner's ring is a fixed grey, not l.line, so it stands out from the dark plate under
    // any look.
    p.outlinedEllipse(p.W * 0.5f, p.H * 0.4f, p.W * 0.3f, p.H * 0.28f, Rgba::hex("#303438"),
                      Rgba::hex("#9e9e9e"));
}

void pan(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(p.W * 0.42f, p.H * 0.6f, p.W * 0.58f, p.H, p.W * 0.06f,
                        Rgba::hex("#6d4c41"), l.line);
    // The pan reaches 0.68 H and the handle starts at 0.6 H; drawn last, it hides the handle's
    // upper end.
    p.outlinedEllipse(p.W / 2, p.H * 0.34f, p.W / 2, p.H * 0.34f, l.fill, l.line);
}

void mixer(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    // Beaters hang from the left part: the spray point sits 56 pt right of the centre line's left
    // edge.
    for (float x : {0.3f, 0.45f})
        p.stroke({W * x, H * 0.55f}, {W * x, H * 0.97f}, W * 0.05f, Rgba::hex("#9e9e9e"));
    // The beaters begin at 0.55 H and this body ends at 0.6 H, so it has to follow them to cover
    // their tops.
    p.outlinedRoundRect(W * 0.05f, H * 0.25f, W * 0.7f, H * 0.6f, W * 0.1f, l.fill, l.line);
    p.outlinedRoundRect(W * 0.45f, 0, W * 0.95f, H * 0.35f, W * 0.12f, l.fill.darker(0.85f),
                        l.line);  // handle
}

void flame(Raster& r, const PictureLook& l) {
    Pen p(r);
    for (int i = 0; i < 5; ++i) {
        // Centres are 0.18 W apart and each tongue is 0.09 W wide on either side, so neighbours
        // just touch at their widest. The tips alternate between 0.05 H and 0.2 H.
        float cx = p.W * (0.14f + 0.18f * float(i)), top = p.H * (0.05f + 0.15f * float(i % 2));
        p.poly(
            {{cx, top}, {cx + p.W * 0.09f, p.H * 0.7f}, {cx, p.H}, {cx - p.W * 0.09f, p.H * 0.7f}},
            l.fill);
        // A pale core of half the width, starting 0.3 H below the tip, so it shifts with the
        // tongue's own height.
        p.poly({{cx, top + p.H * 0.3f},
                {cx + p.W * 0.045f, p.H * 0.75f},
                {cx, p.H * 0.95f},
                {cx - p.W * 0.045f, p.H * 0.75f}},
               Rgba::hex("#fff59d"));
    }
}

}  // namespace

// Adds to the caller's map and leaves other entries alone; a function already stored under one of
// these names is replaced. A new shape can be reached only once it is entered here.
void addKitchenShapes(std::map<std::string, ShapeFunction>& shapes) {
    shapes["bowl"] = bowl;
    shapes["bowlfront"] = bowlfront;
    shapes["bowlback"] = bowlback;
    shapes["basket"] = basket;
    shapes["blob"] = blob;
    shapes["bite"] = bite;
    shapes["brush"] = brush;
    shapes["jug"] = jug;
    shapes["bag"] = bag;
    shapes["bottle"] = bottle;
    shapes["carton"] = carton;
    shapes["spoon"] = spoon;
    shapes["pin"] = pin;
    shapes["pot"] = pot;
    shapes["mushroom"] = mushroom;
    shapes["poop"] = poop;
    shapes["oven"] = oven;
    shapes["door"] = door;
    shapes["tray"] = tray;
    shapes["sieve"] = sieve;
    shapes["mold"] = mold;
    shapes["cake"] = cake;
    shapes["nozzle"] = nozzle;
    shapes["deco"] = deco;
    shapes["sprinkles"] = sprinkles;
    shapes["broken"] = broken;
    shapes["yolk"] = yolk;
    shapes["tank"] = tank;
    shapes["machine"] = machine;
    shapes["lever"] = lever;
    shapes["slice"] = slice;
    shapes["bun"] = bun;
    shapes["buntop"] = buntop;
    shapes["knife"] = knife;
    shapes["stove"] = stove;
    shapes["pan"] = pan;
    shapes["mixer"] = mixer;
    shapes["flame"] = flame;
}

}  // namespace res
