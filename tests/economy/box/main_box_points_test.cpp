// Box points filling the main-screen boxes, and the stored box list.
#include "support/player_test_support.h"

namespace {

using playertest::PlayerTest;

// Sets the box sizes and waiting times itself, so the numbers in these tests do not depend on the
// values in the shipped table.
class MainBoxPointsTest : public PlayerTest {
protected:
    void SetUp() override {
        // Ten points fill a normal box; a full normal box waits 600 s, a high one 1800 s.
        data_.Table("综合配置表", R"({
            "8": {"configID": "8", "value": 10},
            "9": {"configID": "9", "value": 30},
            "10": {"configID": "10", "value": 600},
            "11": {"configID": "11", "value": 1800}})");
        // The table is replaced before the folder is put to use, so the configuration is read with
        // the new values.
        UseData(data_.Root());
    }
    MainBoxManager& Boxes() { return MainBoxManager::Instance(); }
    // Needs the key to exist, as the optional is dereferenced unchecked; call it only after
    // something has saved the list.
    qf::Json StoredList() { return qf::ParseJson(*store_->GetString("MainBox")); }
    // Only builds a box. The tests push it straight into the list, which bypasses the manager: no
    // countdown starts and nothing is saved at that point.
    std::shared_ptr<MainBoxData> Box(MainBoxState state, MainBoxType type, int32_t grade) {
        auto box = std::make_shared<MainBoxData>();
        box->state = state;
        box->type = type;
        box->grade = grade;
        return box;
    }
    DataCopy data_;
};

// 25 points make 10 + 10 + 5: two full boxes that count down and a third that waits for more.
TEST_F(MainBoxPointsTest, PointsFillBoxesOneAfterAnother) {
    // Set before the points arrive, because a new box records the player's stage.
    Prefs().Stage.Set(3);
    Boxes().ObtainMainBoxgrade(25);
    const auto& boxes = Boxes().GetMainBox();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0]->grade, 10);
    EXPECT_EQ(boxes[0]->state, MainBoxState::Timing);
    EXPECT_EQ(boxes[1]->grade, 10);
    EXPECT_EQ(boxes[1]->state, MainBoxState::Timing);
    EXPECT_EQ(boxes[2]->grade, 5);
    EXPECT_EQ(boxes[2]->state, MainBoxState::Unactivated);
    EXPECT_EQ(boxes[2]->stage, 3);
    // The pool holds only points not yet placed in a box; here all were placed.
    EXPECT_EQ(store_->GetInt("MainBoxgrade"), 0);
    EXPECT_FLOAT_EQ(Timers().GetTiming("MainBox:" + boxes[0]->Hash), 600.0f);
    EXPECT_FLOAT_EQ(Timers().GetTiming("MainBox:" + boxes[1]->Hash), 600.0f);
    EXPECT_EQ(Timers().GetTiming("MainBox:" + boxes[2]->Hash), -1.0f);
    EXPECT_NE(boxes[0]->Hash, boxes[1]->Hash);

    const qf::Json stored = StoredList();
    ASSERT_EQ(stored.size(), 3u);
    // Compares the whole object, so a missing or additional field fails too. Enums are stored as
    // numbers: state 0 is Unactivated, type 0 is Normal.
    EXPECT_EQ(stored[2], (qf::Json{{"Hash", boxes[2]->Hash}, {"state", 0}, {"type", 0}, {"stage", 3}, {"grade", 5}}));
    EXPECT_EQ(stored[0]["state"], 1);
}

// Of the 5 points the full high box takes none, the normal box takes 3 (7 to 10) and starts its
// countdown, and the remaining 2 open a new box.
TEST_F(MainBoxPointsTest, FullBoxesAreSkippedAndANewOneTakesTheRest) {
    // A reference to the manager's own list, so the pushes change it and the box appended later
    // shows up in it.
    auto& list = Boxes().GetMainBox();
    list.push_back(Box(MainBoxState::Timing, MainBoxType::High, 30));  // a reward box, already full
    list.push_back(Box(MainBoxState::Unactivated, MainBoxType::Normal, 7));
    Boxes().ObtainMainBoxgrade(5);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->grade, 30);
    EXPECT_EQ(list[1]->grade, 10);
    EXPECT_EQ(list[1]->state, MainBoxState::Timing);
    EXPECT_EQ(list[2]->grade, 2);
}

// A debt in the pool is paid off before any box gets points: -3 + 3 leaves 0 and no box, and only
// the next 4 points create one.
TEST_F(MainBoxPointsTest, ANegativeRewardOnlyLowersThePool) {
    Boxes().ObtainMainBoxgrade(-3);
    EXPECT_EQ(store_->GetInt("MainBoxgrade"), -3);
    EXPECT_TRUE(Boxes().GetMainBox().empty());
    // Nothing was added to the list, so it was not saved either.
    EXPECT_FALSE(store_->HasKey("MainBox"));
    Boxes().ObtainMainBoxgrade(3);
    EXPECT_EQ(store_->GetInt("MainBoxgrade"), 0);
    EXPECT_TRUE(Boxes().GetMainBox().empty());
    Boxes().ObtainMainBoxgrade(4);
    ASSERT_EQ(Boxes().GetMainBox().size(), 1u);
    EXPECT_EQ(Boxes().GetMainBox()[0]->grade, 4);
}

// The room in the first box is 10 + 2147483648 = 2147483658, more than an int32_t holds, so it has
// to be worked out in a wider type. The result fits again: -2147483648 + 2147483647 = -1.
TEST_F(MainBoxPointsTest, ABoxWithAnyStoredGradeTakesPointsSafely) {
    auto& list = Boxes().GetMainBox();
    list.push_back(Box(MainBoxState::Unactivated, MainBoxType::Normal, std::numeric_limits<int32_t>::min()));
    list.push_back(Box(MainBoxState::Unactivated, MainBoxType::Normal, 9));
    Boxes().ObtainMainBoxgrade(std::numeric_limits<int32_t>::max());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->grade, -1) << "all the points fit into the first box";
    EXPECT_EQ(list[1]->grade, 9);
    EXPECT_EQ(store_->GetInt("MainBoxgrade"), 0);
}

TEST_F(MainBoxPointsTest, TheStoredListComesBackAtStartUp) {
    Boxes().ObtainMainBoxgrade(15);
    // Copied as a string, because the restart builds the list anew.
    const std::string first = Boxes().GetMainBox()[0]->Hash;
    Restart();
    const auto& boxes = Boxes().GetMainBox();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->Hash, first);
    EXPECT_EQ(boxes[0]->state, MainBoxState::Timing);
    EXPECT_EQ(boxes[1]->grade, 5);
    // The timer's name contains the hash, so the countdown is found again only if the hash
    // survives the restart.
    EXPECT_FLOAT_EQ(Timers().GetTiming("MainBox:" + first), 600.0f);
}

// The texts are, in order: cut-off JSON, an object where a list belongs, a grade that is not a
// number, and a state and a type outside their enums. One bad field is enough to set the whole
// list aside.
TEST_F(MainBoxPointsTest, AnUnreadableStoredListIsSetAside) {
    for (const char* text : {"[{", R"({"Hash":"a"})", R"([{"Hash":"a","grade":"lots"}])",
                             R"([{"Hash":"a","state":7,"type":0,"stage":1,"grade":0}])",
                             R"([{"Hash":"a","state":0,"type":-1,"stage":1,"grade":0}])"}) {
        store_->SetString("MainBox", text);
        // A new capture for each text, so the message of an earlier round cannot satisfy this one.
        qf::ScopedLogCapture log;
        Restart();
        EXPECT_TRUE(log->Contains(qf::LogLevel::Error, "MainBox: stored value unreadable, reset to default")) << text;
        // The original text is kept unchanged under a second key before the list is reset.
        EXPECT_EQ(*store_->GetString("MainBox.corrupt"), text);
        EXPECT_TRUE(Boxes().GetMainBox().empty());
    }
}

// Sets the points for a normal box to 0, so a new box is full before it takes anything.
class UnfillableBoxTest : public PlayerTest {
protected:
    void SetUp() override {
        data_.Table("综合配置表", R"({"8": {"configID": "8", "value": 0}, "10": {"configID": "10", "value": 600}})");
        UseData(data_.Root());
    }
    DataCopy data_;
};

// A box of size 0 uses up no points, so a loop that appends boxes until the points are gone would
// never end. The manager logs one error, adds no box and leaves the 5 points in the pool.
TEST_F(UnfillableBoxTest, BoxesThatNoPointFillsAreNotAppendedForEver) {
    qf::ScopedLogCapture log;
    MainBoxManager::Instance().ObtainMainBoxgrade(5);
    EXPECT_TRUE(MainBoxManager::Instance().GetMainBox().empty());
    EXPECT_EQ(store_->GetInt("MainBoxgrade"), 5);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 1u);
}

}  // namespace
