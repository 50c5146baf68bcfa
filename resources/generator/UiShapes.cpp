/*
 * Draws picture styles by stacking simple shapes on a Raster through a Pen, with the fill and line
 * colours of a PictureLook. Most sizes are fractions of the pen's W and H, so one function serves
 * pictures of many sizes. Later shapes cover earlier ones, so the order of the calls decides what
 * is seen; a rim is often made by painting in the line colour and then a smaller shape in the fill
 * colour. The functions share no state and are private to this unit, so addUiShapes, which enters
 * them in a map by style name, is the way to reach them.
 */
#include <algorithm>
#include <cmath>

#include "resources/generator/Pen.h"

namespace res {

namespace {

// Blends downwards from the fill colour at the top edge to the line colour at the bottom, with
// alpha fixed at 1, so the picture has no transparent part. The other layers go over that
// gradient.
void backdrop(Raster& r, const PictureLook& l) {
    Pen p(r);
    Rgba top = l.fill, bottom = l.line;
    r.paint([&](float, float y) {
        float f = y / p.H;
        return Rgba{top.r + (bottom.r - top.r) * f, top.g + (bottom.g - top.g) * f,
                    top.b + (bottom.b - top.b) * f, 1};
    });
    // The text must match exactly. This branch returns early, so a road gets neither the floor
    // band nor the dots.
    if (l.extra == "lanes 3") {
        // A road whose dashes repeat every 120 pt, so stacked tiles join up.
        p.roundRect(70, -10, p.W - 70, p.H + 10, 0, {0.35f, 0.35f, 0.37f, 1});
        // The white edges are 16 wide and centred on the road's sides: 62 to 78 around the left
        // side at 70, and the same around p.W - 70.
        p.roundRect(62, -10, 78, p.H + 10, 0, white());
        p.roundRect(p.W - 78, -10, p.W - 62, p.H + 10, 0, white());
        // These x positions are fixed, while the right edge follows p.W. Tiles join evenly when
        // the height is a multiple of 120: at 960 the last dash ends at 920, and the 40 left over
        // plus the 20 above the next tile's first dash make the usual gap of 60.
        for (float x : {242.f, 404.f})
            for (float y = 20; y < p.H; y += 120) p.roundRect(x - 5, y, x + 5, y + 60, 4, white());
        return;
    }
    // A floor band and a few soft dots make the scene readable behind objects.
    p.roundRect(0, p.H * 0.72f, p.W, p.H, 0, bottom.darker(0.85f).withAlpha(0.6f));
    // The centres step from 0.12 to 0.92 of the width, while the height cycles through 0.2, 0.27
    // and 0.34, which keeps the dots above the floor band.
    for (int i = 0; i < 6; ++i) {
        float cx = p.W * (0.12f + 0.16f * float(i)), cy = p.H * (0.2f + 0.07f * float(i % 3));
        p.ellipse(cx, cy, p.W * 0.05f, p.W * 0.05f, white().withAlpha(0.25f));
    }
}

// Paints the whole area in the line colour, then covers all but a border of width p.t with the
// fill.
void rect(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.roundRect(0, 0, p.W, p.H, 0, l.line);
    p.roundRect(p.t, p.t, p.W - p.t, p.H - p.t, 0, l.fill);
}

// One flat layer over the whole picture. How much shows through depends on the alpha of the fill
// colour, and the line colour has no effect.
void dimmer(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.roundRect(0, 0, p.W, p.H, 0, l.fill);
}

void roundrect(Raster& r, const PictureLook& l) {
    Pen p(r);
    // Taking the shorter side keeps corners in proportion on long buttons: 100 x 50 gives a radius
    // of 11.
    float rad = std::min(p.W, p.H) * 0.22f;
    p.outlinedRoundRect(0, 0, p.W, p.H, rad, l.fill, l.line);
    // A pale gloss over the upper part, inset by two outline widths to stay off the rim. It ends
    // at 40% of the height.
    p.roundRect(p.t * 2, p.t * 2, p.W - p.t * 2, p.H * 0.4f, rad * 0.6f, white().withAlpha(0.25f));
}

void panel(Raster& r, const PictureLook& l) {
    Pen p(r);
    float rad = std::min(p.W, p.H) * 0.08f;
    // Set before anything is drawn, because the strip's inset below is computed from it as well. A
    // width of 10 becomes 6, and a width of 5 becomes 4, the lower limit.
    p.t = std::max(p.t * 0.6f, 4.f);
    p.outlinedRoundRect(0, 0, p.W, p.H, rad, l.fill, l.line);
    // The title strip ends at 22% of the height but no lower than 70, so tall panels keep a slim
    // one: a height of 200 ends it at 44, and 400 would give 88 and is held at 70.
    p.roundRect(p.t * 2, p.t * 2, p.W - p.t * 2, std::min(p.H * 0.22f, 70.f), rad * 0.6f,
                l.line.lighter(0.55f));
}

void disc(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, l.line);
    p.ellipse(p.W * 0.36f, p.H * 0.32f, p.W * 0.14f, p.H * 0.09f, white().withAlpha(0.35f));
}

// Works from the outside in: a full disc, then a line-coloured ellipse one outline width larger
// than the hole, then the hole itself. Erasing last leaves that extra width as the inner rim.
void ring(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, l.line);
    // Half the size of the hole: in a picture 100 wide it runs from 33 to 67.
    float hx = p.W * 0.17f, hy = p.H * 0.17f;
    p.ellipse(p.W / 2, p.H / 2, hx + p.t, hy + p.t, l.line);
    // The hole is truly transparent.
    r.erase({p.W / 2 - hx, p.H / 2 - hy, p.W / 2 + hx, p.H / 2 + hy}, [=](float x, float y) {
        // Offsets are divided by the half sizes, which turns the ellipse into a unit circle, so
        // the test also holds when width and height differ.
        float dx = (x - p.W / 2) / hx, dy = (y - p.H / 2) / hy;
        return dx * dx + dy * dy <= 1.f;
    });
}

void arrow(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, l.line);
    // Measuring the arrow by the shorter side keeps its shape when the disc is stretched.
    float cx = p.W / 2, cy = p.H / 2, s = std::min(p.W, p.H);
    p.poly(
        {{cx - s * 0.32f, cy}, {cx - s * 0.02f, cy - s * 0.26f}, {cx - s * 0.02f, cy + s * 0.26f}},
        white());
    // The shaft starts at 0.05 s left of the centre, inside the head whose base lies at 0.02 s, so
    // no gap shows between them.
    p.roundRect(cx - s * 0.05f, cy - s * 0.1f, cx + s * 0.3f, cy + s * 0.1f, s * 0.04f, white());
}

void bar(Raster& r, const PictureLook& l) {
    Pen p(r);
    // A radius of half the width makes both ends of an upright bar fully round.
    p.outlinedRoundRect(0, 0, p.W, p.H, p.W / 2, l.fill, l.line);
}

// A bar whose fill is drawn behind it: an opaque rim around a see-through
// track, so the fill shows where it has grown and the track is faint elsewhere.
void bartrack(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(0, 0, p.W, p.H, p.W / 2, l.fill, l.line);
    // The rim is a fixed 8 at the sides and 10 at the ends, not a share of the size. A fill drawn
    // behind this picture shows through the area inside these bounds.
    const float rimX = 8, rimY = 10, x0 = rimX, y0 = rimY, x1 = p.W - rimX, y1 = p.H - rimY;
    const float rad = (x1 - x0) / 2;
    // The opaque fill has to be removed first, since a translucent colour laid over it would still
    // be opaque.
    r.erase({x0, y0, x1, y1}, [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // Distance past the nearest corner centre, or 0 between the centres. With p.W = 40 the
        // track runs from 8 to 32 and rad is 12, so x = 10 gives qx = 10, and qy may reach about
        // 6.6 before the point falls outside the rounded end.
        float qx = std::max({x0 + rad - x, 0.f, x - (x1 - rad)});
        float qy = std::max({y0 + rad - y, 0.f, y - (y1 - rad)});
        return qx * qx + qy * qy <= rad * rad;
    });
    // Must follow the erase, which would otherwise remove this faint tint too.
    p.roundRect(x0, y0, x1, y1, rad, l.fill.withAlpha(0.35f));
}

// Builds the colours and the outline separately: a gradient in its own raster and a white pill in
// the target. The final loop joins the colour of the first with the alpha of the second.
void gauge(Raster& r, const PictureLook& l) {
    Pen p(r);
    Rgba green = l.fill, red = l.line, yellow = Rgba::hex("#ffd23f");
    // Same pixel size as the target, so the loop below can pair the two by x and y.
    Raster band(r.width(), r.height());
    band.paint([&](float, float y) {
        float f = 1.f - y / p.H;  // 0 at the bottom
        // Two blends meet at the middle. At f = 0.25 the colour is halfway from green to yellow,
        // and at f = 0.75 halfway from yellow to red; both give yellow at 0.5, so no step shows.
        Rgba a = f < 0.5f ? green : yellow, b = f < 0.5f ? yellow : red;
        float k = f < 0.5f ? f * 2 : (f - 0.5f) * 2;
        return Rgba{a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, 1};
    });
    // Only a mask: its white is overwritten below and just the alpha remains.
    p.roundRect(0, 0, p.W, p.H, p.W / 2, white());
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            Rgba s = band.at(x, y);
            // Keeping the target's alpha preserves the pill's outline, including partly covered
            // pixels at its edge.
            r.at(x, y) = {s.r, s.g, s.b, r.at(x, y).a};
        }
}

// A triangle pointing down with a stem below it. The stem begins at 0.3 of the height, above the
// tip at 0.35, so the two overlap.
void marker(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.poly({{0, 0}, {p.W, 0}, {p.W / 2, p.H * 0.35f}}, l.line);
    p.roundRect(p.W * 0.35f, p.H * 0.3f, p.W * 0.65f, p.H, p.W * 0.15f, l.line);
    p.roundRect(p.W * 0.42f, p.H * 0.33f, p.W * 0.58f, p.H - 2, p.W * 0.08f, l.fill);
}

void text(Raster&, const PictureLook&) {}  // the label is the picture

// A raised finger above a round palm, with a short thumb at the left.
void hand(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.roundRect(W * 0.36f, 0, W * 0.64f, H * 0.62f, W * 0.14f, l.line);
    // Shares its lower edge with the outline shape, so no line closes the finger off at the
    // bottom.
    p.roundRect(W * 0.36f + p.t, p.t, W * 0.64f - p.t, H * 0.62f, W * 0.1f, l.fill);
    p.outlinedEllipse(W * 0.52f, H * 0.7f, W * 0.42f, H * 0.28f, l.fill, l.line);
    // The palm's outline cuts across the finger from about 0.42 of the height. This patch paints
    // over it and must come after the palm.
    p.roundRect(W * 0.36f + p.t, H * 0.3f, W * 0.64f - p.t, H * 0.62f, 0, l.fill);
    p.stroke({W * 0.16f, H * 0.6f}, {W * 0.26f, H * 0.78f}, W * 0.18f, l.line);
    p.ellipse(W * 0.5f, H * 0.06f, W * 0.07f, H * 0.035f,
              white().withAlpha(0.8f));  // nail at the tip
}

void figure(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.poly({{W * 0.22f, H * 0.08f}, {W * 0.78f, H * 0.08f}, {W * 0.98f, H}, {W * 0.02f, H}},
           l.line);
    // Inset at the top and sides but reaching down to H, so the body runs off the picture without
    // a line at the bottom.
    p.poly({{W * 0.24f + p.t, H * 0.08f + p.t},
            {W * 0.76f - p.t, H * 0.08f + p.t},
            {W * 0.96f - p.t, H},
            {W * 0.04f + p.t, H}},
           l.fill);
    p.roundRect(W * 0.4f, 0, W * 0.6f, H * 0.14f, W * 0.06f, Rgba::hex("#f1c27d"));  // neck
    for (float x : {0.5f}) p.ellipse(W * x, H * 0.45f, W * 0.03f, W * 0.03f, white());
}

// Ears come first because the face covers their inner parts: the left ear reaches 0.13 of the
// width and the face starts at 0.05. Hairline, eyes and mouth then go on top of the face.
void head(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.outlinedEllipse(W * 0.06f, H * 0.55f, W * 0.07f, H * 0.1f, l.fill, l.line);  // ears
    p.outlinedEllipse(W * 0.94f, H * 0.55f, W * 0.07f, H * 0.1f, l.fill, l.line);
    p.outlinedEllipse(W / 2, H * 0.52f, W * 0.45f, H * 0.48f, l.fill, l.line);
    p.ellipse(W / 2, H * 0.12f, W * 0.38f, H * 0.12f, l.line);  // hairline
    // Eyes where the eyelids go (about two thirds up), mouth near the chin.
    for (float x : {0.5f - 0.18f, 0.5f + 0.18f}) {
        p.ellipse(W * x, H * 0.37f, W * 0.08f, H * 0.07f, white());
        p.ellipse(W * x, H * 0.38f, W * 0.04f, H * 0.04f, dark());
    }
    float my = H * 0.72f;
    // Only the exact mood "sad" takes this branch; an empty or different mood gets the smile.
    if (l.mood == "sad") {
        // y grows downwards, so a middle point above the ends makes a frown: with H = 100 the ends
        // are at 76 and the middle at 71. The smile reverses this, with ends at 70 and the middle
        // at 76.
        p.stroke({W * 0.38f, my + H * 0.04f}, {W * 0.5f, my - H * 0.01f}, H * 0.03f, dark());
        p.stroke({W * 0.5f, my - H * 0.01f}, {W * 0.62f, my + H * 0.04f}, H * 0.03f, dark());
        p.ellipse(W * 0.28f, H * 0.47f, W * 0.025f, H * 0.04f, Rgba::hex("#6ec6ff"));  // a tear
    } else {
        p.stroke({W * 0.36f, my - H * 0.02f}, {W * 0.5f, my + H * 0.04f}, H * 0.03f, dark());
        p.stroke({W * 0.5f, my + H * 0.04f}, {W * 0.64f, my - H * 0.02f}, H * 0.03f, dark());
    }
}

void eyelids(Raster& r, const PictureLook& l) {
    Pen p(r);
    for (float x : {0.25f, 0.75f}) {
        // Slightly darker than the fill, so a lid still stands out on a face drawn in the same
        // colour.
        p.outlinedEllipse(p.W * x, p.H / 2, p.W * 0.22f, p.H * 0.48f, l.fill.darker(0.92f), l.line);
        // The closed lash line is at least 2 thick, so it does not vanish in small pictures.
        p.stroke({p.W * (x - 0.16f), p.H * 0.62f}, {p.W * (x + 0.16f), p.H * 0.62f},
                 std::max(2.f, p.H * 0.1f), l.line);
    }
}

void mouth(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, l.line);
    p.roundRect(p.W * 0.25f, p.H * 0.12f, p.W * 0.75f, p.H * 0.32f, 2, white());
    p.ellipse(p.W / 2, p.H * 0.75f, p.W * 0.25f, p.H * 0.16f, Rgba::hex("#ff8a80"));
}

// A cap over the upper 70% with a lock at each side. The locks start at 0.3 of the height, inside
// the cap, and the space between them below the cap stays unpainted for a face.
void hair(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H * 0.35f, p.W / 2, p.H * 0.35f, l.fill, l.line);
    p.outlinedRoundRect(0, p.H * 0.3f, p.W * 0.3f, p.H, p.W * 0.12f, l.fill, l.line);
    p.outlinedRoundRect(p.W * 0.7f, p.H * 0.3f, p.W, p.H, p.W * 0.12f, l.fill, l.line);
}

void chef(Raster& r, const PictureLook& l) {
    Pen p(r);
    // The figure stands right of the middle: its coat spans 0.32 to 0.92 of the width at the
    // bottom.
    float W = p.W, H = p.H, cx = W * 0.62f;
    Rgba skin = Rgba::hex("#f1c27d");
    p.poly({{cx - W * 0.2f, H * 0.45f},
            {cx + W * 0.2f, H * 0.45f},
            {cx + W * 0.3f, H},
            {cx - W * 0.3f, H}},
           l.line);
    p.poly({{cx - W * 0.2f + p.t, H * 0.45f + p.t},
            {cx + W * 0.2f - p.t, H * 0.45f + p.t},
            {cx + W * 0.3f - p.t, H},
            {cx - W * 0.3f + p.t, H}},
           l.fill);
    p.outlinedEllipse(cx, H * 0.34f, W * 0.14f, H * 0.12f, skin, l.line);
    // Drawn after the head, since the band ends at 0.25 of the height and has to hide the top of
    // the head, which begins at 0.22. The puff that follows hides the band's upper edge in the
    // same way.
    p.outlinedRoundRect(cx - W * 0.12f, H * 0.06f, cx + W * 0.12f, H * 0.25f, W * 0.05f, white(),
                        l.line);  // toque
    p.outlinedEllipse(cx, H * 0.08f, W * 0.15f, H * 0.07f, white(), l.line);
    for (float x : {-0.05f, 0.05f})
        p.ellipse(cx + W * x, H * 0.33f, W * 0.015f, W * 0.015f, dark());
    p.stroke({cx - W * 0.05f, H * 0.39f}, {cx + W * 0.05f, H * 0.39f}, H * 0.012f, dark());
    for (float y : {0.6f, 0.7f, 0.8f}) p.ellipse(cx, H * y, W * 0.015f, W * 0.015f, l.line);
}

void arm(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(p.W * 0.25f, p.H * 0.25f, p.W * 0.75f, p.H, p.W * 0.2f, l.fill, l.line);
    // The hand reaches down to 0.33 of the height and covers the sleeve's top edge at 0.25, so it
    // comes second.
    p.outlinedEllipse(p.W / 2, p.H * 0.17f, p.W * 0.32f, p.H * 0.16f, Rgba::hex("#f1c27d"), l.line);
}

void car(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    // Any direction other than "right", an empty one included, faces left.
    bool left = l.dir != "right";
    // Mirrors a position given for the car facing left: with W = 200, X(0.3) is 60 facing left and
    // 140 facing right. The parts that differ between front and back go through it.
    auto X = [&](float f) { return left ? W * f : W * (1 - f); };
    p.outlinedRoundRect(0, H * 0.35f, W, H * 0.82f, H * 0.15f, l.fill, l.line);
    // The cabin's base at 0.37 dips below the body's top edge at 0.35 to close the gap. The pane
    // is then laid inside it, leaving the cabin visible as a frame.
    p.poly(
        {{X(0.3f), H * 0.37f}, {X(0.42f), H * 0.05f}, {X(0.85f), H * 0.05f}, {X(0.92f), H * 0.37f}},
        l.line);
    p.poly(
        {{X(0.35f), H * 0.36f}, {X(0.45f), H * 0.1f}, {X(0.83f), H * 0.1f}, {X(0.88f), H * 0.36f}},
        Rgba::hex("#bfe6ff"));
    for (float f : {0.22f, 0.78f}) {
        p.ellipse(X(f), H * 0.82f, H * 0.17f, H * 0.17f, dark());
        p.ellipse(X(f), H * 0.82f, H * 0.07f, H * 0.07f, Rgba::hex("#cccccc"));
    }
    p.ellipse(X(0.03f), H * 0.5f, W * 0.03f, H * 0.06f,
              Rgba::hex("#fff59d"));  // headlight at the front
}

// Seen from above with the windscreen near the top edge. The wheels are painted first, so the body
// hides their inner parts and only narrow strips stick out.
void van(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    for (float y : {0.2f, 0.8f})
        for (float x : {0.06f, 0.94f})
            p.roundRect(W * x - W * 0.08f, H * y - H * 0.08f, W * x + W * 0.08f, H * y + H * 0.08f,
                        4, dark());
    p.outlinedRoundRect(W * 0.06f, 0, W * 0.94f, H, W * 0.2f, l.fill, l.line);
    p.roundRect(W * 0.18f, H * 0.1f, W * 0.82f, H * 0.26f, W * 0.08f, Rgba::hex("#bfe6ff"));
}

void cross(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, l.line);
    // One length for both directions keeps the strokes at right angles in a picture that isn't
    // square.
    float s = std::min(p.W, p.H);
    p.stroke({p.W / 2 - s * 0.2f, p.H / 2 - s * 0.2f}, {p.W / 2 + s * 0.2f, p.H / 2 + s * 0.2f},
             s * 0.12f, white());
    p.stroke({p.W / 2 + s * 0.2f, p.H / 2 - s * 0.2f}, {p.W / 2 - s * 0.2f, p.H / 2 + s * 0.2f},
             s * 0.12f, white());
}

void tick(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, l.line);
    float s = std::min(p.W, p.H);
    // Both strokes use point b, so the short and the long arm meet there.
    Pt a{p.W / 2 - s * 0.22f, p.H / 2}, b{p.W / 2 - s * 0.06f, p.H / 2 + s * 0.17f},
        c{p.W / 2 + s * 0.24f, p.H / 2 - s * 0.18f};
    p.stroke(a, b, s * 0.12f, white());
    p.stroke(b, c, s * 0.12f, white());
}

void redo(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedEllipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, l.line);
    float s = std::min(p.W, p.H), cx = p.W / 2, cy = p.H / 2, rad = s * 0.24f;
    // Approximates a three-quarter circle with 24 straight strokes of 11.25 degrees. Since y grows
    // downwards, it starts at the lower right and runs clockwise through bottom, left and top to
    // the upper right.
    for (int i = 0; i < 24; ++i) {
        float a0 = kPi * 0.25f + float(i) * kPi * 1.5f / 24, a1 = a0 + kPi * 1.5f / 24;
        p.stroke({cx + rad * std::cos(a0), cy + rad * std::sin(a0)},
                 {cx + rad * std::cos(a1), cy + rad * std::sin(a1)}, s * 0.08f, white());
    }
    // The arc ends at about (0.71, -0.71) times rad from the centre, which lies inside this
    // triangle, so the head covers the arc's open end.
    p.poly({{cx + rad * 0.7f, cy - rad * 1.3f},
            {cx + rad * 1.25f, cy - rad * 0.45f},
            {cx + rad * 0.2f, cy - rad * 0.45f}},
           white());
}

void bubble(Raster& r, const PictureLook& l) {
    Pen p(r);
    float W = p.W, H = p.H;
    p.outlinedEllipse(W * 0.12f, H * 0.9f, W * 0.07f, H * 0.07f, l.fill, l.line);
    p.outlinedEllipse(W * 0.24f, H * 0.74f, W * 0.1f, H * 0.1f, l.fill, l.line);
    p.wavy(W * 0.58f, H * 0.48f, W * 0.42f, H * 0.44f, 9, 0.08f, l.line);
    // The wave settings repeat those of the outline shape, so the two edges follow each other and
    // the rim stays even.
    p.wavy(W * 0.58f, H * 0.48f, W * 0.42f - p.t, H * 0.44f - p.t, 9, 0.08f, l.fill);
}

void softdot(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.radial(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, 1.5f);
}

// Differs from softdot only in the last number handed to radial.
void glow(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.radial(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill, 0.8f);
}

void bubbledot(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.ellipse(p.W / 2, p.H / 2, p.W / 2, p.H / 2, l.fill.withAlpha(0.9f));
    p.ellipse(p.W / 2, p.H / 2, p.W / 2 - 2.5f, p.H / 2 - 2.5f, l.fill.withAlpha(0.2f));
    p.ellipse(p.W * 0.35f, p.H * 0.35f, p.W * 0.1f, p.H * 0.1f, white());
}

void grain(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.poly({{p.W * 0.2f, p.H * 0.1f},
            {p.W * 0.9f, p.H * 0.25f},
            {p.W * 0.8f, p.H * 0.9f},
            {p.W * 0.1f, p.H * 0.75f}},
           l.line);
    // The inner corners are set by hand as fractions, so the rim grows with the picture instead of
    // following p.t.
    p.poly({{p.W * 0.3f, p.H * 0.22f},
            {p.W * 0.78f, p.H * 0.32f},
            {p.W * 0.7f, p.H * 0.78f},
            {p.W * 0.22f, p.H * 0.66f}},
           l.fill);
}

void star(Raster& r, const PictureLook& l) {
    Pen p(r);
    float s = std::min(p.W, p.H) / 2;
    p.star(p.W / 2, p.H / 2 + s * 0.06f, s, s * 0.45f, 5, l.line);
    // Both radii shrink to 0.8 and the centre is unchanged: 0.36 / 0.8 is the same 0.45 as in the
    // outline star, so the points line up.
    p.star(p.W / 2, p.H / 2 + s * 0.06f, s * 0.8f, s * 0.36f, 5, l.fill);
}

void chair(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(p.W * 0.08f, 0, p.W * 0.92f, p.H * 0.65f, p.W * 0.15f, l.fill, l.line);
    p.outlinedRoundRect(0, p.H * 0.6f, p.W, p.H * 0.75f, 8, l.fill.lighter(0.15f), l.line);
    // The legs start at 0.72 of the height, above the seat's lower edge at 0.75, so they join it
    // without a gap.
    p.outlinedRoundRect(p.W * 0.08f, p.H * 0.72f, p.W * 0.18f, p.H, 4, l.fill, l.line);
    p.outlinedRoundRect(p.W * 0.82f, p.H * 0.72f, p.W * 0.92f, p.H, 4, l.fill, l.line);
}

void finish(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.roundRect(0, p.H * 0.55f, p.W, p.H, 0, Rgba::hex("#8bc34a"));
    float cell = 20;
    // Three rows of 20 stand on the bottom edge: with p.H = 200 they begin at 140, 160 and 180.
    // The last column may pass the right edge, as with a width of 50, where it spans 40 to 60.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col * cell < p.W; ++col) {
            // Adding row and column alternates the two colours in both directions.
            Rgba c = (row + col) % 2 ? l.line : l.fill;
            p.roundRect(float(col) * cell, p.H - float(3 - row) * cell, float(col + 1) * cell,
                        p.H - float(2 - row) * cell, 0, c);
        }
}

void shop(Raster& r, const PictureLook& l) {
    Pen p(r);
    p.outlinedRoundRect(p.W * 0.05f, p.H * 0.35f, p.W * 0.95f, p.H, 6, l.fill, l.line);
    p.poly({{0, p.H * 0.38f}, {p.W / 2, 0}, {p.W, p.H * 0.38f}}, l.line);
    // Six stripes of 0.15 each run from 0.05 to 0.95 of the width, exactly the span of the wall.
    for (int i = 0; i < 6; ++i)
        p.roundRect(p.W * (0.05f + 0.15f * float(i)), p.H * 0.38f, p.W * (0.2f + 0.15f * float(i)),
                    p.H * 0.48f, 0, i % 2 ? white() : Rgba::hex("#e53935"));
    p.outlinedRoundRect(p.W * 0.38f, p.H * 0.65f, p.W * 0.62f, p.H, 4, Rgba::hex("#8d6e63"),
                        l.line);
}

}  // namespace

// Adds to the caller's map and leaves its other names alone, but replaces a shape already stored
// under one of these. A new function above needs a line here to become usable.
void addUiShapes(std::map<std::string, ShapeFunction>& shapes) {
    shapes["text"] = text;
    shapes["backdrop"] = backdrop;
    shapes["rect"] = rect;
    shapes["dimmer"] = dimmer;
    shapes["roundrect"] = roundrect;
    shapes["panel"] = panel;
    shapes["disc"] = disc;
    shapes["ring"] = ring;
    shapes["arrow"] = arrow;
    shapes["bar"] = bar;
    shapes["bartrack"] = bartrack;
    shapes["gauge"] = gauge;
    shapes["marker"] = marker;
    shapes["hand"] = hand;
    shapes["figure"] = figure;
    shapes["head"] = head;
    shapes["eyelids"] = eyelids;
    shapes["mouth"] = mouth;
    shapes["hair"] = hair;
    shapes["chef"] = chef;
    shapes["arm"] = arm;
    shapes["car"] = car;
    shapes["van"] = van;
    shapes["cross"] = cross;
    shapes["tick"] = tick;
    shapes["redo"] = redo;
    shapes["bubble"] = bubble;
    shapes["softdot"] = softdot;
    shapes["glow"] = glow;
    shapes["bubbledot"] = bubbledot;
    shapes["grain"] = grain;
    shapes["star"] = star;
    shapes["chair"] = chair;
    shapes["finish"] = finish;
    shapes["shop"] = shop;
}

}  // namespace res
