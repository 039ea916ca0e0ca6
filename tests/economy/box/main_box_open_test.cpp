/*
 * Drives main-screen boxes through the end of their life: a countdown that runs out, the opening
 * with its draws, and plain removal. The fixture installs a two-row draw table, starts a run and
 * then listens for the can-open and open events, noting the hash of each box announced. Boxes
 * enter the list already full, so their countdown runs from the moment they are added. Results are
 * read from three sides: the manager's list, the rewards and reasons noted by the base fixture,
 * and the "MainBox" text in the store.
 */
#include <gtest/gtest.h>

#include "economy/box/main_box_manager.h"
#include "engine/frame/testing.h"
#include "support/economy_test_support.h"

namespace {

// One row for each box type. The rounds differ, 3 for type 1 and 5 for type 2, so the number of
// rewards alone tells which row was drawn.
const char* kMain = R"({
 "21": {"id": "21", "stageID": "1,3", "itemGuarantee": "9011,10", "itemRandom": "9001,10", "heroCircle": 3, "type": 1},
 "22": {"id": "22", "stageID": "1,3", "itemGuarantee": "9011,10", "itemRandom": "9002,10", "heroCircle": 5, "type": 2}})";

class MainBoxOpenTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        Tables({{"大厅抽取表", kMain}});
        StartRun();
        // The handler gets the event in its untyped form, so the typed description is captured to
        // read the first argument as a box.
        auto count = [this](const EventDesc<MainBoxData>& desc, std::vector<std::string>& into) {
            EventManager::Instance().AddListener(
                desc, EventManager::OnEventHandler::FromClosure([&into, &desc](const EventDesc<>&, const EventArgs& a) {
                    into.push_back(desc.GetArg1(a)->Hash);
                }));
        };
        count(EventDictionary::event_MainBoxCanOpen, canOpen);
        count(EventDictionary::event_OpenBox, opened);
    }
    MainBoxManager& Boxes() { return MainBoxManager::Instance(); }
    // The type is set before GetMaxGrade() is asked, so the maximum is that of the wanted type.
    // The box is added full, which is why the first test can read 600 s at once.
    std::shared_ptr<MainBoxData> NewBox(MainBoxType type) {
        auto box = std::make_shared<MainBoxData>();
        box->type = type;
        box->grade = box->GetMaxGrade();
        Boxes().AddMainBoxData(box);
        return box;
    }
    std::vector<std::string> canOpen, opened;
};

TEST_F(MainBoxOpenTest, ABoxWhoseCountdownRanOutWhileAwayOpensInTheFirstFrame) {
    auto box = NewBox(MainBoxType::Normal);
    EXPECT_FLOAT_EQ(Boxes().GetRemainingTime(*box), 600.0f);
    const std::string hash = box->Hash;
    Timers().RemoveTimer(MainBoxManager::Id(*box));  // as a countdown that ended while the game was closed
    Restart();
    ASSERT_EQ(Boxes().GetMainBox().size(), 1u);
    EXPECT_EQ(Boxes().GetMainBox()[0]->state, MainBoxState::Timing);
    // -1 means that no timer exists for the box, although its stored state still says Timing.
    EXPECT_FLOAT_EQ(Boxes().GetRemainingTime(*Boxes().GetMainBox()[0]), -1.0f);
    qf::RunFrames(3);
    EXPECT_EQ(Boxes().GetMainBox()[0]->state, MainBoxState::CanOpen);
    // Comparing the whole list also proves that three frames announced the box once and not three
    // times.
    EXPECT_EQ(canOpen, (std::vector<std::string>{hash}));
    // The new state is written to the store as well, as its number.
    EXPECT_NE(store_->GetString("MainBox")->find("\"state\":2"), std::string::npos);
}

TEST_F(MainBoxOpenTest, OpeningRemovesDrawsAndAnnouncesOnce) {
    auto normal = NewBox(MainBoxType::Normal);
    auto high = NewBox(MainBoxType::High);
    qf::ScopedLogCapture log;
    // The high box is second in the list, so this also shows that the given box is opened and not
    // the first one.
    Boxes().OpenBox(high);
    EXPECT_EQ(rewards.size(), 5u);  // the high box draws the type-2 row
    // A reason is made of the id of the drawn row, an underscore and the position.
    EXPECT_EQ(reasons.front(), "22_MainViewRandom");
    EXPECT_EQ(opened, (std::vector<std::string>{high->Hash}));
    EXPECT_EQ(Boxes().GetMainBox().size(), 1u);
    EXPECT_FLOAT_EQ(Timers().GetTiming(MainBoxManager::Id(*high)), -1.0f);  // its countdown went with it

    Boxes().OpenBox(high);  // a second opening grants nothing
    EXPECT_EQ(rewards.size(), 5u);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "MainBoxManager: the box to open is not in the list; nothing is drawn"));

    Boxes().OpenBox(Boxes().GetMainBox()[0]);  // the list's own element: it must outlive its removal
    EXPECT_EQ(opened.back(), normal->Hash);
    // Five rewards from the high box and three from the normal one.
    EXPECT_EQ(rewards.size(), 8u);
    EXPECT_EQ(reasons.back(), "21_MainViewRandom");
    EXPECT_TRUE(Boxes().GetMainBox().empty());
    // An emptied list is stored as an empty array; the key stays.
    EXPECT_EQ(*store_->GetString("MainBox"), "[]");
}

TEST_F(MainBoxOpenTest, RemovalTakesTheCountdownAndOverflowStartsAtTheFifthBox) {
    std::vector<std::shared_ptr<MainBoxData>> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(NewBox(MainBoxType::Normal));
    // The first four boxes, index 0 to 3, are within the limit; index 4 and 5 are overflow.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Boxes().IsInOverflowMainBox(boxes[i]->Hash), i >= 4) << i;
    EXPECT_FALSE(Boxes().IsInOverflowMainBox("unknown"));
    EXPECT_TRUE(Boxes().RemoveMainBoxData(boxes[5]));
    // A second removal reports false. The local vector still owns the box, so its id can be read
    // on the next line.
    EXPECT_FALSE(Boxes().RemoveMainBoxData(boxes[5]));
    EXPECT_FLOAT_EQ(Timers().GetTiming(MainBoxManager::Id(*boxes[5])), -1.0f);
    EXPECT_EQ(Boxes().GetMainBox().size(), 5u);
}

}  // namespace
