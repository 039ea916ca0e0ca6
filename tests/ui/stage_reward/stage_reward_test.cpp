// Stage-reward cells on their shipped template: the states and their look, the claim taken once, and the list's
// resting position.
#include "ui/stage_reward/stage_reward_view.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config/config_data.h"
#include "core/player/player_assets_manager.h"
#include "support/screens_test_support.h"
#include "ui/widgets/button_widgets.h"

namespace {

// Builds reward cells and the stage list from stored progress and checks their look, the credit of
// a claim and the scroll position. Progress has to be stored before Cell or Refresh is called,
// since both read it at that moment. The listener set up here collects the reason of every
// received item, which is how a test tells one claim from two.
class StageRewardTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        canvas = &Canvas();
        ListenRewards();
    }
    // Passes the state as stored now, so a later change in the preferences is not part of the data
    // given to this cell.
    StageRewardUnit& Cell(int stageId) {
        auto& unit = *qf::Instantiate(*qf::Resources::Load<qf::Template>("UI/Widgets/StageRewardCell"), canvas)
                          .Get<StageRewardUnit>();
        const StageData* row = ConfigData::Instance().GetStage(stageId);
        unit.SetData({row, Prefs().StageRewardState.Get(std::to_string(stageId))});
        qf::RunFrames(1);
        return unit;
    }
    void ListenRewards() {
        EventManager::Instance().AddListener(
            EventDictionary::领取了物品,
            EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs& a) {
                // An event without a reason is recorded as an empty string, which then fails the
                // comparison with the expected reason.
                reasons.push_back(EventDictionary::领取了物品.GetArg2(a).value_or(""));
            }));
    }
    // Takes a material on any image below the cell as the sign of the gray look; colours are not
    // examined.
    static bool AnyGray(StageRewardUnit& u) {
        for (auto* image : u.object().FindAllInChildren<qf::UIImage>())
            if (image->material) return true;
        return false;
    }
    qf::Object* canvas = nullptr;
    std::vector<std::string> reasons;
};

TEST_F(StageRewardTest, AClaimableStageCreditsOnceWithItsReasonAndShowsTheRewards) {
    Prefs().Stage.Set(2);
    // State 2 is claimable: stage 1 lies behind the current stage 2. The claim turns it into 3.
    Prefs().StageRewardState.Set("1", 2);
    StageRewardUnit& cell = Cell(1);
    EXPECT_EQ(cell.bg->spriteName(), "stage_reward_floor_yellow");
    EXPECT_TRUE(cell.info->activeOwn());
    EXPECT_FALSE(cell.progressor->object().parent()->activeOwn());
    EXPECT_FALSE(AnyGray(cell));
    const int64_t gold = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold);

    cell.rewardButton->PerformClick();
    qf::RunSeconds(0.3);
    EXPECT_EQ(Prefs().StageRewardState.Get("1"), 3);
    EXPECT_GT(PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold), gold);
    ASSERT_FALSE(reasons.empty());
    for (const auto& r : reasons) EXPECT_EQ(r, "等级奖励");
    qf::UIPopup* popup = qf::Popups::Top();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->object().name(), "RewardPopup(Clone)");
    EXPECT_EQ(cell.bg->spriteName(), "stage_reward_floor_purple");
    EXPECT_FALSE(cell.info->activeOwn());

    // One claim may report several items, so the count after the first tap is the reference, not
    // 1.
    const size_t credited = reasons.size();
    cell.rewardButton->PerformClick();
    qf::RunFrames(2);
    EXPECT_EQ(reasons.size(), credited) << "a claimed stage's tap does nothing";
}

TEST_F(StageRewardTest, TheCurrentStageShowsItsExperienceAndAStageAheadIsGray) {
    Prefs().Stage.Set(1);
    Prefs().StageProgress.Set(30);
    StageRewardUnit& current = Cell(1);
    EXPECT_TRUE(current.progressor->object().parent()->activeOwn());
    // The stored progress of 30 over the 100 experience that stage 1 needs.
    EXPECT_EQ(current.progressorText->text(), "30/100");
    EXPECT_EQ(Prefs().StageRewardState.Get("1"), 1) << "stored as current though 0 was stored";
    EXPECT_FALSE(AnyGray(current));

    StageRewardUnit& ahead = Cell(2);
    EXPECT_TRUE(AnyGray(ahead));
    EXPECT_FALSE(ahead.info->activeOwn());
    // A stage ahead still lists its rewards, although it is gray and has no claim hint.
    EXPECT_GT(ahead.rewardContainer->childCount(), 0);
}

TEST_F(StageRewardTest, TheListRestsNearTheCurrentStage) {
    struct Case {
        int rows, stage;
        float position;
    };
    // The positions fit (stage - 5) / (rows - 1), held at 0 or above: stage 20 of 30 gives 15/29,
    // stage 3 would be negative and rests at 0. A single row would divide by 0 and also rests at
    // 0.
    const Case cases[] = {{30, 3, 0.0f}, {30, 20, 15.0f / 29.0f}, {1, 1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::string rows = "{";
        for (int i = 1; i <= 40; ++i) {
            if (i > 1) rows += ",";
            // Rows past the case's count are dropped by giving the table exactly `rows` entries below.
            rows += "\"" + std::to_string(i) + "\": {\"id\": \"" + std::to_string(i) + "\", \"stageID\": " +
                    std::to_string(i) + ", \"stageEXP\": 10, \"rewardID\": \"51000\"}";
            if (i == c.rows) break;
        }
        rows += "}";
        copy_.Table("等级表", rows);
        // Marks the tables as changed so that Load takes up this case's rows in place of the last
        // ones.
        dirty_ = true;
        Load();
        canvas = &Canvas();
        Prefs().Stage.Set(c.stage);
        qf::Object& o = qf::Object::Create("View", *canvas);
        auto& view = o.AddComponent<StageRewardViewBehavior>();
        view.Refresh();
        EXPECT_EQ(view._dataList.size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(view._dataList.front().data->stageID, c.rows) << "highest stage first";
        EXPECT_FLOAT_EQ(view._verticalNormalizedPosition, c.position);
    }
}

}  // namespace
