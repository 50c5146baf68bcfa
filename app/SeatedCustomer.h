#pragma once
// The customer of the counter, seated at the table of an eating scene: the
// chair, the figure at its seat and the eating mouth on the head (hidden until
// a bite makes it chew).

#include "app/CustomerFigure.h"
#include "engine/Action.h"

class SeatedCustomer {
public:
    static constexpr int kChairZ = -8;
    static constexpr int kBodyZ = -5;

    // Adds to `layer`, in this order: the chair (z -8), the body of customer
    // `id` (1 to 5, others give 1) at its seat (z -5), the head, the hair, the
    // eating mouth and the eyelids. Pass SelectionScene::characterSelected.
    static SeatedCustomer seat(eng::Node& layer, int id);

    // Two chomps in 0.4 s: the mouth shows and hides twice.
    void chew() const;
    // The same motion for code that holds only the mouth (the burger's bite).
    static eng::ActionPtr chewing();

    int id() const { return figure_.look->id; }
    const CustomerFigure& figure() const { return figure_; }
    eng::Sprite* chair() const { return chair_.get(); }
    eng::Sprite* body() const { return figure_.body.get(); }
    eng::Sprite* head() const { return figure_.head.get(); }
    eng::Sprite* hair() const { return figure_.hair.get(); }
    eng::Sprite* eyelids() const { return figure_.eyelids.get(); }
    eng::Sprite* mouth() const { return mouth_.get(); }

private:
    eng::Ref<eng::Sprite> chair_;
    CustomerFigure figure_;
    eng::Ref<eng::Sprite> mouth_;
};
