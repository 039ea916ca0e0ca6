// Reward popups on their shipped templates: the close event and its list, the pop-out with its sounds and the skip,
// and the fragment-progress popup of units that now hold what they need.
#include "ui/bonus/bonus_utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/audio.h"
#include "support/screens_test_support.h"
#include "ui/bonus/bonus_spawn.h"

namespace {

using Pairs = std::vector<std::pair<std::string, int64_t>>;

// Fixture that keeps one entry in closed for each reward-popup close event, so a test can check
// both how often the event fired and which list it carried.
class RewardPresentationTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        StartRun();  // the first soldier kind (Infantry) is unlocked
        qf::Object& canvas = Canvas();
        (void)canvas;
        EventManager::Instance().AddListener(
            EventDictionary::event_rewardPopupClose,
            EventManager::OnEventHandler::FromClosure([this](const EventDesc<>&, const EventArgs& a) {
                Pairs list;
                // The event hands over pointers to bonuses. Their values are copied here, so the
                // later comparison doesn't depend on how long those objects live.
                for (const auto& b : *EventDictionary::event_rewardPopupClose.GetArg1(a))
                    list.emplace_back(b->BonusType, b->Amount);
                closed.push_back(list);
            }));
    }
    // Counts over the whole recording, which may already hold earlier sounds. Tests therefore take
    // a baseline first and compare against it.
    static size_t OpenSounds() {
        size_t n = 0;
        for (const auto& e : qf::Audio::recording()->events())
            if (e.find("ui_box_open") != std::string::npos) ++n;
        return n;
    }
    static std::vector<qf::Object*> Cells(qf::UIPopup& p) {
        auto* list = p.object().FindInChildren<GameBonusListView>(true);
        std::vector<qf::Object*> out;
        // A cell marked for destruction can still be listed among the children, so it is left out
        // to keep counts and indexes to live cells.
        for (qf::Object* c : list->Container().children())
            if (!c->pendingDestroy()) out.push_back(c);
        return out;
    }
    std::vector<Pairs> closed;
};

TEST_F(RewardPresentationTest, TheCloseEventCarriesTheListAsGivenOncePerCopy) {
    auto popup = BonusUtils::GetRewardClaim({GameBonus("1", 10), GameBonus("30000", 3), GameBonus("1", 5)}, "test",
                                            true);
    popup->ShowNow();
    qf::RunSeconds(0.3);
    // The cells show the merged list; the event the list as passed in.
    auto cells = Cells(*popup);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(qf::UITester::TextOf(*cells[0]), "15");
    EXPECT_EQ(qf::UITester::TextOf(*cells[1]), "3");
    popup->Hide();
    qf::RunSeconds(0.3);
    EXPECT_EQ(closed, (std::vector<Pairs>{{{"1", 10}, {"30000", 3}, {"1", 5}}}));

    // An empty reward list still gives a popup that shows, hides and raises its close event, this
    // time with an empty list.
    auto empty = BonusUtils::GetRewardClaim({}, "test", true);
    empty->ShowNow();
    qf::RunFrames(2);
    EXPECT_TRUE(Cells(*empty).empty());
    EXPECT_FALSE(empty->object().Find("SkipMask")->activeOwn()) << "nothing to skip";
    empty->Hide();
    qf::RunSeconds(0.3);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_TRUE(closed[1].empty());
}

TEST_F(RewardPresentationTest, CellsPopOneByOneWithASoundEachAndAnEarlySkipDoesNothing) {
    auto popup = BonusUtils::GetLucyDraw({GameBonus("1", 100), GameBonus("3", 5), GameBonus("30000", 2)}, "抽奖", true,
                                         "40000");
    EXPECT_EQ(popup->object().Find("Container/BoxClosed")->Get<qf::UIImage>()->spriteName(), "box_normal");
    const size_t sounds0 = OpenSounds();
    popup->ShowNow();
    qf::RunFrames(1);  // the skip component's first frame
    auto cells = Cells(*popup);
    ASSERT_EQ(cells.size(), 3u);
    for (qf::Object* c : cells) EXPECT_FLOAT_EQ(c->localScale().x, 0) << "hidden until popped";
    // Shown after 0.2 s: a cell flies every 0.2 s, each with its sound 0.2 s after it starts.
    qf::RunSeconds(0.45);
    // Cell 0 starts at 0.2 s and sounds at 0.4 s; cell 1 starts at 0.4 s and would sound at 0.6 s;
    // cell 2 starts only at 0.6 s. At about 0.45 s that makes one sound, with the third cell still
    // at scale 0.
    EXPECT_EQ(OpenSounds() - sounds0, 1u);
    EXPECT_GT(cells[0]->localScale().x, 0);
    EXPECT_FLOAT_EQ(cells[2]->localScale().x, 0);

    qf::UITester tester;
    // The click itself must land, otherwise the unchanged cell below would prove nothing about the
    // early skip.
    ASSERT_TRUE(tester.Click(*popup->object().Find("SkipMask"))) << tester.lastError();
    qf::RunFrames(2);  // about 0.5 s after the skip's first frame: too early
    EXPECT_FLOAT_EQ(cells[2]->localScale().x, 0);

    qf::RunSeconds(1.0);
    for (qf::Object* c : cells) EXPECT_FLOAT_EQ(c->localScale().x, 1);
    EXPECT_EQ(OpenSounds() - sounds0, 3u);
    EXPECT_FALSE(popup->object().Find("SkipMask")->activeOwn()) << "nothing left to skip";
}

TEST_F(RewardPresentationTest, ASkipAfterOneSecondPlacesTheRemainingCellsAndSilencesTheRest) {
    std::vector<GameBonus> rewards;
    // Eight cells make the sequence outlast the one-second limit: the last starts at 0.2 + 7 × 0.2
    // = 1.6 s, so some are still waiting when the skip comes.
    for (const char* id : {"1", "3", "30000", "30001", "30002", "30003", "30010", "30011"}) rewards.emplace_back(id, 1);
    auto popup = BonusUtils::GetLucyDraw(rewards, "抽奖", true, "40000");
    popup->ShowNow();
    qf::RunFrames(1);
    qf::RunSeconds(1.15);
    auto* list = popup->object().FindInChildren<GameBonusListView>(true);
    auto cells = Cells(*popup);
    ASSERT_EQ(cells.size(), 8u);
    // Confirms that a cell is still waiting; with none left the skip would have nothing to do.
    ASSERT_TRUE(list->Peek());
    // Read before the skip, to show that the last cell appears in its own place and isn't moved.
    const qf::Vector3 lastPlace = cells[7]->position();
    qf::UITester tester;
    ASSERT_TRUE(tester.Click(*popup->object().Find("SkipMask"))) << tester.lastError();
    qf::RunFrames(2);
    EXPECT_TRUE(list->AllPopped());
    EXPECT_FLOAT_EQ(cells[7]->localScale().x, 1);
    EXPECT_EQ(cells[7]->position(), lastPlace);
    // Taken after the skip. A cell already in flight has its sound due 0.2 s after its start, and
    // that one must stay silent too.
    const size_t sounds = OpenSounds();
    qf::RunSeconds(1.0);
    EXPECT_EQ(OpenSounds(), sounds) << "no sound after the skip";
    for (qf::Object* c : cells) EXPECT_FLOAT_EQ(c->localScale().x, 1) << "the cells in flight end in place";
}

TEST_F(RewardPresentationTest, FragmentProgressPopupForUnitsThatReachTheirNeed) {
    // Infantry (unlocked, star 1) needs 10 for its next star; Archer (locked) 20 to unlock.
    struct Case {
        const char* name;
        std::vector<GameBonus> rewards;
        // Fragments held and star level, written to the prefs before the popup is asked for. The
        // held count is taken as already including the rewards: 9 held with a reward of 5 gives no
        // popup, although 9 + 5 would pass the need of 10.
        int infantry, archer, infantryStar;
        const char* title;  // nullptr: no popup
        size_t cards;
    };
    // Repeated rewards share a card: three entries for two units give two cards. One locked unit
    // among them is enough for the unlock title; the other title appears when the units are all
    // unlocked.
    const std::vector<Case> cases = {
        {"currencies only", {GameBonus("1", 100), GameBonus("3", 5)}, 50, 50, 1, nullptr, 0},
        {"below the need", {GameBonus("30000", 5)}, 9, 0, 1, nullptr, 0},
        {"top star with many fragments", {GameBonus("30000", 500)}, 5000, 0, 2, nullptr, 0},
        {"a locked unit among unlocked ones",
         {GameBonus("30000", 3), GameBonus("30001", 5), GameBonus("30000", 2)}, 10, 20, 1, "可解锁", 2},
        {"unlocked units only", {GameBonus("30000", 10), GameBonus("1", 10)}, 12, 3, 1, "可强化", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reward ids 30000 and 30001 are stored under unit ids 10000 and 10001. Each row sets all
        // three values, so nothing carries over from the row before.
        Prefs().SetChip("10000", c.infantry);
        Prefs().SetChip("10001", c.archer);
        Prefs().SetItemStarLevel("10000", c.infantryStar);
        qf::PopupHandle popup = BonusUtils::GetProgress(c.rewards);
        if (!c.title) {
            EXPECT_FALSE(popup);
            continue;
        }
        ASSERT_TRUE(popup);
        auto* view = popup->object().FindInChildren<FragmentProgressView>(true);
        EXPECT_EQ(view->title->text(), c.title);
        EXPECT_EQ(view->container->childCount(), static_cast<int>(c.cards));
        // Destroyed directly, with a frame to finish, so the next row starts without this popup.
        qf::Destroy(popup->object());
        qf::RunFrames(1);
    }
    // An unknown id throws, unlike the currencies "1" and "3", which are passed over without a
    // card.
    EXPECT_THROW(BonusUtils::GetProgress({GameBonus("777", 1)}), qf::KeyNotFoundError);
}

TEST_F(RewardPresentationTest, TheProgressCardAndTheBackButtonHidingAfterAPause) {
    Prefs().SetChip("10001", 20);
    qf::PopupHandle popup = BonusUtils::GetProgress({GameBonus("30001", 10)});
    ASSERT_TRUE(popup);
    popup->ShowNow();
    qf::RunSeconds(0.3);
    qf::Object* card = popup->object().Find("Container/Cards")->children().at(0);
    EXPECT_EQ(qf::UITester::TextOf(*card->Find("NameBg/Name")), "弓箭手");
    EXPECT_EQ(qf::UITester::TextOf(*card->Find("Level")), "1级");
    // The count is what the prefs hold, not 20 plus the reward of 10. Holding exactly the needed
    // amount is enough for the card and its red point.
    EXPECT_EQ(qf::UITester::TextOf(*card->Find("Progress/Count")), "20/20");
    EXPECT_TRUE(card->Find("RedPoint")->activeOwn());

    qf::UITester tester;
    ASSERT_TRUE(tester.Click(*popup->object().Find("Container/Back"))) << tester.lastError();
    qf::RunSeconds(0.5);
    // alive() comes first so that IsVisible() isn't called through a handle whose popup is gone.
    // The later check accepts either outcome, destroyed or merely hidden.
    EXPECT_TRUE(popup.alive() && popup->IsVisible()) << "still shown 0.5 s after the tap";
    qf::RunSeconds(0.4);
    EXPECT_FALSE(popup.alive() && popup->IsVisible());
}

TEST_F(RewardPresentationTest, TheItemUnlockNoticeAndTheCurrencyReward) {
    qf::PopupHandle popup = BonusUtils::GetItemUnlock("10000");
    EXPECT_EQ(qf::UITester::TextOf(*popup->object().Find("Container/Name")), "步兵(普通)");
    // A currency's own number differs from its bonus id: currency 1 becomes bonus type "3", with
    // the amount unchanged.
    GameBonus diamonds = BonusUtils::GetCurrencyBonus(Currency{1, 30});
    EXPECT_EQ(diamonds.BonusType, "3");
    EXPECT_EQ(diamonds.Amount, 30);
}

}  // namespace
