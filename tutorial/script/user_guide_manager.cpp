/*
 * Builds the tutorial's table of steps and decides when each may show. On start the single live
 * UserGuideManager attaches to the GuideManager and the battle-over event, then Initialize adds
 * every step with a condition, mostly that the preceding step has been shown. Chapter openers
 * instead test game state such as level, gold or fragments, and two of those tests also remember
 * the soldier they found. After-show actions pass that soldier on through the engine's
 * guidePayload. Two small scene components at the end depend on the completion flag and the sprite
 * atlases.
 */
#include "tutorial/script/user_guide_manager.h"

#include <utility>

#include "ads/ad_manager.h"
#include "ads/kit/velto_mob.h"
#include "core/config/config_data.h"
#include "core/config/hero_item.h"
#include "core/config/item_mapper.h"
#include "core/config/lookup_managers.h"
#include "core/framework/event_dictionary.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/hero_data_manager.h"
#include "core/player/player_assets_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/enum_info.h"
#include "engine/content/kv_store.h"
#include "engine/object/object.h"
#include "tutorial/guide/guide_steps.h"

using qf::Ref;

namespace {

// Holds a Ref and not a raw pointer, so tryGet can be tested after the component is gone. The
// function-local static is created on first use.
Ref<UserGuideManager>& LiveInstance() {
    static Ref<UserGuideManager> instance;
    return instance;
}

// Fills only the speaker side and the words; the offsets stay 0 and the portrait fields stay
// empty.
ScriptData Line(int position, std::string dialog) {
    ScriptData d;
    d.position = position;
    d.dialog = std::move(dialog);
    return d;
}

}  // namespace

// An instance waiting for destruction counts as absent, which lets a new one take its place in
// OnCreate without being treated as a duplicate.
UserGuideManager* UserGuideManager::Instance() {
    UserGuideManager* m = LiveInstance().tryGet();
    return m && !m->pendingDestroy() ? m : nullptr;
}

// Any number outside 1 to 5 gives an empty list, and a DialogStep with no lines goes straight to
// its after-action without waiting.
std::vector<ScriptData> UserGuideManager::Dialog(int n) {
    switch (n) {
        case 1:
            return {Line(1, "自从四大王国撕破合约，前线就战乱不断！"), Line(1, "北方的蛮族掠夺者不断骚扰，这会儿已经兵临城下了！"),
                    Line(2, "报告首领，需要紧急招募士兵小队，前往镇压，不可拖延。"),
                    Line(2, "敌方大本营已驻扎在我方领土附近了......我方大本营危在旦夕！"),
                    Line(1, "不用担心，看我指挥，排兵布阵！")};
        case 2:
            return {Line(2, "恭喜首领，我们击退了第一波敌人。"), Line(2, "但是敌人准备反攻了，还在战场中间布置了障碍物陷阱。"),
                    Line(1, "不要怕，画出合适的线条阵型，就可以穿过去！")};
        case 3:
            return {Line(2, "首领，连胜两场，可喜可贺。"), Line(2, "接下来需要提高士兵的战斗力了，这样才能战无不胜！"),
                    Line(1, "说得在理！")};
        case 4:
            return {Line(2, "首领，首领，传说中的神界军队-弓箭手，要加入我们了！"), Line(1, "太好了~随我速去看看！")};
        case 5:
            return {Line(2, "首领，首领，来了一名神将拜访，主动请缨，一起保家卫国！"), Line(1, "如虎添翼，还不快请！")};
        default:
            return {};
    }
}

void UserGuideManager::OnCreate() {
    if (Instance() && Instance() != this) {
        // The older instance stays. This flag makes OnStart and OnDestroyed of the duplicate
        // return at once, so it neither subscribes nor touches the live instance's registration.
        removed_ = true;
        qf::Destroy(*this);
        return;
    }
    LiveInstance() = Ref<UserGuideManager>(this);
}

void UserGuideManager::OnStart() {
    if (removed_) return;
    manager_ = Ref<GuideManager>(GuideManager::Instance());
    if (GuideManager* m = manager_.tryGet()) {
        m->Running = true;
        guideEventListener_ = m->GuideEvent.Add([this](GuideStep& step) { OnGuideEvent(step); });
    }
    EventManager::Instance().AddListener(EventDictionary::event_BattleOver,
                                         EventManager::OnEventHandler(this, &UserGuideManager::Handler));
    // Tells OnDestroyed that there is a subscription to remove; a component destroyed before its
    // start has none.
    listening_ = true;
    Initialize();
}

void UserGuideManager::OnDestroyed() {
    if (removed_) return;
    // The handler is built again from the same object and method that OnStart used, so the two
    // calls must be changed together.
    if (listening_)
        EventManager::Instance().RemoveListener(EventDictionary::event_BattleOver,
                                                EventManager::OnEventHandler(this, &UserGuideManager::Handler));
    listening_ = false;
    if (GuideManager* m = manager_.tryGet(); m && guideEventListener_) m->GuideEvent.Remove(guideEventListener_);
    guideEventListener_ = 0;
    // Clears the slot only while it still points here, because a successor may have claimed it
    // while this object was pending destruction.
    if (LiveInstance().tryGet() == this) LiveInstance() = {};
}

void UserGuideManager::Handler(const EventDesc<>&, const EventArgs&) {
    // Read before the level-up of a won battle: the subscription comes first in the run.
    const bool pastTutorial = LevelDataManager::Instance().GetLevelData().level > 3;
    GuideManager* m = GuideManager::Instance();
    // Either route completes the tutorial: a battle that ends at level 4 or above, or the last
    // archer step having been shown. At level 3 the first test is still false. The flag is only
    // ever raised here, so a later battle cannot undo it.
    if (pastTutorial || (m && m->HasShown(GuideId::引导弓箭手解锁_点击战斗))) hasCompleteTutorial.Set(true);
}

void UserGuideManager::OnGuideEvent(GuideStep& obj) {
    if (obj.guidId == GuideId::首次战斗摧毁老家提示) VeltoMob::OnUserGuideComplete();
}

// ---- conditions ----

bool UserGuideManager::UpgradeCondition() {
    // Below level 3 the search is skipped, so no soldier gets remembered too early.
    if (PrefsDataManager::Instance().Level.Get() < 3) return false;
    const int64_t gold = PlayerAssetsManager::Instance().GetFinancial(CurrencyId::Gold);
    auto& soldiers = SoldierDataManager::Instance();
    for (DrawItem item : soldiers.GetUnlockSoldiers()) {
        const std::string itemId = ItemMapper::GetItemId(item);
        // A soldier at its top level cannot level up, whatever its price reads.
        if (soldiers.IsTopLevel(itemId)) continue;
        // A price equal to the gold held is affordable: 100 gold covers a cost of 100. Comparing
        // in 64 bits keeps the gold total from being narrowed.
        if (static_cast<int64_t>(soldiers.GetCostLevelUp(itemId)) > gold) continue;
        // The check has a side effect. The first match is kept in memory and in the store, because
        // the after-show action that needs it runs later and perhaps in another session.
        updateItem_ = item;
        qf::Store::current().SetInt(std::string(kUpdateItemKey), static_cast<int32_t>(item));
        return true;
    }
    return false;
}

bool UserGuideManager::UnlockCondition() {
    auto& soldiers = SoldierDataManager::Instance();
    // Takes the first locked soldier whose fragments reach the need, so 10 of 10 passes and 9 of
    // 10 does not. List order decides between several candidates, and the choice is remembered as
    // in UpgradeCondition.
    for (DrawItem item : soldiers.GetLockSoldiers()) {
        int32_t count = 0, need = 0;
        soldiers.GetSoldierChipCountNeedRatio(item, count, need);
        if (count < need) continue;
        unlockItem_ = item;
        qf::Store::current().SetInt(std::string(kUnlockItemKey), static_cast<int32_t>(item));
        return true;
    }
    return false;
}

// Answers only whether some locked hero has enough fragments and records nothing, since the steps
// that follow name their hero outright.
bool UserGuideManager::HeroUnlockCondition() {
    auto& heroes = HeroDataManager::Instance();
    for (HeroItem hero : heroes.GetLockHeros()) {
        int32_t count = 0, need = 0;
        heroes.GetHeroChipCountNeedRatio(hero, count, need);
        if (count >= need) return true;
    }
    return false;
}

bool UserGuideManager::StoreCondition() {
    const int32_t unlockLevel =
        ConfigData::Instance().GetCommonConfig(ComprehensiveConfigData::Id::商店系统解锁关卡).value;
    // Strictly greater: with a configured value of 5 the store steps wait until level 6.
    return LevelDataManager::Instance().GetLevelData().level > unlockLevel;
}

// The choice made in this session wins over the stored one. The key is tested first so that a
// missing entry gives nullopt and is not mistaken for the item whose value is 0.
std::optional<DrawItem> UserGuideManager::Remembered(const std::optional<DrawItem>& inMemory, std::string_view key) {
    if (inMemory) return inMemory;
    auto& store = qf::Store::current();
    if (!store.HasKey(std::string(key))) return std::nullopt;
    return static_cast<DrawItem>(store.GetInt(std::string(key), 0));
}

// ---- the table ----

void UserGuideManager::Add(std::shared_ptr<GuideStep> step, std::string presenterId) {
    step->presenterId = std::move(presenterId);
    // The id has to be read before the step is moved into the manager below, as the pointer is
    // empty afterwards.
    stepIds_.push_back(step->guidId);
    if (GuideManager* m = manager_.tryGet()) m->AddGuide(std::move(step));
}

void UserGuideManager::Initialize() {
    // A second call would add the whole table again, so the guard is set before any step is built.
    if (_stepsAdded) return;
    _stepsAdded = true;
    if (!manager_.alive()) manager_ = Ref<GuideManager>(GuideManager::Instance());
    Ref<GuideManager> engine = manager_;
    // The lambdas below live in steps held by the engine and may outlast this component. They
    // capture Refs and test alive() instead of capturing this.
    Ref<UserGuideManager> self(this);

    auto always = [](GuideTrigger*) { return true; };
    auto after = [engine](int id) {
        // The answer is looked up at each check, not when the table is built, so a step becomes
        // available once its predecessor has been shown.
        return [engine, id](GuideTrigger*) { return engine.alive() && engine->HasShown(id); };
    };
    auto dialog = [&](int id, int n, GuideStep::Condition when) {
        Add(std::make_shared<DialogStep>(id, Dialog(n), std::move(when)), "Main");
    };
    auto focus = [&](int id, std::string text, std::string presenter, GuideStep::Condition when,
                     GuideStep::Action beforeShow = {}, GuideStep::Action afterShow = {},
                     GuideStep::ResetAction reset = {}, qf::Vector2 offset = {}) {
        auto s = std::make_shared<FocusAndTextStep>(id, std::move(text), std::move(when), std::move(beforeShow),
                                                    std::move(afterShow), std::move(reset));
        s->offset = offset;
        Add(std::move(s), std::move(presenter));
    };
    // After-show of the chapter steps that hand a card over to the soldier page.
    auto handOver = [self, engine](bool upgrade, int stepId) {
        return [self, engine, upgrade, stepId](GuideTrigger*) {
            // Memory is read only while the component lives; otherwise the stored key alone
            // decides. For a remembered soldier of value 3, the entrance step of the upgrade
            // chapter writes guidePayload[3] = 4001. Nothing is written when no soldier is known.
            std::optional<DrawItem> memory;
            if (self.alive()) memory = upgrade ? self->updateItem_ : self->unlockItem_;
            auto item = Remembered(memory, upgrade ? kUpdateItemKey : kUnlockItemKey);
            if (item && engine.alive()) engine->guidePayload[static_cast<int>(*item)] = stepId;
        };
    };

    // Chapter 1: first launch.
    dialog(GuideId::对白1, 1, always);
    focus(GuideId::首次启动点击战斗, "出发！", "Main", after(GuideId::对白1));
    // This step and 首次战斗摧毁老家提示 both wait for the same predecessor, and the drawing step waits only
    // for the latter. The ink hint is therefore a side branch that cannot hold up the chain.
    focus(GuideId::首次战斗墨水提示, "", "", after(GuideId::首次启动点击战斗));
    focus(GuideId::首次战斗摧毁老家提示, "", "", after(GuideId::首次启动点击战斗));
    focus(GuideId::首次战斗画线, "", "LevelRoot", after(GuideId::首次战斗摧毁老家提示));
    // Chapter 2: level 2.
    dialog(GuideId::对白2, 2, [](GuideTrigger*) { return PrefsDataManager::Instance().Level.Get() == 2; });
    focus(GuideId::再次提示战斗, "地图中会出现【障碍物】\n我们去看一下吧", "Main", after(GuideId::对白2));
    focus(GuideId::提示障碍物, "", "", after(GuideId::再次提示战斗));
    focus(GuideId::提示画线阵型, "", "LevelRoot", after(GuideId::提示障碍物));
    // Chapter 3: an affordable upgrade.
    dialog(GuideId::对白3, 3, [self](GuideTrigger*) { return self.alive() && self->UpgradeCondition(); });
    focus(GuideId::引导士兵升级_士兵入口, "有士兵可以升级\n快去看看吧", "Main", after(GuideId::对白3), {},
          handOver(true, GuideId::引导士兵升级_点击卡牌));
    focus(GuideId::引导士兵升级_点击卡牌, "点击步兵", "Main", after(GuideId::引导士兵升级_士兵入口));
    focus(GuideId::引导士兵升级_点击信息, "查看属性", "Main", after(GuideId::引导士兵升级_点击卡牌));
    focus(GuideId::引导士兵升级_点击金币升级, "进行升级", "Main", after(GuideId::引导士兵升级_点击信息));
    focus(GuideId::引导士兵升级_关闭详情, "太棒了，快去战斗试试吧", "Main", after(GuideId::引导士兵升级_点击金币升级));
    focus(GuideId::引导士兵升级_返回大厅, "点击对战", "Main", after(GuideId::引导士兵升级_关闭详情));
    focus(GuideId::引导士兵升级_点击战斗, "开始战斗", "Main", after(GuideId::引导士兵升级_返回大厅));
    // Chapter 4: a soldier's fragments suffice.
    dialog(GuideId::对白4, 4, [self](GuideTrigger*) { return self.alive() && self->UnlockCondition(); });
    focus(GuideId::引导弓箭手解锁_碎片弹窗点击继续, "", "Popup", after(GuideId::对白4));
    focus(GuideId::引导弓箭手解锁_士兵入口, "获得了新碎片，快去解锁弓箭兵吧", "Main",
          after(GuideId::引导弓箭手解锁_碎片弹窗点击继续), {}, handOver(false, GuideId::引导弓箭手解锁_点击卡牌), [] {
              auto& soldiers = SoldierDataManager::Instance();
              auto locked = soldiers.GetLockSoldiers();
              // Reset gives 100 chips to the first soldier still locked, and does nothing when all
              // are unlocked.
              if (!locked.empty()) soldiers.ObtainChip(ItemMapper::GetItemId(locked.front()), 100);
          });
    // The offset moves the text box for the first show only, since FocusAndTextStep zeroes it
    // afterwards. A repeat places the box at {0, 0}.
    focus(GuideId::引导弓箭手解锁_点击卡牌, "点击弓箭兵", "Main", after(GuideId::引导弓箭手解锁_士兵入口), {}, {}, {},
          {0, 350});
    focus(GuideId::引导弓箭手解锁_点击解锁, "点击解锁，可获得弓箭兵", "Main", after(GuideId::引导弓箭手解锁_点击卡牌));
    // Hands over the same remembered soldier a second time, now with step 5004 in place of 5001.
    // Asking for locked soldiers again would not do, as the one just unlocked need no longer be
    // among them.
    focus(GuideId::引导弓箭手解锁_关闭详情, "已解锁弓箭兵，快让他上阵吧", "Main", after(GuideId::引导弓箭手解锁_点击解锁),
          {}, handOver(false, GuideId::引导弓箭手解锁_再次点击卡牌));
    focus(GuideId::引导弓箭手解锁_再次点击卡牌, "点击弓箭兵", "Main", after(GuideId::引导弓箭手解锁_关闭详情), {}, {},
          {}, {0, 350});
    focus(GuideId::引导弓箭手解锁_上阵, "点击上阵", "Main", after(GuideId::引导弓箭手解锁_再次点击卡牌));
    focus(GuideId::引导弓箭手解锁_返回大厅, "弓箭兵已就位，快去战斗吧", "Main", after(GuideId::引导弓箭手解锁_上阵));
    focus(GuideId::引导弓箭手解锁_点击战斗, "快试试弓箭兵吧", "Main", after(GuideId::引导弓箭手解锁_返回大厅));
    // Chapter 5: a hero's fragments suffice.
    dialog(GuideId::对白5, 5, [](GuideTrigger*) { return HeroUnlockCondition(); });
    focus(GuideId::英雄提示_碎片弹窗点击继续, "", "Popup", after(GuideId::对白5));
    focus(GuideId::英雄提示_英雄入口, "获得了新碎片，快去招募英雄-Brannoc", "Main", after(GuideId::英雄提示_碎片弹窗点击继续),
          {}, {}, [] {
              auto& heroes = HeroDataManager::Instance();
              // Reset locks the hero again and empties the formation slot, so that both recruiting
              // and fielding him can be played once more.
              heroes.LockHero(HeroItem::Brannoc);
              heroes.SetFormationHero(HeroItem::None);
          });
    focus(GuideId::英雄提示_点击招募, "招募Brannoc", "Main", after(GuideId::英雄提示_英雄入口));
    focus(GuideId::英雄提示_点击出战, "上阵出战，带领全军", "Main", after(GuideId::英雄提示_点击招募));
    focus(GuideId::英雄提示_返回大厅, "Brannoc已上阵，请前往战场", "Main", after(GuideId::英雄提示_点击出战));
    focus(GuideId::英雄提示_战斗, "Brannoc已待命，出发", "Main", after(GuideId::英雄提示_返回大厅));
    focus(GuideId::英雄提示_将武将拖入战场, "将英雄拖入", "CombatUI", after(GuideId::英雄提示_战斗));
    // Needs two things at once: the dragging step has been shown and _heroMeetTarget is set. Both
    // Refs are tested before use.
    focus(GuideId::英雄提示_技能提示, "点击释放技能", "CombatUI", [engine, self](GuideTrigger*) {
        return engine.alive() && engine->HasShown(GuideId::英雄提示_将武将拖入战场) && self.alive() &&
               self->_heroMeetTarget;
    });
    // Chapter 6: the store opens.
    focus(GuideId::商店解锁_点击商店入口, "商店已开启，快去看看吧", "Main", [](GuideTrigger*) { return StoreCondition(); });
    // The local copy lets both actions share ownership of one interceptor without reaching through
    // this component. Registering and unregistering must name the same object.
    std::shared_ptr<新手引导抽奖拦截> interceptor = interceptor_;
    focus(
        GuideId::商店解锁_点击高级士兵宝箱, "免费抽士兵高级宝箱", "Main", after(GuideId::商店解锁_点击商店入口),
        [interceptor](GuideTrigger*) {
            if (AdManager* ads = AdManager::GetInstance()) ads->RegisterInterceptor(interceptor);
        },
        [interceptor](GuideTrigger*) {
            if (AdManager* ads = AdManager::GetInstance()) ads->UnregisterInterceptor(interceptor);
        });
    // A new unit kind's first battle.
    for (DrawItem item : qf::EnumInfo<DrawItem>::Values()) {
        // One step per enum value, independent of the chapters and of each other. The item is
        // captured by value because the loop variable changes, and a unit that stays locked simply
        // keeps its step from qualifying.
        focus(GuideId::首次在战斗中展示新解锁的兵种 + static_cast<int>(item), "新兵种解锁啦", "CombatUI",
              [item](GuideTrigger*) { return SoldierDataManager::Instance().IsSoldierUnlocked(item); });
    }
}

// ---- scene helpers ----

void InactiveOnTutorial::OnUpdate() {
    // Prefers the live manager's flag. Without a manager it reads the saved preference, which
    // counts as false when nothing was saved.
    bool complete = false;
    if (UserGuideManager* tutorial = UserGuideManager::Instance())
        complete = tutorial->hasCompleteTutorial.Get();
    else
        complete = PrefBool("hasCompleteTutorial", false).Get();
    object().SetActive(complete);
}

// Answers from the shared atlases where the base loader has no sprites to give.
const qf::Sprite* QuillfraySpriteLoader::GetSprite(const std::string& atlasName, const std::string& itemName) {
    return SpriteAtlasManager::Instance().GetSprite(atlasName, itemName);
}
