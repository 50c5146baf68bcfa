#pragma once
// What the cake model and cake scene tests share: the pizza kit's headless
// renderer, recorder and touch helpers, plus the cake's pictures of the
// manifest's sizes drawn as plain shapes in colours a pixel test can tell
// apart (the bare cake a disc, so its outline is known).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PizzaLineEndTestKit.h"
#include "PizzaSceneTestKit.h"
#include "cake/Cake.h"
#include "cake/CakeIcingScene.h"
#include "engine/Texture.h"

namespace caketest {

using eng::Vec2;
using eng::test::Rgba;
using pizzatest::Picture;
using pizzatest::Shape;

// The bare cake as the model places it: 420 x 330 at scale 1.035.
constexpr Vec2 kCakeCentre{322.f, 324.50702f};
constexpr float kCakeRadiusX = 210.f * 1.035f;
constexpr float kCakeRadiusY = 165.f * 1.035f;
constexpr Rgba kBareCakeColour{232, 196, 138, 255};
// The icing of flavours 1 to 4: plain rectangles a little larger than the cake.
constexpr Rgba kIcingColours[4] = {
    {126, 226, 64, 255}, {255, 70, 178, 255}, {176, 52, 237, 255}, {239, 53, 39, 255}};
// Shared by all five decoration pictures, so a pixel test need not know which one was chosen. It
// is far from the bare cake and from each icing colour, well beyond the tolerance of 2 used on
// screen pixels.
constexpr Rgba kToppingColour{20, 40, 200, 255};

// The hand mixer's two frames, side by side on one texture.
constexpr const char* kMixerSheet = "donutdoughmakingscene/handmixersheet.plist";
// The frames start at x 0 and x 150 and are 150 x 220 each, which fills the 300 x 220 texture
// exactly. The size and the texture's name must match the handmixersheet.png entry in
// cakePictures(). Offsets are zero and nothing is rotated or trimmed, so a frame's size is also
// its source size.
constexpr const char* kMixerSheetText = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>Hand Mixer0001.png</key><dict>
    <key>frame</key><string>{{0,0},{150,220}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{150,220}}</string>
    <key>sourceSize</key><string>{150,220}</string>
  </dict>
  <key>Hand Mixer0002.png</key><dict>
    <key>frame</key><string>{{150,0},{150,220}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{150,220}}</string>
    <key>sourceSize</key><string>{150,220}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>textureFileName</key><string>handmixersheet.png</string>
  <key>size</key><string>{300,220}</string>
</dict>
</dict></plist>)";

// Each entry gives a path, a width and a height, then a shape and a colour where a test depends on
// them; the others take Picture's defaults. Paths keep the spaces and odd spellings of the names
// the scenes ask for, so they must not be tidied. The sizes matter too, since they decide where a
// touch hits and where an edge falls.
inline std::vector<Picture> cakePictures() {
    std::vector<Picture> pictures = {
        {"cakebasemakingscene/cakeicingscene/cake_base_for icing.png", 420, 330, Shape::Disc,
         kBareCakeColour},
        {"cakebasemakingscene/cakeicingscene/cake_icing_on cake_kiwi.png", 435, 342, Shape::Rect,
         kIcingColours[0]},
        {"cakebasemakingscene/cakeicingscene/cake_icing_on cake_strawberry.png", 435, 342,
         Shape::Rect, kIcingColours[1]},
        {"cakebasemakingscene/cakeicingscene/cake_icing_on cake_grapes.png", 435, 342, Shape::Rect,
         kIcingColours[2]},
        {"cakebasemakingscene/cakeicingscene/cake_icing_on cake_watermelon.png", 435, 342,
         Shape::Rect, kIcingColours[3]},
        {"cakebasemakingscene/cakeicingscene/bg.jpg", 640, 960, Shape::Rect, {250, 228, 236, 255}},
        {"cakebasemakingscene/cakeicingscene/cake_icing_tool.png", 98, 154},
        {"cakebasemakingscene/cakedecoration/cake_decoration_01.png", 300, 200, Shape::Rect,
         kToppingColour},
        {"cakebasemakingscene/cakedecoration/cake_decoration_05.png", 300, 120, Shape::Rect,
         kToppingColour},
        {"donutdoughmakingscene/donuttopping/extratopping/donut topping decoration_panel.png", 605,
         180},
        {"burgermaker/burgerdecorationscene/bg.jpg", 640, 960},
        {"burgermaker/burgerdecorationscene/table.png", 640, 440},
        {"burgermaker/burgerdecorationscene/donebtn.png", 100, 100},
        {"common/great_job_diag.png", 480, 420},
        {"common/thanks_btn.png", 220, 90},
        {"common/tap to eat_text.png", 300, 60},
        {"cakecreamminigame/bg.jpg", 640, 960},
        {"cakecreamminigame/basket_back.png", 300, 180},
        {"cakecreamminigame/basket_front.png", 300, 180},
        {"cakecreamminigame/speech bubble_top.png", 200, 160},
        {"cakecreamminigame/questionmark.png", 80, 110},
        {"cakecreamminigame/tick_icon.png", 80, 80},
        {"cakecreamminigame/wrong_icon.png", 80, 80},
        {"cakecreamminigame/dlg_cake_find ingredients_bg.png", 496, 400},
        {"fruitsminigame/collect ingredient_ok button.png", 160, 70},
        {"cakebasemakingscene/cakeicemaking/bg.jpg", 640, 960},
        {"cakebasemakingscene/cakeicemaking/cake_icing bowl_back.png", 400, 300},
        {"cakebasemakingscene/cakeicemaking/cake_icing bowl_front.png", 400, 300},
        {"cakebasemakingscene/cakeicemaking/cake_icing bowl_milk.png", 340, 120},
        {"donutdoughmakingscene/handmixersheet.png", 300, 220},
        // the batter and the oven
        {"doughmakingscene/bg.jpg", 640, 960},
        {"doughmakingscene/dough making_bowl.png", 474, 500},
        {"doughmakingscene/dough making_bowl_water.png", 390, 400},
        {"doughmakingscene/dough making_bowl_flour.png", 250, 200},
        {"doughmakingscene/dough making_bowl_oil.png", 300, 280},
        {"doughmakingscene/dough making_bowl_sugar.png", 180, 150},
        {"doughmakingscene/dough making_flour big.png", 130, 160},
        {"doughmakingscene/dough making_cooking oil big.png", 90, 170},
        {"doughmakingscene/dough making_sugar big.png", 120, 135},
        {"doughmakingscene/tools/dough making_flour small.png", 100, 110},
        {"doughmakingscene/tools/dough making_cooking out small.png", 100, 110},
        {"doughmakingscene/tools/dough making_sugar small.png", 100, 110},
        {"doughmakingscene/dough making_cooking spoon.png", 76, 300},
        {"cakebasemakingscene/cake_milk in bowl.png", 390, 400},
        {"cakebasemakingscene/cake_dough mixture in bowl.png", 360, 360},
        {"cakebasemakingscene/sieve flour_1.png", 336, 180},
        {"cakebasemakingscene/sieve flour_2.png", 336, 180},
        {"cakebasemakingscene/flour in sieve.png", 280, 80},
        {"cakebasemakingscene/milk_panel.png", 100, 110},
        {"cakebasemakingscene/cake mold with_mixter.png", 300, 220},
        {"cakebasemakingscene/cake mold with_dough.png", 300, 220},
        {"donutdoughmakingscene/tools/egg_full.png", 80, 100},
        {"donutdoughmakingscene/tools/egg_ghost.png", 80, 100},
        {"donutdoughmakingscene/tools/egg_broken.png", 100, 100},
        {"donutdoughmakingscene/tools/egg yolk_1.png", 80, 70},
        {"donutdoughmakingscene/tools/egg yolk_2.png", 60, 80},
        {"donutdoughmakingscene/tools/egg_small_panel.png", 100, 110},
        {"donutdoughmakingscene/donuttopping/milk box.png", 90, 140},
    };
    // Two pictures for each flavour: the tool's coloured part and the finished cream. For kiwi the
    // second becomes "cake_kiwi icing_in bowl.png", the name the cream scene's test expects once
    // the flavour is fixed.
    for (const char* flavour : {"kiwi", "strawberry", "grapes", "watermelon"}) {
        pictures.push_back({std::string("cakebasemakingscene/cakeicingscene/cake_icing_tool_") +
                                flavour + " flavour.png",
                            34, 44});
        pictures.push_back({std::string("cakebasemakingscene/cakeicemaking/cake_") + flavour +
                                " icing_in bowl.png",
                            340, 120});
    }
    for (const char* bowl : {"kiwi", "strawberry", "grapes", "watermelon"})
        pictures.push_back(
            {std::string("donutdoughmakingscene/donuttopping/bowl_") + bowl + ".png", 120, 100});
    // The names follow no single pattern ("kiwi piece" but "piece_grape"), so the list holds whole
    // stems and not flavours. The pieces are discs, unlike the bowls.
    for (const char* piece : {"kiwi piece", "piece_strawberry", "piece_grape", "piece_watermelon"})
        pictures.push_back({std::string("donutdoughmakingscene/donuttopping/") + piece + ".png", 50,
                            50, Shape::Disc});
    // Five small icons for the grid, numbered from 1.
    for (int i = 1; i <= 5; ++i) {
        pictures.push_back({"cakebasemakingscene/cakedecoration/grid/cake_decoration_small icon_" +
                                std::to_string(i) + ".png",
                            144, 94});
        // Only 2 to 4 are added here, because 1 and 5 are already in the list above; 5 has a
        // height of its own, 120 and not 200.
        if (i >= 2 && i <= 4)
            pictures.push_back({"cakebasemakingscene/cakedecoration/cake_decoration_0" +
                                    std::to_string(i) + ".png",
                                300, 200, Shape::Rect, kToppingColour});
    }
    for (int i = 1; i <= 4; ++i)
        pictures.push_back({"cakecreamminigame/fruits/" + std::to_string(i) + ".png", 92, 83});
    return pictures;
}

// Where a design point lies against the bare cake: < 1 inside, > 1 outside.
inline float cakeEllipse(Vec2 p) {
    // Each distance is divided by its radius, so the ellipse becomes a unit circle. The result is
    // the squared distance, with no root taken: (430, 330) gives about 0.247 + 0.001 = 0.248, well
    // inside. The centre is that of an unraised layer, so take the layer's offset off a world
    // point first.
    const float dx = (p.x - kCakeCentre.x) / kCakeRadiusX;
    const float dy = (p.y - kCakeCentre.y) / kCakeRadiusY;
    return dx * dx + dy * dy;
}

// The pizza kit's renderer and pictures, the cake's pictures in a folder of
// their own, and a recorder that keeps host calls too (calls_).
class CakeTest : public pizzatest::PizzaTestWithPictures {
protected:
    // This hides the base's static function of the same name and gtest calls only this one, so the
    // base's set-up has to be called by hand.
    static void SetUpTestSuite() {
        PizzaTest::SetUpTestSuite();
        writePictures("cake", cakePictures());
    }
    // Undoes the set-up in reverse: the cake goes first, then the picture files, and the base's
    // own set-up last.
    static void TearDownTestSuite() {
        Cake::destroyView();
        removePictures();
        PizzaTest::TearDownTestSuite();
    }
    void SetUp() override {
        // Must come first: the lines below read the search roots, and back() on an empty list is
        // undefined.
        PizzaTestWithPictures::SetUp();
        // The sheet goes beside its texture, in the cake's folder (searched last).
        const std::filesystem::path sheet =
            std::filesystem::path(eng::FileUtils::getInstance().searchRoots().back()) / kMixerSheet;
        // Runs before each test but writes only once, as the folder lasts for the suite. The
        // stream makes no folders; this one exists because the mixer's texture was written there.
        // The temporary closes at the end of the statement, so the sheet is complete before a
        // scene loads it.
        if (!std::filesystem::exists(sheet)) std::ofstream(sheet) << kMixerSheetText;
        // A model left from an earlier test would keep its bites and its flavour, since the
        // flavour is read when a cake is made. Dropping it here means the 3 set below counts for
        // the next one.
        Cake::destroyView();
        CakeIcingScene::flavourSelected = 3;
    }
    // The cake goes before the base cleans up. The flavour is static, so without the reset a
    // test's choice would leak into later tests, even those of another fixture.
    void TearDown() override {
        Cake::destroyView();
        CakeIcingScene::flavourSelected = 3;
        PizzaTestWithPictures::TearDown();
    }

    // One finger move from `from` to `to`, handed straight to the model without going through the
    // scene's touch handling. The points are the finger's, not the tool tip's, so the icing lands
    // 95 points to the left. Equal points make a touch that has not moved.
    static eng::Touch stroke(Vec2 from, Vec2 to) {
        eng::Touch t;
        t.previousLocation = from;
        t.location = to;
        return t;
    }
};

}  // namespace caketest
