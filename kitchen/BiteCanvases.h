#pragma once
// The canvases a dish model is drawn in, as the eating table sees them: a bite
// cuts a hole of the bite mark's shape through all of them, and a snapshot
// taken when the meal begins brings the dish back whole.
//
// A model keeps one as a member and hands it its canvases, bottom to top:
//
//   bites_.setUp("pizzacookingscene/bite_cake mark.png", 1.5f, screenSize);
//   bites_.add(icingCanvas);
//   bites_.add(baseCanvas);
//   ...
//   void Cake::takeScreenshot() { bites_.takeSnapshot(); }
//   void Cake::EatPizza(eng::Vec2 p) { bites_.bite(convertToNodeSpace(p)); }
//   void Cake::resetCake() { bites_.restore(BiteCanvases::Restore::OverBites); }
//
// A dish drawn into a canvas only at the table (the burger) snapshots its node
// instead: bites_.takeSnapshotOf(*bunBottom), then restore into its canvas.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class BiteCanvases {
public:
    enum class Restore {
        // The snapshot drawn over each canvas as it is: the holes fill again.
        OverBites,
        // Each canvas cleared first, so each holds exactly the snapshot.
        Cleared,
        // Each canvas back to the pixels it held itself when the snapshot was
        // taken with keepEachCanvas: stacked canvases that each hold the whole
        // composition would count its soft edges twice. Without them, Cleared.
        AsTaken,
    };

    // The bite mark at `biteScale`, made an eraser, and a snapshot canvas of
    // the screen's size (never shown).
    void setUp(const char* bitePicture, float biteScale, eng::Size screen);
    // A canvas a bite goes through and the snapshot restores; bottom first.
    void add(std::shared_ptr<eng::Canvas> canvas);

    // A bite-shaped hole through every canvas, at a point of the canvases'
    // parent (the model layer's own coordinates).
    void bite(eng::Vec2 point);
    // The canvases, bottom to top, composed into the snapshot; with
    // `keepEachCanvas` also each canvas's own pixels, for Restore::AsTaken.
    void takeSnapshot(bool keepEachCanvas = false);
    // The node (with its children) drawn into the snapshot instead.
    void takeSnapshotOf(eng::Node& node);
    // The snapshot drawn back into every canvas.
    void restore(Restore how);

    eng::Canvas* snapshot() const { return snapshot_.get(); }
    eng::Sprite* biteMark() const { return biteMark_.get(); }
    const std::vector<std::shared_ptr<eng::Canvas>>& canvases() const { return canvases_; }

private:
    std::vector<std::shared_ptr<eng::Canvas>> canvases_;
    std::shared_ptr<eng::Sprite> biteMark_;
    std::shared_ptr<eng::Canvas> snapshot_;
    // Per canvas, in canvases_ order; empty unless kept.
    std::vector<std::vector<uint8_t>> pixelsAtSnapshot_;
};
