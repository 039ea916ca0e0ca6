// The fly-in of claimed rewards: icon counts by amount, targets by kind, and one burst of icons that reach their
// target and are gone.
#include "ui/bonus/recycle_animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/random.h"
#include "support/screens_test_support.h"
#include "ui/bonus/bonus_utils.h"

namespace {

TEST(RecycleAnimatorStairs, IconCountsFollowTheTable) {
    struct Row {
        int64_t from, to;
        int32_t icons;
    };
    const Row rows[] = {{5, 10, 5},     {11, 20, 6},     {21, 34, 7},     {35, 58, 8},   {59, 94, 9},
                        {95, 158, 10},  {159, 251, 11},  {252, 398, 12},  {399, 630, 13}, {631, 999, 14}};
    for (const Row& r : rows) {
        EXPECT_EQ(RecycleAnimator::Stairs(r.from), r.icons) << r.from;
        EXPECT_EQ(RecycleAnimator::Stairs(r.to), r.icons) << r.to;
    }
    for (int64_t n = 1; n <= 4; ++n) EXPECT_EQ(RecycleAnimator::Stairs(n), n);
    EXPECT_EQ(RecycleAnimator::Stairs(0), 0);
    EXPECT_EQ(RecycleAnimator::Stairs(-7), 0);
    EXPECT_EQ(RecycleAnimator::Stairs(1000), 25);
    EXPECT_EQ(RecycleAnimator::Stairs(INT64_MAX), 25);
}

class RecycleAnimatorTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        qf::Random::Seed(7);
        canvas = &Canvas();
        Target("Gold", RecycleAnimatorTarget::Target::CurrencyGold, {100, 1200, 0});
        Target("Diamond", RecycleAnimatorTarget::Target::CurrencyDiamon, {600, 1200, 0});
        Target("Hero", RecycleAnimatorTarget::Target::MenuHero, {270, 80, 0});
        Target("Soldier", RecycleAnimatorTarget::Target::MenuSoldier, {630, 80, 0});
        qf::Object& fly = qf::Object::Create("FlyIn", *canvas);
        fly.AddComponent<qf::UIRect>();
        qf::Object& start = qf::Object::Create("Start", fly);
        start.SetPosition({360, 640, 0});
        animator = &fly.AddComponent<RecycleAnimator>();
        animator->m_startPosition = qf::Ref<qf::Object>(&start);
        qf::RunFrames(1);  // the targets announce themselves
    }
    void Target(const char* name, RecycleAnimatorTarget::Target t, qf::Vector3 at) {
        qf::Object& o = qf::Object::Create(name, *canvas);
        o.SetPosition(at);
        o.AddComponent<RecycleAnimatorTarget>().target = t;
    }
    int Icons() const { return animator->object().childCount() - 1; }
    qf::Object* canvas = nullptr;
    RecycleAnimator* animator = nullptr;
};

TEST_F(RecycleAnimatorTest, EachRewardFliesToItsTargetAndTheIconsAreGoneAfterTheirFlight) {
    ASSERT_NE(animator->m_currencyPosition.tryGet(), nullptr);
    ASSERT_NE(animator->m_heroPosition.tryGet(), nullptr);
    // 500 gold: 13 icons; 40 diamonds: 8; a soldier's and a hero's fragments; a box does not fly.
    auto popup = BonusUtils::GetRewardClaim(
        {GameBonus("1", 500), GameBonus("3", 40), GameBonus("30000", 3), GameBonus("30010", 2), GameBonus("40000", 1)},
        "test", true);
    popup->ShowNow();
    qf::RunSeconds(0.3);
    popup->Hide(true);  // the close event comes when its hide has finished
    std::vector<qf::Object*> icons;
    // Icons start 0.01 to 0.04 s apart; the last of 13 within 0.48 s.
    qf::RunSeconds(0.5);
    EXPECT_EQ(Icons(), 13 + 8 + 3 + 2);
    for (qf::Object* c : animator->object().children())
        if (c->name() == "Item") {
            EXPECT_TRUE(c->Get<qf::UIImage>() != nullptr);
            icons.push_back(c);
        }
    ASSERT_FALSE(icons.empty());
    const qf::Object* gold = icons.front();
    EXPECT_EQ(gold->Get<qf::UIImage>()->spriteName(), "gold");
    qf::Ref<qf::Object> first(icons.front());
    // Each icon lives popup 0.3 + hold 0.2 + the longest of its flight and its 0.8 s shrink: 1.3 s.
    qf::RunSeconds(1.35);
    EXPECT_FALSE(first.alive());
    EXPECT_EQ(Icons(), 0) << "all gone 1.85 s after the close";
}

TEST_F(RecycleAnimatorTest, TargetsThatAreGoneOrMissingGetNothing) {
    qf::Destroy(*animator->m_soldierPosition);
    qf::RunFrames(1);
    animator->m_heroPosition = {};
    auto popup = BonusUtils::GetRewardClaim({GameBonus("30000", 3), GameBonus("30010", 2), GameBonus("3", 1)}, "test",
                                            true);
    popup->ShowNow();
    qf::RunSeconds(0.3);
    popup->Hide(true);
    qf::RunSeconds(0.2);
    EXPECT_EQ(Icons(), 1);
    // A later announcement of the same kind replaces the earlier target.
    Target("Diamond2", RecycleAnimatorTarget::Target::CurrencyDiamon, {10, 10, 0});
    qf::RunFrames(1);
    EXPECT_EQ(animator->m_currencyDiamondPosition->name(), "Diamond2");
}

}  // namespace
