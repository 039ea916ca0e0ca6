// The tutorial script on the shipped tables: the step table, the chapters' opening conditions, the actions, the
// completion flag and the objects hidden until the tutorial is done.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/event_dictionary.h"
#include "core/player/hero_data_manager.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/content/data_folder.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/testing.h"
#include "support/fresh_process.h"
#include "tutorial/guide/guide_steps.h"
#include "tutorial/script/user_guide_manager.h"

namespace {

using qf::Object;

// The tests read the game's real tables, so prices, fragment counts and unlock levels asserted
// below have to change together with the data.
std::string ShippedData() { return std::string(QF_SOURCE_DIR) + "/data"; }

class UserGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGameProcess();
        // The data folder has to be in place before ConfigData is initialized from it, and both
        // managers start last, when tables and preferences are ready.
        data_ = std::make_unique<qf::ScopedDataFolder>(ShippedData());
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        PrefsDataManager::Instance().Initialize();
        Start();
    }
    void TearDown() override {
        // The process state is cleared while the data folder still stands; the folder override
        // goes only afterwards.
        FreshGameProcess();
        data_.reset();
    }
    // The "Guide" object of the main scene: both managers, started.
    void Start() {
        Object& o = Object::Create("Guide");
        engine_ = &o.AddComponent<GuideManager>();
        tutorial_ = &o.AddComponent<UserGuideManager>();
        // One frame lets both components start, after which the step table is filled and the
        // engine is running.
        qf::RunFrames(1);
    }
    // A killed process and a new run on the same save.
    void Restart() {
        // Neither store_ nor data_ is renewed here, so the save survives while whatever the
        // managers kept in memory is gone. Step references and manager pointers taken before this
        // call are stale; Start refills engine_ and tutorial_.
        FreshGameProcess();
        ItemMapper::Init(std::make_shared<GameItemMapper>());
        ConfigData::Instance().Initialize();
        PrefsDataManager::Instance().Initialize();
        Start();
    }
    // A setter, unlike the function of the same name in GuideTest, which reads. Passing 0 takes a
    // step's completion back.
    static void Stored(int id, int v = 1) { qf::Store::current().SetInt("GuideStep_" + std::to_string(id), v); }
    GuideStep& Step(int id) {
        GuideStep* s = engine_->FindGuide(id);
        // Throws because gtest's ASSERT macros work only in functions that return void; the
        // exception still fails the test, with the id in its message.
        if (!s) throw std::runtime_error("no step " + std::to_string(id));
        return *s;
    }
    // Asking is not free of effects: for some chapters the condition also remembers the soldier it
    // found, which updateItem and unlockItem return afterwards.
    bool Due(int id) { return engine_->NeedShow(id); }
    static std::string Id(DrawItem d) { return ItemMapper::GetItemId(d); }
    static void Gold(int64_t amount) {
        auto& wallet = PlayerAssetsManager::Instance();
        // The wallet takes changes, not totals, so the difference is booked: going from 220 to 40
        // books -180.
        wallet.ChangeFinancial(Currency(0, amount - wallet.GetFinancial(CurrencyId::Gold)), "test");
    }
    static void Level(int level) { PrefsDataManager::Instance().SetLevel(level); }

    qf::ScopedMemoryStore store_;
    qf::ScopedLogCapture log_;
    std::unique_ptr<qf::ScopedDataFolder> data_;
    GuideManager* engine_ = nullptr;
    UserGuideManager* tutorial_ = nullptr;
};

// ---- the table ----

TEST_F(UserGuideTest, TheTableHoldsTheFiftyFourStepsInOrderWithTheirKindsPresentersAndTexts) {
    struct Row {
        int id;
        char kind;  // D dialog, F focus
        const char* presenter;
        const char* text;  // focus steps
        int after;         // 0: an opening condition of its own
    };
    // The order of the rows is part of the check, which is why 102 stands after 104, the step it
    // waits for. The last column names the step that has to be stored first; 0 marks conditions
    // that other tests cover.
    const std::vector<Row> rows = {
        {10101, 'D', "Main", "", 0},
        {101, 'F', "Main", "出发！", 10101},
        {103, 'F', "", "", 101},
        {104, 'F', "", "", 101},
        {102, 'F', "LevelRoot", "", 104},
        {30001, 'D', "Main", "", 0},
        {300, 'F', "Main", "地图中会出现【障碍物】\n我们去看一下吧", 30001},
        {310, 'F', "", "", 300},
        {320, 'F', "LevelRoot", "", 310},
        {40001, 'D', "Main", "", 0},
        {400, 'F', "Main", "有士兵可以升级\n快去看看吧", 40001},
        {4001, 'F', "Main", "点击步兵", 400},
        {4002, 'F', "Main", "查看属性", 4001},
        {4003, 'F', "Main", "进行升级", 4002},
        {4004, 'F', "Main", "太棒了，快去战斗试试吧", 4003},
        {4005, 'F', "Main", "点击对战", 4004},
        {4006, 'F', "Main", "开始战斗", 4005},
        {50001, 'D', "Main", "", 0},
        {5000, 'F', "Popup", "", 50001},
        {500, 'F', "Main", "获得了新碎片，快去解锁弓箭兵吧", 5000},
        {5001, 'F', "Main", "点击弓箭兵", 500},
        {5002, 'F', "Main", "点击解锁，可获得弓箭兵", 5001},
        {5003, 'F', "Main", "已解锁弓箭兵，快让他上阵吧", 5002},
        {5004, 'F', "Main", "点击弓箭兵", 5003},
        {5005, 'F', "Main", "点击上阵", 5004},
        {5006, 'F', "Main", "弓箭兵已就位，快去战斗吧", 5005},
        {5007, 'F', "Main", "快试试弓箭兵吧", 5006},
        {60001, 'D', "Main", "", 0},
        {6000, 'F', "Popup", "", 60001},
        {600, 'F', "Main", "获得了新碎片，快去招募英雄-Brannoc", 6000},
        {6001, 'F', "Main", "招募Brannoc", 600},
        {6002, 'F', "Main", "上阵出战，带领全军", 6001},
        {6003, 'F', "Main", "Brannoc已上阵，请前往战场", 6002},
        {6004, 'F', "Main", "Brannoc已待命，出发", 6003},
        {6005, 'F', "CombatUI", "将英雄拖入", 6004},
        {6006, 'F', "CombatUI", "点击释放技能", 0},
        {7500, 'F', "Main", "商店已开启，快去看看吧", 0},
        {7501, 'F', "Main", "免费抽士兵高级宝箱", 7500},
    };
    std::vector<int> expectedIds;
    for (const Row& r : rows) expectedIds.push_back(r.id);
    // The 16 new-unit steps follow the 38 rows with ids 200 to 215, which makes 54.
    for (int v = 0; v < 16; ++v) expectedIds.push_back(200 + v);
    ASSERT_EQ(tutorial_->stepIds(), expectedIds);

    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        GuideStep& s = Step(r.id);
        EXPECT_EQ(s.presenterId, r.presenter);
        if (r.kind == 'D') {
            EXPECT_NE(dynamic_cast<DialogStep*>(&s), nullptr);
            // Dialogs have no text or focus flags to compare, and their rows hold 0 in the last
            // column, so skipping the rest loses no check.
            continue;
        }
        auto* f = dynamic_cast<FocusAndTextStep*>(&s);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->text(), r.text);
        EXPECT_TRUE(f->onlyClickFocus);
        EXPECT_FALSE(f->onlyDim);
        const bool offset = r.id == 5001 || r.id == 5004;
        EXPECT_EQ(f->offset, offset ? qf::Vector2(0, 350) : qf::Vector2(0, 0));
        // Storing the predecessor alone must make the step due. It is taken back afterwards, so by
        // the time 4001 is checked, 40001 is not stored and only 400 is: the direct predecessor
        // counts, not the whole chain.
        if (r.after) {
            EXPECT_FALSE(Due(r.id));
            Stored(r.after);
            EXPECT_TRUE(Due(r.id));
            Stored(r.after, 0);
        }
    }
    for (int v = 0; v < 16; ++v) {
        auto* f = dynamic_cast<FocusAndTextStep*>(&Step(200 + v));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->text(), "新兵种解锁啦");
        EXPECT_EQ(f->presenterId, "CombatUI");
    }
}

TEST_F(UserGuideTest, TheFiveDialogsHaveTheirLinesAndSpeakers) {
    struct Dialog {
        int id;
        std::vector<std::pair<int, std::string>> lines;
    };
    // Each pair is the speaker's position and the exact line; a change of punctuation in the
    // script is enough to fail the test.
    const std::vector<Dialog> dialogs = {
        {10101,
         {{1, "自从四大王国撕破合约，前线就战乱不断！"},
          {1, "北方的蛮族掠夺者不断骚扰，这会儿已经兵临城下了！"},
          {2, "报告首领，需要紧急招募士兵小队，前往镇压，不可拖延。"},
          {2, "敌方大本营已驻扎在我方领土附近了......我方大本营危在旦夕！"},
          {1, "不用担心，看我指挥，排兵布阵！"}}},
        {30001,
         {{2, "恭喜首领，我们击退了第一波敌人。"},
          {2, "但是敌人准备反攻了，还在战场中间布置了障碍物陷阱。"},
          {1, "不要怕，画出合适的线条阵型，就可以穿过去！"}}},
        {40001,
         {{2, "首领，连胜两场，可喜可贺。"}, {2, "接下来需要提高士兵的战斗力了，这样才能战无不胜！"}, {1, "说得在理！"}}},
        {50001, {{2, "首领，首领，传说中的神界军队-弓箭手，要加入我们了！"}, {1, "太好了~随我速去看看！"}}},
        {60001, {{2, "首领，首领，来了一名神将拜访，主动请缨，一起保家卫国！"}, {1, "如虎添翼，还不快请！"}}},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.id);
        auto* step = dynamic_cast<DialogStep*>(&Step(d.id));
        ASSERT_NE(step, nullptr);
        // Stops the test on a different number of lines, as the loop below would otherwise index
        // past the end of the shorter list.
        ASSERT_EQ(step->scripts().size(), d.lines.size());
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const ScriptData& line = step->scripts()[i];
            EXPECT_EQ(line.position, d.lines[i].first);
            EXPECT_EQ(line.dialog, d.lines[i].second);
            // The script fills in just the line and its position; the remaining fields have to
            // keep their empty or zero defaults.
            EXPECT_TRUE(line.id.empty() && line.iconName.empty() && line.characterName.empty());
            EXPECT_EQ(line.offsetX, 0);
            EXPECT_EQ(line.offsetY, 0);
        }
    }
}

TEST_F(UserGuideTest, TheIdsAndTheSecondInstance) {
    const int ids[] = {GuideId::对白1, GuideId::首次启动点击战斗, GuideId::首次战斗墨水提示,
                       GuideId::首次战斗摧毁老家提示, GuideId::首次战斗画线, GuideId::对白2, GuideId::再次提示战斗,
                       GuideId::提示障碍物, GuideId::提示画线阵型, GuideId::对白3, GuideId::引导士兵升级_士兵入口,
                       GuideId::引导士兵升级_点击卡牌, GuideId::引导士兵升级_点击信息,
                       GuideId::引导士兵升级_点击金币升级, GuideId::引导士兵升级_关闭详情,
                       GuideId::引导士兵升级_返回大厅, GuideId::引导士兵升级_点击战斗, GuideId::对白4,
                       GuideId::引导弓箭手解锁_碎片弹窗点击继续, GuideId::引导弓箭手解锁_士兵入口,
                       GuideId::引导弓箭手解锁_点击卡牌, GuideId::引导弓箭手解锁_点击解锁,
                       GuideId::引导弓箭手解锁_关闭详情, GuideId::引导弓箭手解锁_再次点击卡牌,
                       GuideId::引导弓箭手解锁_上阵, GuideId::引导弓箭手解锁_返回大厅,
                       GuideId::引导弓箭手解锁_点击战斗, GuideId::对白5, GuideId::英雄提示_碎片弹窗点击继续,
                       GuideId::英雄提示_英雄入口, GuideId::英雄提示_点击招募, GuideId::英雄提示_点击出战,
                       GuideId::英雄提示_返回大厅, GuideId::英雄提示_战斗, GuideId::英雄提示_将武将拖入战场,
                       GuideId::英雄提示_技能提示, GuideId::商店解锁_点击商店入口,
                       GuideId::商店解锁_点击高级士兵宝箱, GuideId::首次在战斗中展示新解锁的兵种};
    ASSERT_EQ(std::size(ids), 39u);
    // Every constant but the new-unit base is one of the table's first 38 steps, in table order.
    std::vector<int> first(tutorial_->stepIds().begin(), tutorial_->stepIds().begin() + 38);
    // The end is moved back by one to leave out the new-unit base, which is not among the first 38
    // steps and is compared with 200 on its own.
    EXPECT_EQ(std::vector<int>(std::begin(ids), std::end(ids) - 1), first);
    EXPECT_EQ(ids[38], 200);

    EXPECT_TRUE(engine_->Running);
    Object& copy = Object::Create("Guide");
    // Held through a Ref because the component is expected to remove itself within the next frame,
    // and a plain reference could not be asked whether it is still alive.
    qf::Ref<UserGuideManager> second(&copy.AddComponent<UserGuideManager>());
    qf::RunFrames(1);
    EXPECT_FALSE(second.alive());
    EXPECT_EQ(UserGuideManager::Instance(), tutorial_);
}

// ---- opening conditions ----

TEST_F(UserGuideTest, OpeningConditionsOnTheShippedTables) {
    // Chapter 2 holds only at level exactly 2.
    for (int level : {1, 2, 3}) {
        Level(level);
        EXPECT_EQ(Due(30001), level == 2) << level;
    }
    // Chapter 3: from level 3, the first unlocked soldier whose next level the gold pays for.
    Level(2);
    // At level 2 the gold would do but the level does not; at level 3 with the same 220 both hold.
    // With 40 the level is right and the gold falls short, so each half of the condition fails
    // once on its own.
    Gold(220);
    EXPECT_FALSE(Due(40001));
    Level(3);
    EXPECT_TRUE(Due(40001));
    // Must come after the Due call above, since it is the check of the condition that stores the
    // soldier.
    EXPECT_EQ(tutorial_->updateItem(), DrawItem::Infantry);
    Gold(40);
    EXPECT_FALSE(Due(40001));
    EXPECT_EQ(tutorial_->updateItem(), DrawItem::Infantry);  // the last remembered soldier stays
}

TEST_F(UserGuideTest, TheUpgradeChapterSkipsASoldierAtItsTopLevel) {
    auto& soldiers = SoldierDataManager::Instance();
    // Archer has to be unlocked as the second candidate, otherwise no soldier would be left once
    // Infantry is at its top level.
    soldiers.ObtainChip(Id(DrawItem::Archer), 9999);
    ASSERT_TRUE(soldiers.UnlockSoldierOfChip(DrawItem::Archer));
    int top = 1;
    // Raises the level one by one, starting with 2, because the top level comes from the tables.
    // The bound of 1000 ends the loop if no level is ever reported as the top one.
    while (!soldiers.IsTopLevel(Id(DrawItem::Infantry)) && top < 1000)
        PrefsDataManager::Instance().SetItemLevel(Id(DrawItem::Infantry), ++top);
    Level(3);
    // Far more than needed, so that price cannot be the reason why Infantry is passed over.
    Gold(1000000);
    EXPECT_TRUE(Due(40001));
    EXPECT_EQ(tutorial_->updateItem(), DrawItem::Archer);
}

TEST_F(UserGuideTest, FragmentChaptersRememberTheFirstLockedUnitWithEnoughFragments) {
    auto& soldiers = SoldierDataManager::Instance();
    EXPECT_FALSE(Due(50001));
    int32_t count = 0, need = 0;
    soldiers.GetSoldierChipCountNeedRatio(DrawItem::Archer, count, need);
    // The steps of 19 and 1 below are built on this number; if the table changes, the test stops
    // here instead of failing at a less clear place.
    ASSERT_EQ(need, 20);
    soldiers.ObtainChip(Id(DrawItem::Archer), 19);
    EXPECT_FALSE(Due(50001));
    // The twentieth fragment is the border: 19 of 20 are not enough, 20 of 20 are.
    soldiers.ObtainChip(Id(DrawItem::Archer), 1);
    EXPECT_TRUE(Due(50001));
    EXPECT_EQ(tutorial_->unlockItem(), DrawItem::Archer);

    // Still closed although Archer has its fragments: the hero chapter looks at the hero's own
    // count, with the same border of 20.
    EXPECT_FALSE(Due(60001));
    HeroDataManager::Instance().ObtainHeroChip(HeroItem::Brannoc, 19);
    EXPECT_FALSE(Due(60001));
    HeroDataManager::Instance().ObtainHeroChip(HeroItem::Brannoc, 1);
    EXPECT_TRUE(Due(60001));
}

TEST_F(UserGuideTest, TheStoreOpensAboveSettingTwentyTwoAndNewUnitsWhenUnlocked) {
    const int unlock = ConfigData::Instance().GetCommonConfig(ComprehensiveConfigData::Id::商店系统解锁关卡).value;
    ASSERT_EQ(unlock, 6);
    for (int level : {6, 7, 100000}) {
        Level(level);
        // The setting itself does not open the store: at level 6 the step is not due, at 7 it is,
        // and there is no upper limit up to 100000.
        EXPECT_EQ(Due(7500), level > 6) << level;
    }
    auto& soldiers = SoldierDataManager::Instance();
    for (int v = 0; v < 16; ++v) {
        // The loop number serves both as soldier and as offset from step 200, so reordering
        // DrawItem would attach the steps to other soldiers.
        auto item = static_cast<DrawItem>(v);
        EXPECT_EQ(Due(200 + v), soldiers.IsSoldierUnlocked(item)) << v;
    }
    // The skill step waits for the drag-in step and the hero's first target.
    Stored(6005);
    // The stored drag-in step is not enough by itself. The report that the hero met a target
    // completes the condition, and it is given directly here, without a battle.
    EXPECT_FALSE(Due(6006));
    tutorial_->OnHeroMeetTarget();
    EXPECT_TRUE(Due(6006));
}

// ---- actions ----

TEST_F(UserGuideTest, HandOversWriteThePayloadAlsoAfterARestart) {
    SoldierDataManager::Instance().ObtainChip(Id(DrawItem::Archer), 20);
    Level(3);
    Gold(220);
    // These two checks are also preparation: they make the tutorial remember Infantry and Archer
    // for the first pass of the loop.
    ASSERT_TRUE(Due(40001));
    ASSERT_TRUE(Due(50001));
    for (int restart : {0, 1}) {
        SCOPED_TRACE(restart);
        if (restart) Restart();
        // Proves that the second pass really starts without a remembered soldier, so the actions
        // have to find it again from the saved level, gold and fragments.
        EXPECT_EQ(tutorial_->updateItem().has_value(), restart == 0);
        // Emptied for each pass, so that an entry from before cannot stand in for one the action
        // failed to write.
        engine_->guidePayload.clear();
        struct Case {
            int step;
            DrawItem soldier;
            int payload;
        } cases[] = {{400, DrawItem::Infantry, 4001}, {500, DrawItem::Archer, 5001}, {5003, DrawItem::Archer, 5004}};
        for (const Case& c : cases) {
            auto* f = dynamic_cast<FocusAndTextStep*>(&Step(c.step));
            ASSERT_NE(f, nullptr);
            // Run without a trigger, so these actions must not touch their argument. Each writes
            // the id of the next step under its soldier: 400 leaves 4001 for Infantry, while 500
            // leaves 5001 for Archer, which 5003 then replaces with 5004. That is why the value is
            // compared right after each run.
            f->RunAfterShow(nullptr);
            EXPECT_EQ(engine_->guidePayload[static_cast<int>(c.soldier)], c.payload) << c.step;
        }
    }
}

TEST_F(UserGuideTest, ResetsGiveFragmentsBackAndLockTheHero) {
    auto& soldiers = SoldierDataManager::Instance();
    auto& heroes = HeroDataManager::Instance();
    // Taken before the reset, so that the same soldier is compared before and after. The fresh
    // save has to hold at least one locked soldier, or front() would have nothing to return.
    const DrawItem firstLocked = soldiers.GetLockSoldiers().front();
    int32_t before = 0, need = 0;
    soldiers.GetSoldierChipCountNeedRatio(firstLocked, before, need);
    heroes.ObtainHeroChip(HeroItem::Brannoc, 20);
    ASSERT_TRUE(heroes.UnlockHeroOfChip(HeroItem::Brannoc));
    // Putting the hero into the formation matters: the reset has to clear that place as well as
    // lock the hero, or a locked hero would remain lined up.
    heroes.SetFormationHero(HeroItem::Brannoc);
    engine_->ResetAllGuide();
    int32_t after = 0;
    soldiers.GetSoldierChipCountNeedRatio(firstLocked, after, need);
    EXPECT_EQ(after, before + 100);
    EXPECT_FALSE(heroes.IsHeroUnlocked(HeroItem::Brannoc));
    EXPECT_EQ(heroes.GetFormationHero(), HeroItem::None);

    // With every soldier unlocked nothing is granted.
    soldiers.UnlockAllSoldiers();
    // Read again, so that the comparison starts from the count after the unlocking and not from
    // the earlier one that already includes the 100.
    soldiers.GetSoldierChipCountNeedRatio(firstLocked, before, need);
    engine_->ResetAllGuide();
    soldiers.GetSoldierChipCountNeedRatio(firstLocked, after, need);
    EXPECT_EQ(after, before);
}

// ---- completion flag ----

TEST_F(UserGuideTest, ABattleAboveLevelThreeOrAfterTheArcherChapterCompletesTheTutorial) {
    // At level 3 neither a victory nor a defeat completes the tutorial, while at level 4 even a
    // defeat does. The last row repeats level 3 with the final archer step stored, which is then
    // enough.
    struct Case {
        int level;
        CharacterGroupDict winner;
        bool archerShown;
        bool complete;
    } cases[] = {
        {2, CharacterGroupDict::Player, false, false}, {3, CharacterGroupDict::Player, false, false},
        {3, CharacterGroupDict::Enemy, false, false},  {4, CharacterGroupDict::Enemy, false, true},
        {3, CharacterGroupDict::Player, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The flag is stored, so each case has to remove it; otherwise the completion at level 4
        // would carry over and the last row would prove nothing.
        qf::Store::current().DeleteKey("hasCompleteTutorial");
        Stored(5007, c.archerShown ? 1 : 0);
        Level(c.level);
        // The handlers run within the call, so the flag can be read on the next line without a
        // frame in between.
        EventDictionary::event_BattleOver.Broadcast(c.winner);
        EXPECT_EQ(tutorial_->hasCompleteTutorial.Get(), c.complete);
    }
    // Resetting the guides puts the steps back but leaves the completion flag as the last case set
    // it.
    engine_->ResetAllGuide();
    EXPECT_TRUE(tutorial_->hasCompleteTutorial.Get());
}

TEST_F(UserGuideTest, InactiveOnTutorialHidesItsObjectUntilTheTutorialIsDoneAndTheSceneComesAgain) {
    Object& hidden = Object::Create("Hidden");
    hidden.AddComponent<InactiveOnTutorial>();
    qf::RunFrames(1);
    // The component decides when it starts. Setting the flag later does not wake this object,
    // whereas one created after the change stays visible.
    EXPECT_FALSE(hidden.activeOwn());
    tutorial_->hasCompleteTutorial.Set(true);
    qf::RunFrames(2);
    EXPECT_FALSE(hidden.activeOwn());
    Object& shown = Object::Create("Shown");
    shown.AddComponent<InactiveOnTutorial>();
    qf::RunFrames(2);
    EXPECT_TRUE(shown.activeOwn());
}

TEST_F(UserGuideTest, TheStoreDrawStepWaivesAdsOnlyWhileItIsOnScreen) {
    Object& ads = Object::Create("Ads");
    auto& manager = ads.AddComponent<AdManager>();
    (void)manager;
    ASSERT_NE(AdManager::GetInstance(), nullptr);
    auto* f = dynamic_cast<FocusAndTextStep*>(&Step(7501));
    ASSERT_NE(f, nullptr);
    AdManager& ads_ = *AdManager::GetInstance();
    // The reference value: with no interceptor registered, the request fails.
    EXPECT_EQ(ads_.ShowReward("7"), AdManager::ShowAdResult::Failed);
    // The double call stands for a step that is prepared twice. Were it registered twice, the
    // single RunAfterShow below would leave one entry behind and rewards would go on skipping
    // their ads.
    f->RunBeforeShow(nullptr);
    f->RunBeforeShow(nullptr);  // the same object is registered once
    EXPECT_EQ(ads_.Interceptors().size(), 1u);
    EXPECT_EQ(ads_.ShowReward("7"), AdManager::ShowAdResult::Skipped);
    f->RunAfterShow(nullptr);
    EXPECT_TRUE(ads_.Interceptors().empty());
    // The same request fails again, so the waiver ended with the step and did not stick to the
    // manager.
    EXPECT_EQ(ads_.ShowReward("7"), AdManager::ShowAdResult::Failed);
}

}  // namespace
