#pragma once
// The game's tutorial on top of the guide engine: it builds the step table once, registers it with the live
// GuideManager and switches the selection on; it keeps "hasCompleteTutorial" and remembers, between a chapter's
// opening condition and its actions, which soldier the chapter is about.
//
// Chapters open on their own conditions (first launch, level 2, an affordable upgrade, enough fragments for a soldier
// or a hero, the store's unlock level); within a chapter each step waits for the one before it. Every unit kind has a
// one-off step (200 + its DrawItem value) the first time its card shows in a battle.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/show_ad_interceptor.h"
#include "core/config/draw_item.h"
#include "core/framework/event_bus.h"
#include "core/framework/pref_value.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "tutorial/guide/guide_manager.h"
#include "tutorial/guide/guide_presenter.h"
#include "tutorial/script/guide_id.h"

// Waives every rewarded ad while the free store draw step is on screen.
class 新手引导抽奖拦截 : public ShowAdInterceptor {
public:
    bool SkipAd(const std::string&) override { return true; }
};

class UserGuideManager : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "UserGuideManager";
    // The remembered soldiers, also stored so that a restart after a chapter's dialog still hands the card over.
    static constexpr std::string_view kUpdateItemKey = "UserGuideManager.updateItem";
    static constexpr std::string_view kUnlockItemKey = "UserGuideManager.unlockItem";

    // The live instance, or null.
    static UserGuideManager* Instance();

    PrefBool hasCompleteTutorial{"hasCompleteTutorial", false};

    // Builds and registers the step table, once per instance.
    void Initialize();
    // event_BattleOver: a battle at a level row above 3, or after 5007, completes the tutorial (never undone).
    void Handler(const EventDesc<>& eventname, const EventArgs& data);
    // The end of the first battle's base tour goes to the ad kit.
    void OnGuideEvent(GuideStep& obj);
    // The player's hero has a target in range: opens the skill step.
    void OnHeroMeetTarget() { _heroMeetTarget = true; }

    bool heroMeetTarget() const { return _heroMeetTarget; }
    bool stepsAdded() const { return _stepsAdded; }
    std::optional<DrawItem> updateItem() const { return updateItem_; }
    std::optional<DrawItem> unlockItem() const { return unlockItem_; }
    // The ids in the order they were added.
    const std::vector<int>& stepIds() const { return stepIds_; }

    // The five dialogs (D1 to D5) as their steps show them.
    static std::vector<ScriptData> Dialog(int n);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    // Opening conditions that remember a soldier.
    bool UpgradeCondition();
    bool UnlockCondition();
    static bool HeroUnlockCondition();
    static bool StoreCondition();
    // The remembered soldier, else the stored one.
    static std::optional<DrawItem> Remembered(const std::optional<DrawItem>& inMemory, std::string_view key);
    void Add(std::shared_ptr<GuideStep> step, std::string presenterId);

    bool _heroMeetTarget = false;
    bool _stepsAdded = false;
    std::optional<DrawItem> updateItem_;
    std::optional<DrawItem> unlockItem_;
    std::shared_ptr<新手引导抽奖拦截> interceptor_ = std::make_shared<新手引导抽奖拦截>();
    qf::Ref<GuideManager> manager_;
    std::vector<int> stepIds_;
    int guideEventListener_ = 0;
    bool listening_ = false;
    bool removed_ = false;
};

// Hides its object until the tutorial is complete (checked every frame while it is shown).
class InactiveOnTutorial : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "InactiveOnTutorial";
    void OnUpdate() override;
};

// The game's sprite loader for guide data: the sprite atlas manager's sprites.
class QuillfraySpriteLoader : public SpriteLoader {
public:
    static constexpr std::string_view kTypeName = "QuillfraySpriteLoader";
    const qf::Sprite* GetSprite(const std::string& atlasName, const std::string& itemName) override;
};
