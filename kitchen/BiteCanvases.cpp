/*
 * Cuts holes in a list of canvases by drawing one eraser sprite into each, and fills them again
 * from a picture composed earlier. setUp has to come first: until it has made the sprite and the
 * snapshot canvas, bites, snapshots and restores do nothing. The order of the add calls is the
 * drawing order of the snapshot and also pairs each canvas with its saved pixels by index.
 */
#include "kitchen/BiteCanvases.h"

#include "engine/Render.h"

void BiteCanvases::setUp(const char* bitePicture, float biteScale, eng::Size screen) {
    biteMark_ = eng::Sprite::create(bitePicture);
    biteMark_->setBlendFunc(eng::BlendFunc::ERASER);
    biteMark_->setScale(biteScale);
    snapshot_ = eng::Canvas::create(int(screen.width), int(screen.height));
    snapshot_->setPosition(screen.width / 2.f, screen.height / 2.f);
}

void BiteCanvases::add(std::shared_ptr<eng::Canvas> canvas) {
    if (canvas) canvases_.push_back(std::move(canvas));
}

void BiteCanvases::bite(eng::Vec2 point) {
    if (!biteMark_) return;
    biteMark_->setPosition(point);
    for (const auto& canvas : canvases_) {
        canvas->begin();
        canvas->drawNode(*biteMark_);
        canvas->end();
    }
}

void BiteCanvases::takeSnapshot(bool keepEachCanvas) {
    if (!snapshot_) return;
    // A snapshot is of now: nothing of an earlier one shows through.
    snapshot_->clear();
    snapshot_->begin();
    for (const auto& canvas : canvases_) snapshot_->drawNode(*canvas);
    snapshot_->end();
    pixelsAtSnapshot_.clear();
    if (!keepEachCanvas) return;
    // All or nothing: with three canvases and a failed second read the list ends empty, and
    // restore, finding 0 against 3, clears and redraws instead.
    for (const auto& canvas : canvases_) {
        pixelsAtSnapshot_.emplace_back();
        if (!canvas->readPixels(pixelsAtSnapshot_.back())) {
            pixelsAtSnapshot_.clear();
            return;
        }
    }
}

void BiteCanvases::takeSnapshotOf(eng::Node& node) {
    if (!snapshot_) return;
    pixelsAtSnapshot_.clear();
    snapshot_->clear();
    snapshot_->begin();
    snapshot_->drawNode(node);
    snapshot_->end();
}

void BiteCanvases::restore(Restore how) {
    if (!snapshot_) return;
    // A canvas added after the snapshot breaks the match too: 2 saved against 3 canvases takes the
    // path below.
    if (how == Restore::AsTaken && pixelsAtSnapshot_.size() == canvases_.size()) {
        for (size_t i = 0; i < canvases_.size(); ++i)
            canvases_[i]->writePixels(pixelsAtSnapshot_[i]);
        return;
    }
    for (const auto& canvas : canvases_) {
        if (how != Restore::OverBites) canvas->clear();
        canvas->begin();
        canvas->drawNode(*snapshot_);
        canvas->end();
    }
}
