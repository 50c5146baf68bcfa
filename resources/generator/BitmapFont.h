#pragma once
// A tiny 5 x 7 pixel font of our own for the placeholder labels: capitals,
// digits and a little punctuation (lower case is drawn as capitals).

#include <string>

#include "resources/generator/Raster.h"

namespace res {

class BitmapFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;

    // Width in font pixels of a line of text (1 pixel between glyphs).
    static int textWidth(const std::string& text);
    // Draws the text centred on (cx, cy), each font pixel `scale` picture
    // pixels, with a one-pixel outline in `outline` so it reads on any colour.
    static void draw(Raster& raster, const std::string& text, float cx, float cy, int scale,
                     Rgba ink, Rgba outline);
    // The largest scale (at least 1, at most 6) at which the text fits the box,
    // or 0 when it does not fit even at scale 1.
    static int fitScale(const std::string& text, float maxWidth, float maxHeight);
};

}  // namespace res
