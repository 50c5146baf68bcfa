/*
 * Lets ingredients go into a bowl one by one and then be stirred together. A touch on the shelf
 * icon whose tag equals step_ sets its tool's tag to 1; carryTools moves the tool until pour or
 * carryEgg takes it over and clears toolsEnabled_, which openStep sets again for the next step.
 * startMixing starts the fades and the turn of the contents but pauses them at once; stir resumes
 * them on brisk moves in the bowl and pauses them on others. finishMixing marks the end, and the
 * stirrer's release then calls complete. build must come first.
 */
#include "kitchen/MixingBowl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"

using eng::Vec2;
namespace act = eng::act;

namespace {

Vec2 centreOf(const eng::Node& node) {
    const eng::Size s = node.getContentSize();
    return {s.width / 2.f, s.height / 2.f};
}

// hide, then for every pair of steps: wait, show, wait, hide.
eng::ActionPtr blinkWithSteps(int steps, float stepSeconds) {
    std::vector<eng::ActionPtr> blink;
    blink.push_back(act::hide());
    // Works in whole pairs: 4 steps of 0.25 s show the node twice and last 1 s. A fifth step would
    // be dropped, and with fewer than 2 the node is just hidden.
    for (int i = 0; i + 1 < steps; i += 2) {
        blink.push_back(act::delay(stepSeconds));
        blink.push_back(act::show());
        blink.push_back(act::delay(stepSeconds));
        blink.push_back(act::hide());
    }
    return act::sequence(std::move(blink));
}

void playEffect(const char* sound, bool loop = false) {
    if (sound) eng::AudioEngine::getInstance().playEffect(sound, loop);
}

eng::ActionManager& actionManager() {
    return eng::Director::getInstance().getActionManager();
}

}  // namespace

// --- building ----------------------------------------------------------------------

void MixingBowl::build(eng::Layer& layer, ActivitySceneFrame& frame, Config config) {
    layer_ = &layer;
    frame_ = &frame;
    // The add steps read config_, and later code finds an ingredient's icon, tool, stream and
    // redirect by its index in config_.ingredients, so these lists must keep the same length and
    // order.
    config_ = std::move(config);
    screen_ = eng::Director::getInstance().getWinSize();
    addBowl();
    addShelf();
    addTools();
    addEgg();
    addStirrer();
}

void MixingBowl::addBowl() {
    bowl_ = addSceneElement(*layer_, config_.bowl);
    bowl_->setOpacity(255);
    pourTargetMarker_ = addSceneElement(*bowl_, config_.pourTarget);
    mixingArea_ = addSceneElement(*bowl_, config_.mixingArea);

    // Only the container's children show; it turns them all while mixing.
    contents_ = addSceneElement(*bowl_, config_.contents);
    contents_->setOpacity(0);
    for (const BowlLayer& l : config_.layers) {
        auto sprite =
            addSceneElement(*contents_, {.picture = l.picture,
                                         .position = l.position.value_or(centreOf(*contents_)),
                                         .z = l.z,
                                         .visible = !l.hidden,
                                         .scale = l.scale});
        // There are two ways of waiting: a layer that is not hidden stands ready at opacity 0 for
        // a fade in, while a hidden one needs setVisible, as crackEgg does for the yolk.
        if (!l.hidden) sprite->setOpacity(0);
        layers_.push_back(std::move(sprite));
    }
}

void MixingBowl::addShelf() {
    for (size_t i = 0; i < config_.ingredients.size(); ++i) {
        const Ingredient& in = config_.ingredients[i];
        // The tag is the step at which the icon can be picked: the third ingredient gets tag 3 and
        // answers while step_ is 3.
        icons_.push_back(addSceneElement(*layer_, {.picture = in.icon,
                                                   .position = in.shelfPosition,
                                                   .z = config_.shelfZ,
                                                   .tag = int(i) + 1}));
    }
    if (!icons_.empty()) pickedIcon_ = icons_.front().get();
}

std::shared_ptr<eng::ParticleSystem> MixingBowl::makeStream(const Stream& s) {
    auto stream = eng::ParticleSystem::create(s.description);
    const StreamLook& look = s.look;
    stream->setPosition(s.position);
    stream->setScale(look.scale);
    // An unset field leaves what the description gave. scaleY has to follow setScale, which sets
    // both axes.
    if (look.scaleY) stream->setScaleY(*look.scaleY);
    if (look.duration) stream->setDuration(*look.duration);
    if (look.colour) {
        stream->setStartColor(*look.colour);
        stream->setEndColor(*look.colour);
    }
    if (look.texture) stream->setTexture(std::string(look.texture));
    if (look.angle) stream->setAngle(*look.angle);
    if (look.positionVariance) stream->setPosVar(*look.positionVariance);
    if (look.gravityMode) stream->setEmitterMode(eng::ParticleSystem::EmitterMode::Gravity);
    if (look.startSize) stream->setStartSize(*look.startSize);
    if (look.endSize) stream->setEndSize(*look.endSize);
    stream->stopSystem();
    return stream;
}

void MixingBowl::addTools() {
    for (const Ingredient& in : config_.ingredients) {
        tools_.push_back(addSceneElement(*layer_, {.picture = in.tool,
                                                   .position = in.shelfPosition,
                                                   .z = config_.toolZ,
                                                   .visible = false}));
        // An ingredient without a stream gets a null entry, so that streams_ keeps the same
        // indices as tools_.
        std::shared_ptr<eng::ParticleSystem> stream;
        if (in.kind == Ingredient::Kind::Pour && in.stream.description) {
            stream = makeStream(in.stream);
            tools_.back()->addChild(stream, in.stream.z);
        }
        streams_.push_back(std::move(stream));
    }
    redirects_.resize(tools_.size());
}

void MixingBowl::addEgg() {
    const auto& in = config_.ingredients;
    const auto egg = std::find_if(
        in.begin(), in.end(), [](const Ingredient& i) { return i.kind == Ingredient::Kind::Egg; });
    if (egg == in.end()) return;
    if (!config_.egg) {
        eng::log("MixingBowl: an egg on the shelf needs the egg's parts; it is left out");
        return;
    }
    // Set only once the parts are known to be there, so code that has checked the index may use
    // config_.egg directly.
    eggIndex_ = int(egg - in.begin());
    eggGhost_ = addSceneElement(*layer_, config_.egg->ghost);
    // The ghost's opacity is also a state: 255 while the egg is still to be placed, 0 once it has
    // been.
    eggGhost_->setOpacity(255);
    fallingYolk_ = addSceneElement(*layer_, config_.egg->fallingYolk);
    brokenEgg_ = addSceneElement(*layer_, config_.egg->broken);
}

void MixingBowl::addStirrer() {
    const Stirrer& s = config_.stirrer;
    stirrer_ = s.spriteFrame ? eng::Sprite::createWithSpriteFrameName(s.spriteFrame)
                             : eng::Sprite::create(s.picture ? s.picture : "");
    stirrer_->setPosition(pointFor(s.start));
    layer_->addChild(stirrer_, s.z);
    stirrerTip_ = addSceneElement(*stirrer_, s.tip);
    if (s.spray) {
        spray_ = makeStream(*s.spray);
        stirrer_->addChild(spray_, s.spray->z);
    }
}

// Replaces parts of one ingredient's pour; the index counts from 0. An unset target means the
// bowl, an unset canPour lets the pour go ahead, and an unset effect leaves the fade of the bowl
// layer.
void MixingBowl::redirectPour(int ingredient, PourRedirect redirect) {
    if (ingredient < 0 || size_t(ingredient) >= redirects_.size()) {
        eng::log("MixingBowl::redirectPour: no ingredient %d; the pour stays on the bowl",
                 ingredient);
        return;
    }
    redirects_[size_t(ingredient)] = std::move(redirect);
}

// The x is given partly in stirrer widths: 0.5 widths plus 20, for a stirrer 200 wide, gives 120.
// The stirrer sprite must exist before this is called.
Vec2 MixingBowl::pointFor(StirrerPoint point) const {
    return {point.widths * stirrer_->getContentSize().width + point.x, point.y};
}

Vec2 MixingBowl::pourTarget() const {
    return bowl_->convertToWorldSpace(pourTargetMarker_->getPosition());
}

Vec2 MixingBowl::stirrerRestPosition() const {
    return pointFor(config_.stirrer.rest);
}

// The last layer of the mixing list is the one that fades in, so its opacity, 0 to 255, serves as
// the measure of progress.
uint8_t MixingBowl::resultOpacity() const {
    if (config_.mixingList.empty()) return 0;
    return layers_[size_t(config_.mixingList.back())]->getOpacity();
}

// --- the shelf -----------------------------------------------------------------------

std::optional<int> MixingBowl::pickIngredient(Vec2 p) {
    std::optional<int> picked;
    for (size_t i = 0; i < icons_.size(); ++i) {
        eng::Sprite& icon = *icons_[i];
        if (!icon.boundingBox().containsPoint(p)) continue;
        // Tags are unique, so at most one icon is picked. Touching another one, or the right one
        // while the tools are off, wiggles the current icon instead, up to lastWiggleStep.
        if (icon.getTag() == step_ && toolsEnabled_ && icon.isVisible()) {
            pick(int(i));
            picked = int(i);
        } else if (step_ <= config_.lastWiggleStep) {
            wiggleCurrentIcon();
        }
    }
    return picked;
}

void MixingBowl::pick(int index) {
    eng::Sprite& icon = *icons_[size_t(index)];
    icon.setVisible(false);
    pickedIcon_ = &icon;
    // carryTool measures the tilt from here and dropTools puts the tool back here.
    toolStartPosition_ = icon.getPosition();
    playEffect(config_.pickSound);

    const Ingredient& in = config_.ingredients[size_t(index)];
    eng::Sprite& tool = *tools_[size_t(index)];
    if (index == eggIndex_) {
        tool.setScale(config_.egg->pickedScale);
        eggGhost_->setVisible(true);
    } else {
        if (in.heldZ != tool.getLocalZOrder()) layer_->reorderChild(&tool, in.heldZ);
        tool.setRotation(in.tilt);
        tool.setScale(config_.pickedScale);
    }
    tool.runAction(act::scaleTo(config_.pickSeconds, 1.f));
    tool.setVisible(true);
    tool.setTag(1);
}

void MixingBowl::wiggleCurrentIcon() {
    // step_ counts from 1 and may lie past the last icon; nothing wiggles then.
    if (step_ < 1 || size_t(step_) > icons_.size()) return;
    const float d = config_.wiggleDegrees;
    const float s = config_.wiggleStepSeconds;
    icons_[size_t(step_ - 1)]->runAction(act::seq(act::rotateTo(s, d), act::rotateTo(s, 0.f),
                                                  act::rotateTo(s, -d), act::rotateTo(s, 0.f)));
}

// --- pouring ---------------------------------------------------------------------------

Vec2 MixingBowl::pourTargetOf(int index) const {
    const auto& redirect = redirects_[size_t(index)];
    if (redirect && redirect->target) return redirect->target();
    return pourTarget();
}

void MixingBowl::carryTools(Vec2 p) {
    for (size_t i = 0; i < tools_.size(); ++i) {
        if (tools_[i]->getTag() != 1) continue;
        if (int(i) == eggIndex_) {
            carryEgg(p);
        } else {
            carryTool(int(i), p);
        }
    }
}

void MixingBowl::carryTool(int index, Vec2 p) {
    const Ingredient& in = config_.ingredients[size_t(index)];
    eng::Sprite& tool = *tools_[size_t(index)];
    tool.setPosition(p + in.carryOffset);

    // Tilted at the shelf, upright over the target.
    const Vec2 target = pourTargetOf(index);
    // A tool tilted 40 degrees, whose target is 400 from the shelf, has 20 degrees left at a
    // distance of 200 and none over the target. If start and target coincide the rotation is left
    // as it is.
    dragDistance_ = toolStartPosition_.distance(target);
    if (dragDistance_ > 0.f) {
        tool.setRotation(in.tilt * tool.getPosition().distance(target) / dragDistance_);
    }
    // If a check fails the tool stays in hand and is tested again on the next move.
    if (!tool.boundingBox().containsPoint(target) || !toolsEnabled_) return;
    const auto& redirect = redirects_[size_t(index)];
    if (redirect && redirect->canPour && !redirect->canPour()) return;
    pour(index);
}

void MixingBowl::pour(int index) {
    const Ingredient& in = config_.ingredients[size_t(index)];
    eng::Sprite& tool = *tools_[size_t(index)];
    eng::ParticleSystem* stream = streams_[size_t(index)].get();
    tool.setRotation(0.f);
    // No other tool can be picked or poured until openStep. Clearing the tag below takes this one
    // out of the drag, so the coming touch end does not send it back to the shelf.
    toolsEnabled_ = false;
    if (stream) stream->resetSystem();
    tool.setTag(0);
    tool.setPosition(in.pourPosition);

    std::vector<eng::ActionPtr> motion;
    for (const Vec2& point : in.pourMotion) {
        motion.push_back(act::moveTo(in.pourStepSeconds, point));
    }
    // Last in the sequence, so the scene hears of the pour when the motion is over.
    motion.push_back(act::callFunc([this, index] {
        if (config_.poured) config_.poured(index);
    }));
    tool.runAction(act::sequence(std::move(motion)));
    // The blink gets as many steps as the motion, so with an even number of points both last
    // equally long: 4 points at 0.25 s take 1 s.
    if (in.streamBlinks && stream) {
        stream->runAction(blinkWithSteps(int(in.pourMotion.size()), in.pourStepSeconds));
    }

    const auto& redirect = redirects_[size_t(index)];
    // A redirected effect replaces the bowl layer's fade. A bowlLayer outside the list, such as
    // -1, means that no layer changes.
    if (redirect && redirect->effect) {
        redirect->effect();
    } else if (in.bowlLayer >= 0 && size_t(in.bowlLayer) < layers_.size()) {
        // A layer that starts small (water) also spreads out from the middle.
        layers_[size_t(in.bowlLayer)]->runAction(act::together(
            act::fadeIn(config_.pourSeconds), act::scaleTo(config_.pourSeconds, 1.f)));
    }
    playEffect(in.pourSound);
}

// Puts a tool let go short of its target back: the tool is hidden at the shelf and its icon
// returns. A poured tool has tag 0 and is passed over. Scale and tilt need no reset, as pick sets
// them again.
void MixingBowl::dropTools() {
    for (size_t i = 0; i < tools_.size(); ++i) {
        eng::Sprite& tool = *tools_[i];
        if (tool.getTag() != 1) continue;
        tool.setTag(0);
        tool.setVisible(false);
        tool.setPosition(toolStartPosition_);
        if (tool.getLocalZOrder() != config_.toolZ) layer_->reorderChild(&tool, config_.toolZ);
        if (int(i) == eggIndex_) eggGhost_->setVisible(false);
        if (pickedIcon_) pickedIcon_->setVisible(true);
    }
}

void MixingBowl::finishPour(int ingredient) {
    if (ingredient < 0 || size_t(ingredient) >= tools_.size()) return;
    if (auto* stream = streams_[size_t(ingredient)].get()) stream->stopSystem();
    tools_[size_t(ingredient)]->runAction(act::fadeOut(config_.toolFadeSeconds));
}

// The counterpart of pour and carryEgg, which clear toolsEnabled_; the caller chooses the step, as
// nothing here counts on by itself.
void MixingBowl::openStep(int step) {
    step_ = step;
    toolsEnabled_ = true;
}

// --- the egg ---------------------------------------------------------------------------

void MixingBowl::carryEgg(Vec2 p) {
    if (eggIndex_ < 0) return;
    eng::Sprite& egg = *tools_[size_t(eggIndex_)];
    egg.setPosition(p);
    const Vec2 ghost = eggGhost_->getPosition();
    if (egg.boundingBox().containsPoint(ghost) && toolsEnabled_ && eggGhost_->getOpacity() == 255) {
        toolsEnabled_ = false;
        egg.setTag(0);
        egg.setPosition(ghost);
        eggGhost_->setVisible(false);
        // dropTools hides the ghost too, so visibility cannot tell a placed egg from a dropped
        // one; opacity 0 can, and crackEgg asks for it.
        eggGhost_->setOpacity(0);
        eggReadyToCrack_ = true;
    }
}

bool MixingBowl::crackEgg(Vec2 p) {
    // Answers only between carryEgg placing the egg and the first tap on it; eggReadyToCrack_ is
    // then cleared, so a second tap is not counted.
    if (eggIndex_ < 0 || !eggReadyToCrack_ || toolsEnabled_ || eggGhost_->getOpacity() != 0) {
        return false;
    }
    eng::Sprite& egg = *tools_[size_t(eggIndex_)];
    if (!egg.boundingBox().containsPoint(p)) return false;

    const Egg& e = *config_.egg;
    eggReadyToCrack_ = false;
    playEffect(e.crackSound);
    brokenEgg_->setVisible(true);
    egg.setVisible(false);
    fallingYolk_->setVisible(true);
    fallingYolk_->runAction(
        act::together(act::fadeOut(e.yolkFallSeconds), act::moveBy(e.yolkFallSeconds, e.yolkFall)));
    if (e.yolkLayer >= 0 && size_t(e.yolkLayer) < layers_.size()) {
        eng::Sprite& yolk = *layers_[size_t(e.yolkLayer)];
        yolk.setVisible(true);
        yolk.setScale(0.f);
        yolk.runAction(act::scaleTo(e.yolkFallSeconds, 1.f));
    }
    // One egg width past the right edge: a screen 640 wide and an egg 120 wide give x = 760.
    const Vec2 away{screen_.width + brokenEgg_->getContentSize().width, brokenEgg_->getPositionY()};
    brokenEgg_->runAction(act::seq(act::delay(e.shellWaitSeconds),
                                   act::callFunc([this] { playEffect(config_.toolComesSound); }),
                                   act::moveTo(e.shellOutSeconds, away), act::callFunc([this] {
                                       if (config_.eggDone) config_.eggDone();
                                   })));
    return true;
}

eng::ActionPtr MixingBowl::frameAnimation(int frameCount, const char* nameFormat,
                                          float delayPerFrame, bool restore, bool forever) {
    std::vector<std::shared_ptr<eng::SpriteFrame>> frames;
    // Names are numbered from 1 and nameFormat must take one int; a name over 255 characters is
    // cut. A null format adds no frames, and the result is then null, which callers have to check
    // as pickStirrer does.
    for (int i = 1; i <= frameCount && nameFormat; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, nameFormat, i);
        // An unknown name is logged by the cache and left out.
        if (auto frame = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
            frames.push_back(std::move(frame));
    }
    if (frames.empty()) return nullptr;
    auto animation = act::animate(std::move(frames), delayPerFrame, restore);
    if (forever) return act::repeatForever(std::move(animation));
    return animation;
}

// --- mixing ------------------------------------------------------------------------------

void MixingBowl::startMixing() {
    const std::span<const int> list = config_.mixingList;
    for (size_t i = 0; i < list.size(); ++i) {
        eng::Sprite& l = *layers_[size_t(list[i])];
        // With the list {2, 5} layer 2 fades out while layer 5 fades in.
        l.runAction(i + 1 == list.size() ? act::fadeIn(config_.mixingSeconds)
                                         : act::fadeOut(config_.mixingSeconds));
    }
    // The turn sits on contents_, which is paused and resumed with the fades, so it counts stirred
    // time rather than time passed. A mixingCompleted hook runs in place of finishMixing and has
    // to call it for mixingDone_ to be set.
    contents_->runAction(act::seq(
        act::repeat(act::rotateBy(config_.turnSeconds, config_.turnDegrees), config_.turns),
        act::callFunc([this] {
            if (config_.mixingCompleted) {
                config_.mixingCompleted();
            } else {
                finishMixing();
            }
        })));

    // Held from the start: only brisk stirring lets them run.
    mixingList_.clear();
    for (int i : list) mixingList_.push_back({layers_[size_t(i)].get(), {}});
    // The fades and the turn must have been started by now, or the pause would miss them;
    // resumeMixing wakes just the nodes recorded here. With an empty list nothing is paused and
    // the turn runs by itself.
    for (MixingLayer& m : mixingList_) m.pausedTargets = pauseSceneActions();

    stirrer_->runAction(act::moveTo(config_.stirrer.inSeconds, stirrerRestPosition()));
    playEffect(config_.toolComesSound);
}

void MixingBowl::finishMixing() {
    // Sets flags only; completion waits until the stirrer is let go.
    mixingDone_ = true;
    toolsEnabled_ = false;
}

void MixingBowl::stopMixing() {
    // The nodes to wake are already in mixingList_, so the returned lists are dropped. Before
    // startMixing the list is empty and this does nothing.
    for (size_t i = 0; i < mixingList_.size(); ++i) pauseSceneActions();
}

bool MixingBowl::isInThisScene(const eng::Node* node) const {
    for (; node; node = node->getParent())
        if (node == layer_) return true;
    return false;
}

std::vector<std::weak_ptr<eng::Node>> MixingBowl::pauseSceneActions() {
    // The pause takes every running action of the game. The stirrer's own
    // moves and whirr and the quit dialogue's opening are let go again: caught
    // mid-move they would stay paused for good, and the stirrer would never
    // return or leave. So is everything outside this scene: the mixing may
    // start while the menu slides in after yes, and the menu must not freeze.
    const eng::Node* controls[] = {stirrer_.get(), frame_->quitPanel().get()};
    // Weak pointers, so a node removed during the mixing is not kept alive and resumeMixing can
    // skip it.
    std::vector<std::weak_ptr<eng::Node>> paused;
    for (eng::Node* node : actionManager().pauseAllRunningActions()) {
        if (std::find(std::begin(controls), std::end(controls), node) != std::end(controls) ||
            !isInThisScene(node)) {
            actionManager().resumeTarget(node);
            continue;
        }
        paused.push_back(node->weak_from_this());
    }
    return paused;
}

void MixingBowl::resumeMixing() {
    for (const MixingLayer& m : mixingList_) {
        for (const auto& target : m.pausedTargets) {
            if (auto node = target.lock()) actionManager().resumeTarget(node.get());
        }
    }
}

bool MixingBowl::pickStirrer(Vec2 p) {
    const Stirrer& s = config_.stirrer;
    if (!stirrer_->boundingBox().containsPoint(p)) return false;
    if (s.needsToolsEnabled && !toolsEnabled_) return false;
    stirrer_->setTag(1);
    playEffect(s.pickSound);
    if (s.whirrFrames) {
        if (auto whirr = frameAnimation(s.whirrFrameCount, s.whirrFrames, s.whirrFrameSeconds,
                                        false, true)) {
            stirrer_->runAction(std::move(whirr));
        }
    }
    // The looping sound and the endless whirr run until releaseStirrer stops them.
    playEffect(s.loopSound, true);
    frame_->showProgressBar();
    if (spray_) spray_->resetSystem();
    return true;
}

void MixingBowl::stir(const eng::Touch& touch) {
    if (stirrer_->getTag() != 1) return;
    stirrer_->setPosition(touch.getLocation() + config_.stirrer.carryOffset);
    const Vec2 d = touch.getDelta();
    // Either axis is enough, and the limit itself does not count: with a briskDelta of 5, (6, 0)
    // is brisk and (5, 5) is not.
    const bool brisk = std::fabs(d.x) > config_.briskDelta || std::fabs(d.y) > config_.briskDelta;
    if (isTipInMixingArea() && brisk) {
        if (spray_) spray_->setVisible(resultOpacity() < 255);
        resumeMixing();
    } else {
        if (spray_) spray_->setVisible(false);
        stopMixing();
    }
    // An opacity of 51 out of 255 gives 20 percent.
    frame_->setProgress(float(resultOpacity()) / 255.f * 100.f);
}

bool MixingBowl::isTipInMixingArea() const {
    // The area's box is in the bowl's space, so the tip goes from the stirrer's space through the
    // world into the bowl's.
    const Vec2 tip =
        bowl_->convertToNodeSpace(stirrer_->convertToWorldSpace(stirrerTip_->getPosition()));
    return mixingArea_->boundingBox().containsPoint(tip);
}

void MixingBowl::releaseStirrer() {
    if (stirrer_->getTag() != 1) return;
    stirrer_->setTag(0);
    if (spray_) spray_->stopSystem();
    stopMixing();
    eng::AudioEngine::getInstance().stopAllEffects();
    // Ends the whirr and any unfinished move, so it has to come before the return move is started.
    stirrer_->stopAllActions();
    stirrer_->runAction(act::moveTo(config_.stirrer.backSeconds, stirrerRestPosition()));
    // A visible next button is taken to mean that the scene is already complete, so lifting the
    // stirrer again does not complete it twice.
    if (mixingDone_ && !frame_->nextButton()->isVisible()) complete();
}

void MixingBowl::complete() {
    const Stirrer& s = config_.stirrer;
    const Vec2 out{-stirrer_->getContentSize().width, stirrer_->getPositionY()};
    if (s.completesAfterLeaving) {
        // Cancels the return move that releaseStirrer has just started; otherwise two moves would
        // pull the stirrer in different directions.
        stirrer_->stopAllActions();
        stirrer_->runAction(act::seq(act::moveTo(s.outSeconds, out), act::callFunc([this] {
                                         if (config_.completed) config_.completed();
                                     })));
    } else {
        // Here the scene is told first, and the stirrer leaves afterwards without being waited
        // for.
        if (config_.completed) config_.completed();
        stirrer_->stopAllActions();
        stirrer_->runAction(act::moveTo(s.outSeconds, out));
    }
    if (frame_->progressBar()) frame_->progressBar()->setVisible(false);
}
