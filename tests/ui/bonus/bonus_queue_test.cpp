// Merging rewards, the pending-reward queue and the counting label.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/framework/singleton_registry.h"
#include "engine/frame/testing.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_test_support.h"
#include "ui/bonus/bonus_display_queue.h"
#include "ui/bonus/text_animation.h"
#include "ui/ui_components.h"

namespace {

using Pairs = std::vector<std::pair<std::string, int64_t>>;

// Flattens bonuses into type and amount pairs, so one EXPECT_EQ compares a whole list, its order
// and any repeated types included.
Pairs Of(const std::vector<GameBonus>& list) {
    Pairs out;
    for (const auto& b : list) out.emplace_back(b.BonusType, b.Amount);
    return out;
}

TEST(BonusMergeTest, OneEntryPerItemInFirstAppearanceOrderInputsUnchanged) {
    const std::vector<GameBonus> input = {{"1", 10}, {"30001", 3}, {"1", 5}};
    EXPECT_EQ(Of(MergeBonuses(input)), (Pairs{{"1", 15}, {"30001", 3}}));
    EXPECT_EQ(Of(input), (Pairs{{"1", 10}, {"30001", 3}, {"1", 5}}));
    EXPECT_TRUE(MergeBonuses({}).empty());
}

TEST(BonusDisplayQueueTest, PopsOldestFirstAndPopAllMergesInPushOrder) {
    // The queue instance is shared by the whole process. Without this reset, entries pushed by an
    // earlier test would break the empty checks below.
    ForgetAllSingletons();
    auto& q = BonusDisplayQueue::Instance();
    EXPECT_FALSE(q.Pop().has_value());
    EXPECT_TRUE(q.PopAllMerged().empty());

    q.Push({{"4", 10}, {"1", 100}});
    q.Push({{"1", 120}, {"30001", 10}});
    // Merging runs across separate pushes: the two "1" entries become 100 + 120 = 220. "4" stays
    // first because it was pushed first; the result is not sorted by id.
    EXPECT_EQ(Of(q.PopAllMerged()), (Pairs{{"4", 10}, {"1", 220}, {"30001", 10}}));
    EXPECT_TRUE(q.empty());

    q.Push({{"1", 1}});
    q.Push({{"3", 2}});
    EXPECT_EQ(Of(*q.Pop()), (Pairs{{"1", 1}}));
    EXPECT_EQ(Of(*q.Pop()), (Pairs{{"3", 2}}));
    EXPECT_FALSE(q.Pop().has_value());

    // The test reset forgets the run's queue.
    q.Push({{"1", 1}});
    ForgetAllSingletons();
    // Fetched through Instance() again, because q was bound before the reset.
    EXPECT_TRUE(BonusDisplayQueue::Instance().empty());
}

class TextAnimationTest : public qf::test::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterUIScreens();
        qf::Object& canvas = Canvas();
        qf::Object& o = Element(canvas, "Number", {0, 0}, {200, 60});
        text = &o.AddComponent<qf::UIText>();
        anim = &o.AddComponent<TextAnimation>();
        qf::RunFrames(1);
    }
    qf::UIText* text = nullptr;
    TextAnimation* anim = nullptr;
};

TEST_F(TextAnimationTest, CountsOnTheClockAndArrivesOnTime) {
    // A fixed step turns frame counts into time: 18 frames are 0.3 s, half of the 0.6 s count, so
    // the label reads 50. Another 18 frames reach 100.
    const double dt = 1.0 / 60;
    anim->NumberUpAnimation(0, 100, 0.6f, "F0", TextAnimation::TextEffect::None);
    qf::RunFrames(18, dt);  // 0.3 s
    EXPECT_EQ(text->text(), "50");
    qf::RunFrames(18, dt);
    EXPECT_EQ(text->text(), "100");
    // Frames past the end check that the label stays on its target and that the counting flag has
    // dropped.
    qf::RunFrames(5, dt);
    EXPECT_EQ(text->text(), "100");
    EXPECT_FALSE(anim->_numUp);
}

TEST_F(TextAnimationTest, AZeroLengthFirstFrameStillArrivesAndALowerTargetShowsAtOnce) {
    anim->NumberUpAnimation(1200, 1500, 0.6f, "F0", TextAnimation::TextEffect::None);
    // No time passes in this frame, so the label shows the start value. The 0.62 s that follow
    // leave a small margin over the 0.6 s duration.
    qf::RunFrames(1, 0.0);
    EXPECT_EQ(text->text(), "1200");
    qf::RunSeconds(0.62);
    EXPECT_EQ(text->text(), "1500");

    // There is no counting down: with a target below the start, the label reads 900 after a single
    // frame despite the 0.6 s duration.
    anim->NumberUpAnimation(1500, 900, 0.6f, "F0", TextAnimation::TextEffect::None);
    qf::RunFrames(1);
    EXPECT_EQ(text->text(), "900");
}

TEST_F(TextAnimationTest, ScaleJumpGrowsToOneAndAHalfAndBack) {
    anim->NumberUpAnimation(0, 10, 0.6f, "F0", TextAnimation::TextEffect::ScaleJump);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        qf::RunFrames(1);
        // The scale is read once per frame, so the true top can fall between two samples. That is
        // why the peak gets a tolerance of 0.02 while the final scale must be back at 1.
        peak = std::max(peak, text->object().localScale().x);
    }
    EXPECT_NEAR(peak, 1.5f, 0.02f);
    EXPECT_FLOAT_EQ(text->object().localScale().x, 1.0f);
}

TEST(TextAnimationFormatTest, Formats) {
    EXPECT_EQ(TextAnimation::FormatNumber(1234.5f, "F0"), "1235");  // the number format rounds half away from zero
    EXPECT_EQ(TextAnimation::FormatNumber(2.5f, "F1"), "2.5");
    EXPECT_EQ(TextAnimation::FormatNumber(0.3f, ""), "0.3");
}

}  // namespace
