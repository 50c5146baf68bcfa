/*
 * Seats a customer on an otherwise empty layer and checks the sprites that result: which node
 * hangs under which, their pictures and z orders, and how blinking and chewing change them over
 * time. The fixture runs the layer in a real scene, so actions advance only while kit::wait steps
 * the director. Director, texture cache and observer are shared by the whole process, so each test
 * sets them up again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SelectionPictures.h"
#include "SelectionTestKit.h"
#include "app/SeatedCustomer.h"
#include "app/SelectionTables.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace {

class SeatedCustomerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kit::PictureSuite::setUp(); }
    static void TearDownTestSuite() { kit::PictureSuite::tearDown(); }
    void SetUp() override {
        kit::PictureSuite::useInTest();
        eng::Director::getInstance().reset();
        auto scene = eng::Scene::create("EatingTestScene");
        layer_ = eng::Layer::create();
        scene->addChild(layer_);
        eng::Director::getInstance().runWithScene(scene);
        eng::setObserver(&recorder_);
    }
    void TearDown() override {
        // recorder_ is a member of the fixture and the engine holds its plain address, so the
        // observer is cleared before the fixture goes away.
        eng::setObserver(nullptr);
        eng::Director::getInstance().reset();
    }

    std::shared_ptr<eng::Layer> layer_;
    kit::Recorder recorder_;
};

struct SeatCase {
    int id;
    eng::Vec2 bodyAt;
    // Written out here, while the body, head and eyelid pictures are compared with the
    // customerLook table.
    const char* mouth;
    bool hair;
};

TEST_F(SeatedCustomerTest, EachCustomerSitsWithTheirOwnFaceAndMouth) {
    const SeatCase cases[] = {
        {1,
         {321.f, 531.97833f},
         "common/eatingface/activity selection_man_01_head_eating mouth.png",
         false},
        {2,
         {317.f, 534.51355f},
         "common/eatingface/activity selection_woman_01_head_eating mouth.png",
         true},
        {3,
         {323.f, 536.2037f},
         "common/eatingface/activity selection_man_02_head_eating mouth.png",
         false},
        {4,
         {320.f, 536.8938f},
         "common/eatingface/activity selection_woman_02_head_eating mouth.png",
         false},
        {5,
         {320.f, 514.f},
         "common/eatingface/activity selection_man_03_old_head_eating mouth.png",
         false},
    };
    for (const SeatCase& c : cases) {
        SCOPED_TRACE("customer " + std::to_string(c.id));
        // Clears the previous row's sprites, so the layer holds one customer at a time.
        layer_->removeAllChildren();
        const SeatedCustomer seated = SeatedCustomer::seat(*layer_, c.id);
        const CustomerLook& look = customerLook(c.id);

        EXPECT_EQ(seated.chair()->getParent(), layer_.get());
        EXPECT_EQ(seated.chair()->getLocalZOrder(), -8);
        EXPECT_EQ(seated.body()->getParent(), layer_.get());
        EXPECT_EQ(seated.body()->getLocalZOrder(), -5);
        EXPECT_EQ(seated.body()->getPicture(), look.body);
        EXPECT_EQ(seated.body()->getPosition(), c.bodyAt);

        EXPECT_EQ(seated.head()->getParent(), seated.body());
        EXPECT_EQ(seated.head()->getPicture(), look.happyHead);
        // The head hangs from a point at mid-width, 2.5 % above its bottom edge: 5 units up on the
        // 200-high placeholder.
        EXPECT_EQ(seated.head()->getAnchorPoint(), (eng::Vec2{0.5f, 0.025f}));
        EXPECT_EQ(seated.head()->getPosition(), look.headAt);

        EXPECT_EQ(seated.mouth()->getParent(), seated.head());
        EXPECT_EQ(seated.mouth()->getPicture(), c.mouth);
        EXPECT_EQ(seated.mouth()->getLocalZOrder(), 1);
        EXPECT_FALSE(seated.mouth()->isVisible());

        EXPECT_EQ(seated.eyelids()->getParent(), seated.head());
        EXPECT_EQ(seated.eyelids()->getPicture(), look.eyelids);
        // Eyelids are hidden by opacity and the mouth by visibility, so the blink and chew tests
        // read different properties.
        EXPECT_EQ(seated.eyelids()->getOpacity(), 0);

        EXPECT_EQ(seated.hair()->getParent(), seated.body());
        EXPECT_EQ(seated.hair()->getLocalZOrder(), -1);
        // The hair node exists for all five customers; only its visibility differs, and customer 2
        // alone shows it.
        EXPECT_EQ(seated.hair()->isVisible(), c.hair);
    }
}

TEST_F(SeatedCustomerTest, EyelidsCloseBrieflyEveryFewSeconds) {
    const SeatedCustomer seated = SeatedCustomer::seat(*layer_, 3);
    // The samples fall at 2.9, 3.3 and 3.8 s: still open, shut, open again.
    kit::wait(2.9f);
    EXPECT_EQ(seated.eyelids()->getOpacity(), 0);
    kit::wait(0.4f);
    EXPECT_EQ(seated.eyelids()->getOpacity(), 255);
    kit::wait(0.5f);
    EXPECT_EQ(seated.eyelids()->getOpacity(), 0);
}

TEST_F(SeatedCustomerTest, ChewingShowsTheMouthTwiceInFourTenths) {
    const SeatedCustomer seated = SeatedCustomer::seat(*layer_, 4);
    seated.chew();
    // Samples fall at 0.05, 0.15 and so on to 0.55 s. The mouth shows at 0.15 and 0.35, and the
    // last two entries check that it stays hidden once the 0.4 s are over.
    const bool expected[] = {false, true, false, true, false, false};
    for (int step = 0; step < 6; ++step) {
        // Sample halfway through each 0.1 s step.
        kit::wait(step == 0 ? 0.05f : 0.1f);
        EXPECT_EQ(seated.mouth()->isVisible(), expected[step]) << "at " << (0.05f + step * 0.1f);
    }
}

TEST_F(SeatedCustomerTest, UnknownCustomerIsLoggedAndCustomerOneSits) {
    // Ids start at 1, so 0 has no entry; seat still returns a usable customer.
    const SeatedCustomer seated = SeatedCustomer::seat(*layer_, 0);
    EXPECT_EQ(seated.id(), 1);
    EXPECT_EQ(seated.body()->getPicture(), customerLook(1).body);
    EXPECT_TRUE(recorder_.logged("customer 0 does not exist"));
}

}  // namespace
