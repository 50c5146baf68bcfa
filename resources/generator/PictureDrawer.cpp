/*
 * Turns a look, built from a manifest row or a sheet frame, into pixels. The shape name selects a
 * function from the pictureShapes table, which paints the raster; the label then goes on top, and
 * opacity is applied to the finished result. Label size, place and colours depend on the shape and
 * on how light the fill is.
 */
#include "resources/generator/PictureDrawer.h"

#include <algorithm>

#include "resources/generator/BitmapFont.h"
#include "resources/generator/PictureShapes.h"

namespace res {

namespace {

// Shapes whose label is the whole picture, drawn as large as it fits.
bool isTextShape(const std::string& shape) {
    return shape == "text";
}

// Shapes too busy or too small for a label on top.
bool wantsLabel(const std::string& shape) {
    return shape != "softdot" && shape != "glow" && shape != "brush" && shape != "bite" &&
           shape != "atlas";
}

}  // namespace

PictureLook PictureLook::fromEntry(const ManifestEntry& entry) {
    PictureLook look;
    look.shape = entry.lookValue("shape");
    look.fill = Rgba::hex(entry.lookValue("fill", "#cccccc"));
    look.line = Rgba::hex(entry.lookValue("line", "#333333"));
    look.label = entry.lookValue("label");
    look.alpha = std::clamp(std::stof(entry.lookValue("alpha", "1")), 0.f, 1.f);
    look.mood = entry.lookValue("mood");
    look.dir = entry.lookValue("dir");
    if (entry.hasLook("lanes")) look.extra = "lanes " + entry.lookValue("lanes");
    return look;
}

PictureLook PictureLook::fromFrame(const SheetFrame& frame) {
    PictureLook look;
    look.shape = frame.shape;
    look.fill = Rgba::hex(frame.colour);
    // A frame has a single colour, so the outline is derived from it at half brightness: #cccccc
    // gives about #666666.
    look.line = look.fill.darker(0.5f);
    look.label = frame.label;
    return look;
}

bool PictureDrawer::knowsShape(const std::string& shape) {
    return pictureShapes().count(shape) > 0;
}

bool PictureDrawer::draw(Raster& raster, const PictureLook& look, std::string* error) {
    auto it = pictureShapes().find(look.shape);
    // Checked before anything is drawn, so an unknown shape leaves the raster untouched.
    if (it == pictureShapes().end()) {
        if (error) *error = "unknown shape '" + look.shape + "'";
        return false;
    }
    it->second(raster, look);
    float w = float(raster.width()), h = float(raster.height());
    if (isTextShape(look.shape)) {
        int scale = BitmapFont::fitScale(look.label, w * 0.95f, h * 0.9f);
        // Big titles may use more than the label cap of 6.
        int big = int(std::min((w * 0.95f) / float(std::max(1, BitmapFont::textWidth(look.label))),
                               (h * 0.9f) / float(BitmapFont::kGlyphHeight)));
        BitmapFont::draw(raster, look.label, w / 2, h / 2, std::max(scale, big), look.fill,
                         look.line);
    } else if (wantsLabel(look.shape) && !look.label.empty()) {
        // A small label, on the lower middle so faces and arrows stay clear.
        bool backdrop = look.shape == "backdrop";
        int scale = BitmapFont::fitScale(look.label, w * 0.85f, backdrop ? h * 0.05f : h * 0.28f);
        if (scale > 0) {
            // Light fills get dark ink with a white outline, darker ones white ink with a dark
            // outline. The default #cccccc has luminance 0.8 and counts as light.
            bool lightFill = look.fill.luminance() > 0.6f;
            Rgba ink = lightFill ? look.line.darker(0.6f) : Rgba{1, 1, 1, 1};
            Rgba outline = lightFill ? Rgba{1, 1, 1, 1} : look.line.darker(0.5f);
            // A backdrop's label sits near the top and is tiny: at 1000 pixels high it is centred
            // at 120 with up to 50 of height, where other shapes use 620 and 280.
            float cy = backdrop ? h * 0.12f : h * 0.62f;
            BitmapFont::draw(raster, look.label, w / 2, cy, scale, ink, outline);
        }
    }
    // Comes last so shape, outline and label fade together; fading them one by one would let the
    // lower layers show through.
    if (look.alpha < 1.f) raster.scaleAlpha(look.alpha);
    return true;
}

}  // namespace res
