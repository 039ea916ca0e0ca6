// The game's analytics reporter: properties, play sessions, the activation, coin and item records, level-ups and
// unlocks, battle ends without a record, and one reporter per run.
#include "ads/analytics/game_report_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/analytics/velto_analytics.h"
#include "ads/desktop/attribution_wrapper.h"
#include "core/config/config_data.h"
#include "core/config/game_bonus.h"
#include "core/config/item_mapper.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/singleton_registry.h"
#include "core/player/money_get_methods.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "battlefield/combat_data_manager.h"
#include "core/config/character_group_dict.h"
#include "core/player/upgrade_kind.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/app.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"
#include "support/data_copy.h"

namespace {

// Flattens each event into one string, the id followed by its arguments with a space before each,
// so tests compare whole records as text. The level calls are ignored.
struct Sink : IAnalytics {
    AnalyticsVendor Vendor() const override { return AnalyticsVendor::Umeng; }
    void Init(const AnalyticsConfig::Item*) override {}
    void StartLevel(const std::string&) override {}
    void FinishLevel(const std::string&) override {}
    void FailLevel(const std::string&, const std::string&) override {}
    void CustomEvent(const std::string& id, const AnalyticsArgs& a) override {
        std::string text = id;
        // Absent arguments are treated like an empty list, so both leave just the bare id.
        for (const auto& s : a.value_or(std::vector<std::string>{})) text += " " + s;
        events.push_back(text);
    }
    // The prefixes "c" for common and "u" for user keep the two kinds apart while sharing one
    // list, so the order across both kinds can be checked too.
    void UpdateCommonProperty(const std::string& k, const std::string& v) override {
        props.push_back("c " + k + "=" + v);
    }
    void UpdateUserProperty(const std::string& k, const std::string& v) override {
        props.push_back("u " + k + "=" + v);
    }
    std::string_view ClassName() const override { return "Sink"; }
    std::vector<std::string> events, props;
};

class GameReportTest : public ::testing::Test {
protected:
    // Singletons outlive a test, so they are forgotten before the data is loaded anew. Item
    // mapping, configuration, saved data and the combat record are all up before the reporter is
    // added, since its first frame already sends stage, level and hero, and its later records look
    // up item names.
    void SetUp() override {
        qf::ResetWorld();
        ForgetAllSingletons();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        PrefsDataManager::Instance().Initialize();
        CombatDataManager::Instance().Initialize();  // as at start-up: the record opens before the reporter hears
        // An empty configuration is enough here: the sink ignores whatever entry its Init
        // receives.
        AnalyticsConfig config;
        VeltoAnalytics::Init({sink_}, &config);
        qf::Object& o = qf::Object::Create("AdManager");
        reporter_ = &o.AddComponent<GameReportManager>();
        // The wall clock doesn't move with the frames, so each step of game time is paired with an
        // equal advance. Leaving one out would make durations measured on the wall clock disagree
        // with the frames run.
        clock_->Advance(0.25);
        qf::Engine::Step(0.25);  // starts; the first frame also brings a focus gain
        // Drops only the events of the first frame. The properties stay, because one test checks
        // what the start has sent.
        sink_->events.clear();
    }
    void TearDown() override {
        qf::ResetWorld();
        ForgetAllSingletons();
    }
    // Runs frames of `dt` until `seconds` of game time passed, advancing the wall clock with them.
    void Run(float seconds, float dt = 0.02f) {
        // The target is relative to the current game time, so calls can follow one another. Summed
        // float steps may end a hair below it; the tolerance of 0.0001 keeps that hair from
        // costing one more frame.
        const float until = qf::Time::time() + seconds;
        while (qf::Time::time() < until - 0.0001f) {
            clock_->Advance(dt);
            qf::Engine::Step(dt);
        }
    }
    // Picks the events with this exact id, in the order sent. The id has to be the whole text or
    // be followed by a space, so "play" would not match "play_session duration:59".
    std::vector<std::string> With(const std::string& key) {
        std::vector<std::string> out;
        for (const auto& e : sink_->events)
            if (e.rfind(key + " ", 0) == 0 || e == key) out.push_back(e);
        return out;
    }

    qf::ScopedDataFolder data_{FixtureDataRoot()};
    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    // Must be declared before the scoped wall clock, which is built from it: members are
    // initialised in the order of their declaration. Tests move time through this pointer.
    std::shared_ptr<qf::FakeWallClock> clock_ =
        std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 5, 1, 10, 0, 0));
    qf::ScopedWallClock wall_{clock_};
    std::shared_ptr<Sink> sink_ = std::make_shared<Sink>();
    GameReportManager* reporter_ = nullptr;
};

TEST_F(GameReportTest, StartSendsThePropertiesAndTheActivationFollowsAfterFiveSeconds) {
    // The first five properties are fixed in their order. The hero is searched for in the whole
    // list, so its place may change without failing the test.
    EXPECT_EQ(std::vector<std::string>(sink_->props.begin(), sink_->props.begin() + 5),
              (std::vector<std::string>{"c platform_type=安卓", "c stage=1", "c level=1", "u stage=1", "u level=1"}));
    EXPECT_NE(std::find(sink_->props.begin(), sink_->props.end(), "u hero=None"), sink_->props.end());
    // Stops 4.9 s after the start frame, just short of the delay; the next 0.2 s makes 5.1 s and
    // crosses it.
    Run(4.9f);
    EXPECT_TRUE(With("reyun_activation").empty());
    Run(0.2f);
    EXPECT_EQ(With("reyun_activation").size(), 1u);
    // Asks the same wrapper for the id instead of expecting a literal, since the test can't know
    // it beforehand. It has to arrive both as a common and as a user property.
    const std::string id = AttributionWrapper::Instance().GetDeviceId();
    EXPECT_NE(std::find(sink_->props.begin(), sink_->props.end(), "c reyun_id=" + id), sink_->props.end());
    EXPECT_NE(std::find(sink_->props.begin(), sink_->props.end(), "u reyun_id=" + id), sink_->props.end());
}

TEST_F(GameReportTest, PlaySessions) {
    // Binary-exact steps. The start frame's step counts toward the 60 s of game time, while the session's wall-clock
    // start is read inside that frame: the record comes after 60 s of frames and carries 59.75 s, whole 59.
    Run(59.5f, 0.25f);
    // The start frame's 0.25 s and these 59.5 s make 59.75 s, one frame short of the period.
    EXPECT_TRUE(With("play_session").empty());
    Run(0.25f, 0.25f);
    EXPECT_EQ(With("play_session"), (std::vector<std::string>{"play_session duration:59"}));
    Run(60, 0.25f);
    EXPECT_EQ(With("play_session").back(), "play_session duration:60");  // later periods run frame to frame
    sink_->events.clear();
    Run(10, 0.25f);
    // Ten seconds have passed since the last record, so the first one carries 10. The wall clock
    // is not advanced after that, which is why the second measures 0.
    qf::App::SimulateFocus(false);
    qf::App::SimulateFocus(true);
    qf::Engine::Step(0.02);
    EXPECT_EQ(With("play_session"), (std::vector<std::string>{"play_session duration:10", "play_session duration:0"}));
}

TEST_F(GameReportTest, CoinsFromTheWalletAndFromTheBus) {
    auto& wallet = PlayerAssetsManager::Instance();
    // The same gain is sent down two paths that write the currency differently: index 1 is
    // "Diamond" from the wallet and "2" from the bus. Further down, index 0 becomes "Gold" and
    // "1".
    wallet.ChangeFinancial({1, 30}, "主界面金币广告");
    // The broadcast only announces a gain and leaves the wallet as it is, so the second record
    // also says that 30 are left.
    EventDictionary::event_GetCurrency.Broadcast({1, 30}, MoneyGetMethods::主界面金币广告);
    EXPECT_EQ(sink_->events,
              (std::vector<std::string>{"get_coins item_type:Diamond item_num:30 item_left:30 method:主界面金币广告",
                                        "get_coins item_type:2 item_num:30 item_left:30 method:主界面金币广告"}));

    // A zero delta: no record, but the balances are sent again.
    sink_->events.clear();
    sink_->props.clear();
    // Calls the handler directly, so that a zero delta reaches the reporter without going through
    // the wallet.
    reporter_->InstanceOnAssetEvent({0, 0}, "nothing");
    EXPECT_TRUE(sink_->events.empty());
    EXPECT_EQ(sink_->props, (std::vector<std::string>{"u gem_left=30", "u gold_left=0"}));

    // 2^33 whole on the wallet path; its low 32 bits, signed, on the bus path.
    sink_->events.clear();
    wallet.ChangeFinancial({0, int64_t(1) << 33}, "test");
    // On this path only the low 32 bits count: 2^33 + 5 leaves 5, and the balance of 2^33, exactly
    // twice 2^32, leaves 0. The wallet path above gives both numbers in full.
    EventDictionary::event_GetCurrency.Broadcast({0, (int64_t(1) << 33) + 5}, MoneyGetMethods::主界面金币广告);
    EXPECT_EQ(sink_->events[0], "get_coins item_type:Gold item_num:8589934592 item_left:8589934592 method:test");
    EXPECT_EQ(sink_->events[1], "get_coins item_type:1 item_num:5 item_left:0 method:主界面金币广告");
    // A negative delta changes the event to cost_coins but keeps its sign: item_num is -2, and
    // 8589934592 - 2 = 8589934590 are left.
    wallet.ChangeFinancial({0, -2}, "spent");
    EXPECT_EQ(sink_->events.back(), "cost_coins item_type:Gold item_num:-2 item_left:8589934590 method:spent");
}

TEST_F(GameReportTest, LevelUpsWaitForAQuietWindowAndUnlocksGoAtOnce) {
    auto& prefs = PrefsDataManager::Instance();
    prefs.SetItemLevel("10000", 2);
    EventDictionary::士兵升级了.Broadcast("10000", 升级类型::升级);
    // Less than the five-second window, so the first level-up is still waiting when the second
    // arrives.
    Run(2);
    prefs.SetItemLevel("10000", 3);
    EventDictionary::士兵升级了.Broadcast("10000", 升级类型::升级);
    EventDictionary::有单位解锁了.Broadcast("10001");
    // Only the unlock has gone out by now, although the first level-up was raised before it:
    // unlocks don't pass through the waiting step.
    EXPECT_EQ(sink_->events, (std::vector<std::string>{"quality_levelup method:解锁 levelup:1 levelup_type:DrawItem "
                                                       "levelup_role_name:弓箭手"}));
    // This is 6.98 s after the first level-up but only 4.98 s after the second. Nothing has been
    // sent, so the second one must have restarted the window.
    Run(4.98f);
    EXPECT_EQ(With("quality_levelup").size(), 1u);
    Run(0.06f);
    // The two level-ups end up in a single record carrying the later level, 3. Together with the
    // unlock that makes two events in all.
    EXPECT_EQ(With("quality_levelup").back(),
              "quality_levelup method:升级 levelup:3 levelup_type:士兵 levelup_role_name:步兵");
    EXPECT_EQ(With("quality_levelup").size(), 2u);
    // An id without an item starts no wait, so nothing is left pending to be sent later.
    EventDictionary::士兵升级了.Broadcast("no-such-item", 升级类型::升星);
    EXPECT_FALSE(reporter_->hasPendingLevelUp());
}

TEST_F(GameReportTest, ItemsSpentAndBattleEndsWithoutARecord) {
    EventDictionary::消耗了物品.Broadcast("10000", 3, "升星");
    // An id that no item has is still reported: the raw id takes the place of the type, and 未知名字
    // (unknown name) that of the name.
    EventDictionary::消耗了物品.Broadcast("x-1", 2, "other");
    EXPECT_EQ(sink_->events,
              (std::vector<std::string>{"cost_items item_type:DrawItem item_name:步兵 item_num:3 method:升星",
                                        "cost_items item_type:x-1 item_name:未知名字 item_num:2 method:other"}));
    sink_->events.clear();
    // Cleared so that the empty log below speaks for the exit alone: leaving with no battle on
    // record neither sends an event nor logs a line.
    log_->Clear();
    EventDictionary::退出战斗.Broadcast();
    EXPECT_TRUE(sink_->events.empty());
    EXPECT_TRUE(log_->lines().empty());
}

// Item gains come from applied rewards: fragments and boxes are reported with their row, currencies are left to
// the wallet, and rewards that credit nothing raise no gain at all.
TEST_F(GameReportTest, ItemsGainedThroughAppliedRewards) {
    // One reward and what should come of it: the complete list of get_items records, where empty
    // means none at all, and the number of get_coins records.
    struct Case {
        const char* id;
        int64_t amount;
        int32_t multiply;
        const char* reason;
        std::vector<std::string> expected;
        // Defaults to none, so only the currency row has to name it.
        size_t coins = 0;
    };
    const Case cases[] = {
        {"30000", 4, 1, "开宝箱", {"get_items item_type:Fragment item_name:Infantry碎片 item_num:4 method:开宝箱"}},
        {"30000", 3, 2, "翻倍", {"get_items item_type:Fragment item_name:Infantry碎片 item_num:6 method:翻倍"}},
        {"40000", 1, 1, "通关", {"get_items item_type:MainBoxType item_name:Normal宝箱 item_num:1 method:通关"}},
        {"1", 150, 1, "通关", {}, 1},   // a currency: the wallet reports it as coins
        {"30012", 3, 1, "开宝箱", {}},  // a fragment no unit owns credits nothing
        {"4", 5, 1, "通关", {}},        // not a reward kind
    };
    for (const Case& c : cases) {
        sink_->events.clear();
        // The record carries the amount after multiplication, as in 3 x 2 = 6 for the second row.
        // Events are cleared before each row, so a row sees just its own.
        std::make_shared<GameBonus>(c.id, c.amount)->Apply(c.reason, c.multiply);
        EXPECT_EQ(With("get_items"), c.expected) << c.id << " x" << c.multiply;
        EXPECT_EQ(With("get_coins").size(), c.coins) << c.id;
    }

    // Raised directly: a currency reward and a missing reward send nothing.
    sink_->events.clear();
    // Goes past Apply, so it is the reporter itself that has to sort out the currency and cope
    // with the null reward.
    EventDictionary::领取了物品.Broadcast(std::make_shared<GameBonus>("3", 5), "x");
    EventDictionary::领取了物品.Broadcast(nullptr, "x");
    EXPECT_TRUE(With("get_items").empty());
}

TEST_F(GameReportTest, ASecondReporterRemovesItselfAndLeavesTheFirstSubscribed) {
    qf::Object& other = qf::Object::Create("AdManager2");
    other.AddComponent<GameReportManager>();
    qf::Engine::Step(0.02);
    EXPECT_EQ(other.Get<GameReportManager>(), nullptr);
    // One unlock tells both things: no record would mean that the first reporter had lost its
    // subscription, and two would mean that the second was still listening.
    EventDictionary::有单位解锁了.Broadcast("10001");
    EXPECT_EQ(With("quality_levelup").size(), 1u);
}

// Every record type's exact argument array.
TEST_F(GameReportTest, RecordFields) {
    // Filled by hand, without any battle, so the comparison covers the formatting alone. The whole
    // array is compared, which makes a renamed, moved or dropped field fail.
    GameReportEvents::EndPlay end;
    end.result = "成功";
    end.line_times = 4;
    end.soldier_total_num = 12;
    end.duration = 125;
    end.ectype_map = "2";
    end.ectype_id = 7;
    // Two of the four soldier slots are filled; the others must still be written, with an empty
    // name and zeros. A missing hero gives three empty values instead of zeros. Counts are matched
    // to the slots by id, so 10000 puts 7 in slot 1 and 10001 puts 5 in slot 2.
    end.SetSoldiers(
           {ConfigData::Instance().soldierDatas.Find("10000"), ConfigData::Instance().soldierDatas.Find("10001")})
        .SetHero(std::nullopt)
        .SetSoldiersCount({{"10001", 5}, {"10000", 7}});
    EXPECT_EQ(end.GetArgs(), (std::vector<std::string>{"result:成功",
                                                       "line_times:4",
                                                       "soldier_total_num:12",
                                                       "duration:125",
                                                       "ectype_map:2",
                                                       "ectype_id:7",
                                                       "soldier_1_name:步兵",
                                                       "soldier_1_star:1",
                                                       "soldier_1_lev:1",
                                                       "soldier_2_name:弓箭手",
                                                       "soldier_2_star:1",
                                                       "soldier_2_lev:1",
                                                       "soldier_3_name:",
                                                       "soldier_3_star:0",
                                                       "soldier_3_lev:0",
                                                       "soldier_4_name:",
                                                       "soldier_4_star:0",
                                                       "soldier_4_lev:0",
                                                       "hero:",
                                                       "hero_star:",
                                                       "hero_lev:",
                                                       "soldier_1_count:7",
                                                       "soldier_2_count:5",
                                                       "soldier_3_count:0",
                                                       "soldier_4_count:0"}));
    GameReportEvents::GetItems items;
    items.item_type = "Fragment";
    items.item_name = "x";
    items.item_num = 3;
    items.method = "m";
    EXPECT_EQ(items.GetArgs(),
              (std::vector<std::string>{"item_type:Fragment", "item_name:x", "item_num:3", "method:m"}));
}

}  // namespace

namespace {

// The battle records, built from the combat record the battle fills: one start per battle, one end per battle (at
// the winner, or "取消" when the scene is left without one), the exit after a winner ignored.
TEST_F(GameReportTest, BattleRecordsFromTheCombatRecord) {
    // The formation has to be set before the scene starts, because the start record already names
    // its soldiers.
    SoldierDataManager::Instance().SetFormationSoldiers({DrawItem::Infantry, DrawItem::Archer});
    EventManager::Instance().DispatchEvent(EventDictionary::event_GameSceneStart, EventArgs{BoxedValue(1)});
    const std::vector<std::string> start = With("start_play");
    ASSERT_EQ(start.size(), 1u);
    // Searching backwards from position 0 can match only at the very beginning, so this is a
    // starts-with test. What follows the second soldier's name is left open.
    EXPECT_EQ(start[0].rfind("start_play ectype_map:1 ectype_id:1 soldier_1_name:步兵 soldier_1_star:1 "
                             "soldier_1_lev:1 soldier_2_name:弓箭手",
                             0),
              0u)
        << start[0];

    auto record = CombatDataManager::Instance().GetLastCombatData();
    // The lines below write through this pointer, so the test has to end here if the start opened
    // no record.
    ASSERT_TRUE(record);
    // Written after the start record has gone out. These numbers turn up in the end record as
    // line_times:4, soldier_total_num:12 and the counts 7 and 5.
    record->playerRecord.drawCount = 4;
    record->playerRecord.unitCount = 12;
    record->playerRecord.soldiersCount = {{"10000", 7}, {"10001", 5}};
    // Moves only the wall clock and runs no frame, so the duration of 125 can't come from game
    // time; the fraction of 125.4 is cut off.
    clock_->Advance(125.4);
    EventDictionary::event_BattleOver.Broadcast(CharacterGroupDict::Player);
    EventDictionary::退出战斗.Broadcast();
    std::vector<std::string> end = With("end_play");
    ASSERT_EQ(end.size(), 1u) << "the exit after a winner sends nothing more";
    EXPECT_EQ(end[0].rfind("end_play result:成功 line_times:4 soldier_total_num:12 duration:125 ectype_map:1 "
                           "ectype_id:1 soldier_1_name:步兵",
                           0),
              0u)
        << end[0];
    EXPECT_NE(end[0].find("soldier_1_count:7 soldier_2_count:5 soldier_3_count:0"), std::string::npos) << end[0];

    // A lost battle, then one left before a winner: each reported once.
    sink_->events.clear();
    EventManager::Instance().DispatchEvent(EventDictionary::event_GameSceneStart, EventArgs{BoxedValue(1)});
    EventDictionary::event_BattleOver.Broadcast(CharacterGroupDict::Enemy);
    EventManager::Instance().DispatchEvent(EventDictionary::event_GameSceneStart, EventArgs{BoxedValue(1)});
    // This battle has no winner, so the first exit closes it as 取消 (cancelled). The second exit
    // finds nothing open: two battles give two ends, not three.
    EventDictionary::退出战斗.Broadcast();
    EventDictionary::退出战斗.Broadcast();
    end = With("end_play");
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(end[0].rfind("end_play result:失败", 0), 0u) << end[0];
    EXPECT_EQ(end[1].rfind("end_play result:取消", 0), 0u) << end[1];
    EXPECT_EQ(With("start_play").size(), 2u);
    // The log was not cleared in this test, so this covers the set-up as well as all three
    // battles.
    EXPECT_EQ(log_->CountLevel(qf::LogLevel::Error), 0u);
}

}  // namespace
