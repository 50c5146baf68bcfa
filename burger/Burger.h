#pragma once
// The burger being built and eaten: one process-wide layer holding the bun
// with its stacked toppings and the whole topping picker (a scrolling list of
// nine toppings, done, next, a hint hand). The decoration scene adds it and
// forwards touches; its next button carries the very same layer on to the
// eating scene, which turns it into a canvas picture that bites erase and a
// snapshot restores.

#include <memory>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Layer.h"
#include "engine/ParticleSystem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "kitchen/BiteCanvases.h"

class Burger : public eng::Layer {
public:
    static constexpr int kToppingKinds = 9;
    static constexpr int kMaxToppings = 10;

    // The model, created on first use.
    static Burger* getInstance();
    // Destroys the model if there is one (detaching it first); the next
    // getInstance starts with a bare bun.
    static void destroyView();
    static bool exists();
    // The model as a shared node, for scenes that keep a weak handle on it.
    static std::shared_ptr<Burger> shared(Burger* burger);
    // `burger` is the model of now (not null, not one destroyed since).
    static bool isCurrent(const Burger* burger);

    Burger();
    ~Burger() override;

    void CreateBurger();
    // Design-space touch points, forwarded by the decoration scene.
    void TouchBegan(eng::Vec2 p);
    void TouchEnd(eng::Vec2 p);
    // `from` and `to` in world space.
    void Createitem(int tag, eng::Vec2 from, eng::Vec2 to);
    void Showitem(eng::Node* flying);
    void MoveBuntopin();
    void ShowStarsParticle();
    void playtoolsound();

    // The eating scene: the stack becomes a canvas picture; bites erase it.
    void takeScreenshot();
    void Eatburger(eng::Vec2 p, eng::Sprite* mouth);
    void resetBurger();

    // Where topping number k (0-based) sits, in the bun bottom's space.
    static eng::Vec2 stackingPosition(int k);

    // --- read access for scenes and tests ---------------------------------------
    int stackedCount() const { return stacked_; }
    bool isDecoratingAllowed() const { return decoratingAllowed_; }
    bool isPickReady() const { return pickReady_; }
    eng::Sprite& bunBottom() const { return *bunBottom_; }
    eng::Sprite& bunTop() const { return *bunTop_; }
    eng::Sprite& toppingPanel() const { return *panel_; }
    eng::ScrollView& toppingList() const { return *list_; }
    const std::vector<std::shared_ptr<eng::Sprite>>& toppingButtons() const { return buttons_; }
    eng::Sprite& flyingTopping() const { return *flying_; }
    eng::Sprite& doneButton() const { return *doneButton_; }
    eng::Sprite& nextButton() const { return *nextButton_; }
    eng::Sprite& hintHand() const { return *hand_; }
    eng::Sprite& tapToEat() const { return *tapToEat_; }
    eng::ParticleSystem& completionStars() const { return *stars_; }
    eng::Canvas& eatingCanvas() const { return *eatingCanvas_; }
    eng::Canvas& snapshotCanvas() const { return *bites_.snapshot(); }

private:
    bool init() override;
    void addBun();
    void addToppingPanel();
    void addButtonsAndHint();
    void addParticles();
    void addCanvases();

    // The topping button the point is on, or nullptr (pick ready and
    // decorating allowed, the list shown).
    eng::Sprite* toppingAt(eng::Vec2 p) const;
    void pickTopping(eng::Sprite& button);
    void squashBun();
    void bite(eng::Vec2 local);

    std::shared_ptr<eng::Sprite> bunBottom_;
    std::shared_ptr<eng::Sprite> bunTop_;
    std::shared_ptr<eng::Sprite> panel_;
    std::shared_ptr<eng::ScrollView> list_;
    std::vector<std::shared_ptr<eng::Sprite>> buttons_;
    std::shared_ptr<eng::Sprite> flying_;
    std::shared_ptr<eng::ParticleSystem> sparkle_;
    std::shared_ptr<eng::ParticleSystem> stars_;
    std::shared_ptr<eng::Sprite> doneButton_;
    std::shared_ptr<eng::Sprite> nextButton_;
    std::shared_ptr<eng::Sprite> hand_;
    std::shared_ptr<eng::Canvas> eatingCanvas_;
    // The bite mark through the eating canvas, and the snapshot redo brings back.
    BiteCanvases bites_;
    std::shared_ptr<eng::Sprite> tapToEat_;

    // Height of the first topping picture, the one the flying topping is made
    // from: the lid lands by it even after another picture has flown.
    float sliceHeight_ = 0.f;
    int stacked_ = 0;
    bool decoratingAllowed_ = true;
    bool pickReady_ = true;
    // The list's offset when a touch began on a topping: a tap, unless the
    // list has moved a third of a button since.
    eng::Vec2 listAtBegan_{};
    eng::Vec2 listAtEnd_{};
};
