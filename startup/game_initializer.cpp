/*
 * Brings the game's managers up in one fixed sequence and feeds the shop from the config. The work
 * goes through Step, which tells the observer the step's name, runs the body and, if it throws,
 * writes the failure text before passing the exception on, so the first failing step ends the
 * sequence. Order carries the dependencies: Setting reads ConfigData, so the shop steps come after
 * the singletons are initialised, and buy counts are reset only after the cycle timers they
 * consult exist. Forget puts the static state back for a restart.
 */
#include "startup/game_initializer.h"

#include <array>
#include <memory>
#include <utility>

#include "ads/ad_manager.h"
#include "battlefield/combat_data_manager.h"
#include "core/config/config_data.h"
#include "core/config/game_quillfray_config.h"
#include "core/config/item_mapper.h"
#include "core/config/quillfray_config.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/framework/debug_manager.h"
#include "core/framework/initialize.h"
#include "core/framework/singleton_registry.h"
#include "core/framework/timer_manager.h"
#include "core/media/audio_manager.h"
#include "core/media/effect_manager.h"
#include "core/media/sprite_atlas_manager.h"
#include "core/player/prefs_data_manager.h"
#include "economy/draw/bonus_adjust.h"
#include "economy/box/main_box_manager.h"
#include "ui/offline/offline_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/ui/ui.h"
#include "ui/quillfray_red_dot_manager.h"

namespace {

std::function<void(std::string_view)>& Observer() {
    static std::function<void(std::string_view)> observer;
    return observer;
}

// Runs one named step; a failure is remembered with the step's name, then travels on.
template <class F>
auto Step(std::string_view name, F&& body, std::string& failure) -> decltype(body()) {
    if (Observer()) Observer()(name);
    try {
        // Returning the body's own result lets one helper serve both the fetching steps, which
        // yield pointers, and the void ones.
        return body();
    } catch (...) {
        // The text has to be taken here, while the exception is still being handled. A ConfigError
        // saying "bad row" in ConfigData.Initialize gives "start-up failed at
        // ConfigData.Initialize: ConfigError: bad row".
        failure = "start-up failed at " + std::string(name) + ": " + qf::CurrentExceptionText();
        throw;
    }
}

// Call it only once ConfigData has been initialised; the lambdas below delay the call until their
// step runs, so a lookup that throws is reported under that step's name.
int32_t Setting(ComprehensiveConfigData::Id id) {
    return ConfigData::Instance().GetCommonConfig(id).value;
}

// Holds a function pointer instead of an object, so the constexpr table below can list the
// singletons without creating them.
struct Singleton {
    std::string_view name;
    IInitialize& (*fetch)();
};

template <class T>
IInitialize& Fetch() {
    return T::Instance();
}

// The start-up singletons in the order their Initialize runs.
constexpr std::array<Singleton, 12> kSingletons = {{
    {"CombatDataManager", &Fetch<CombatDataManager>},
    {"SpriteAtlasManager", &Fetch<SpriteAtlasManager>},
    {"ConfigData", &Fetch<ConfigData>},
    {"EffectManager", &Fetch<EffectManager>},
    {"PrefsDataManager", &Fetch<PrefsDataManager>},
    {"TimerManager", &Fetch<TimerManager>},
    {"OfflineManager", &Fetch<OfflineManager>},
    {"BonusAdjust", &Fetch<BonusAdjust>},
    {"AudioManager", &Fetch<AudioManager>},
    {"DebugManager", &Fetch<DebugManager>},
    {"MainBoxManager", &Fetch<MainBoxManager>},
    {"QuillfrayRedDotManager", &Fetch<QuillfrayRedDotManager>},
}};

// Throws instead of returning null, so that a missing facade ends the start-up under the name of
// the step that asked for it.
AdManager& Facade() {
    AdManager* ads = AdManager::GetInstance();
    if (!ads) throw qf::InvalidOperationError("the ad facade does not exist");
    return *ads;
}

}  // namespace

bool GameInitializer::SkipAdInterceptor::SkipAd(const std::string& position) {
    (void)position;
    return true;
}

void GameInitializer::SetStepObserver(std::function<void(std::string_view)> observer) {
    // Registered here as well as in Initialize, so an observer set before a start-up that never
    // runs is still dropped on a restart; Forget only clears fields, so calling it twice does no
    // harm.
    RegisterSingleton(&Forget);
    Observer() = std::move(observer);
}

void GameInitializer::Forget() {
    _loaded = false;
    failure_.clear();
    Observer() = nullptr;
}

namespace {
// The overlay canvas of the views that live across scenes (the debug view), made once from its template.
void EnsureGlobalCanvas() {
    // Comes first because the template's canvas is built from UI component types.
    qf::RegisterUIComponents();
    // A debug view that is already there means the canvas was made earlier; a second one would
    // duplicate it.
    if (qf::UIView::Find(DebugManager::kViewCategory, DebugManager::kViewName)) return;
    auto t = qf::Resources::Load<qf::Template>("UI/Screens/GlobalCanvas");
    if (!t) return;
    qf::Object& canvas = qf::Instantiate(*t);
    canvas.SetName(t->rootName());
    qf::MarkSurviveLoads(canvas);
}
}  // namespace

void GameInitializer::Initialize() {
    if (_loaded) return;
    RegisterSingleton(&Forget);
    _loaded = true;
    // Runs outside Step, so an exception from here leaves failure_ empty and
    // GameInitializeComponent::OnCreate rethrows it; a failure inside Step is swallowed there
    // because its text is already kept.
    EnsureGlobalCanvas();
    std::string& failure = failure_;
    using Id = ComprehensiveConfigData::Id;

    Step(
        "ItemMapper.Init", [] { ItemMapper::Init(std::make_shared<GameItemMapper>()); }, failure);
    Step(
        "QuillfrayConfig.Init", [] { QuillfrayConfig::Init(std::make_shared<GameQuillfrayConfig>()); }, failure);

    // Fetch all twelve first (creating those that do not exist yet), then initialise them in the same order.
    std::array<IInitialize*, 12> initializers{};
    // With the fetches in their own loop, a singleton that cannot be created stops the start-up
    // under its ".Instance" name before a single Initialize of this table has run.
    for (size_t i = 0; i < kSingletons.size(); ++i) {
        std::string step = std::string(kSingletons[i].name) + ".Instance";
        initializers[i] = Step(
            step, [&]() -> IInitialize* { return &kSingletons[i].fetch(); }, failure);
    }
    for (size_t i = 0; i < kSingletons.size(); ++i) {
        std::string step = std::string(kSingletons[i].name) + ".Initialize";
        Step(
            step, [&] { initializers[i]->Initialize(); }, failure);
    }

    Step(
        "AdManager.RegisterInterceptor",
        [] { Facade().RegisterInterceptor(std::make_shared<GameInitializer::SkipAdInterceptor>()); }, failure);

    // The shop reads its ad-information table when it is first made: a broken table stops the start-up here.
    ShopManager& shop = *Step(
        "ShopManager.Instance", []() -> ShopManager* { return &ShopManager::Instance(); }, failure);
    Step(
        "ShopManager.RegisterAd",
        [&] {
            shop.RegisterAd({
                {Products::金币广告激励, "1"},
                {Products::结算胜利翻倍, "2"},
                {Products::结算失败翻倍, "3"},
                {Products::UpgradeAttack, "4"},
                {Products::UpgradeDefense, "5"},
                {Products::UpgradeInk, "6"},
                {Products::宝箱加速, "7"},
                {Products::普通英雄抽奖, "8"},
                {Products::高级英雄抽奖, "9"},
                {Products::普通士兵抽奖, "10"},
                {Products::高级士兵抽奖, "11"},
                {Products::精选看广告获得, "12"},
                {Products::挂机双倍领取, "13"},
                {Products::看广告兑换金币, "14"},
                {Products::溢出提示开启宝箱, "15"},
                {Products::突破加速, "16"},
            });
        },
        failure);
    Step(
        "ShopManager.RegisterCdTime",
        [&] {
            // The chest speed-up is given an explicit 0 instead of a config value. The hero and
            // soldier draws of one grade share a setting, so changing it moves both.
            shop.RegisterCdTime({
                {Products::金币广告激励, Setting(Id::激励广告CD)},
                {Products::宝箱加速, 0},
                {Products::普通英雄抽奖, Setting(Id::商店普通抽取广告冷却时间)},
                {Products::高级英雄抽奖, Setting(Id::商店高级抽取广告冷却时间)},
                {Products::普通士兵抽奖, Setting(Id::商店普通抽取广告冷却时间)},
                {Products::高级士兵抽奖, Setting(Id::商店高级抽取广告冷却时间)},
            });
        },
        failure);
    Step(
        "ShopManager.RegisterCdDecreaseTime",
        [&] {
            shop.RegisterCdDecreaseTime({
                {Products::高级英雄抽奖, Setting(Id::商店高级抽取广告单次加速时间)},
                {Products::高级士兵抽奖, Setting(Id::商店高级抽取广告单次加速时间)},
            });
        },
        failure);
    Step(
        "ShopManager.RegisterLimit",
        [&] {
            shop.RegisterLimit({
                {Products::金币广告激励, Setting(Id::每日激励广告次数)},
                {Products::普通英雄抽奖, Setting(Id::商店普通抽取每日免费抽取次数)},
                {Products::普通士兵抽奖, Setting(Id::商店普通抽取每日免费抽取次数)},
            });
        },
        failure);

    Step(
        "CycleTimerManager.AddCycleTimer",
        [] {
            // Timers are keyed by product title, and the reset step below looks them up by the
            // same titles; a product added there needs its timer here first.
            CycleTimerManager& cycles = CycleTimerManager::Instance();
            const qf::LocalDateTime today = qf::LocalDateTime::today();
            const float drawCycle = static_cast<float>(Setting(Id::商店普通抽取次数重置时间));
            cycles.AddCycleTimer(Products::普通士兵抽奖->title, today, drawCycle);
            cycles.AddCycleTimer(Products::普通英雄抽奖->title, today, drawCycle);
            cycles.AddCycleTimer(Products::看广告兑换金币->title, today, drawCycle);
            cycles.AddCycleTimer(Products::金币广告激励->title, today.AddSeconds(Setting(Id::每日激励广告次数)),
                                 static_cast<float>(Setting(Id::激励广告重置时间)));
        },
        failure);

    // A buy count is reset once per elapsed period: acknowledging the period right after the reset keeps a later
    // start in the same period from resetting the count again.
    Step(
        "ShopManager.ResetBuyCount",
        [&] {
            CycleTimerManager& cycles = CycleTimerManager::Instance();
            for (const ProductRef& product :
                 {Products::金币广告激励, Products::普通英雄抽奖, Products::普通士兵抽奖, Products::看广告兑换金币}) {
                // A span of 3 after a long absence still means one reset; a span of 0 leaves the
                // count alone.
                if (cycles.GetCycleSpan(product->title) >= 1) {
                    shop.ResetBuyCount(product);
                    cycles.ReSetCycleSpan(product->title);
                }
            }
        },
        failure);
}
