#pragma once
// The game's bus events and the names of three messages of the UI graphs.
//
// The messages (uiEvent_Fight, event_GameOverContine, event_GmGotoCombat) are not bus descriptors: they are the
// names the UI graphs react to, sent through the UI's message call.
//
// event_GameSceneStart is argument-less but its sender passes a one-element array (the scene data's "Level" entry,
// null when absent); no handler reads it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/character_group_dict.h"
#include "core/player/currency.h"
#include "core/framework/event_bus.h"
#include "core/config/hero_item.h"
#include "core/player/money_get_methods.h"
#include "core/player/money_spent_methods.h"
#include "core/framework/payload_names.h"
#include "core/player/upgrade_kind.h"

class EventDictionary {
public:
    EventDictionary() = delete;

    // Level up (升级), star up (升星), unlock (解锁, declared but never sent).
    using 升级类型 = ::升级类型;

    static const EventDesc<> event_MainSceneStart;
    static const EventDesc<> event_GameSceneStart;
    static const EventDesc<> event_BattleStart;
    static const EventDesc<> event_EnemyStartDraw;
    static const EventDesc<CharacterGroupDict> event_InkOver;     // the side whose ink is over
    static const EventDesc<CharacterGroupDict> event_BattleOver;  // the winning side (often sent as a plain int)
    static const EventDesc<LevelEntity> event_LevelBuilderOver;   // the built level
    static const EventDesc<const qf::Template> uiEvent_SelectUnit;         // twin of QuillfrayEvents::uiEvent_SelectUnit
    static const EventDesc<> uiEvent_StartHint_Hide;
    static constexpr std::string_view uiEvent_Fight = "uiEvent_Fight";  // UI graph message
    static const EventDesc<HeroItem> event_selectedHero;
    static const EventDesc<Character> event_PersonChangeTarget;  // twin
    static const EventDesc<DrawCanvas> event_CharacterLackInk;   // twin
    static const EventDesc<InkPool> event_InkPoolStopFillUp;     // twin
    static const EventDesc<int32_t> event_LevelUpdated;          // the new level
    static const EventDesc<int32_t> event_StageUpdated;          // the new stage
    static const EventDesc<Currency, MoneyGetMethods> event_GetCurrency;
    static const EventDesc<Currency, MoneySpentMethods, Product> event_ConsumeReward;
    static constexpr std::string_view event_GameOverContine = "event_GameOverContine";  // UI graph message
    static constexpr std::string_view event_GmGotoCombat = "GM-GotoCombat";             // UI graph message
    static const EventDesc<PremiumData> event_BuyPremium;
    static const EventDesc<MainBoxData> event_OpenBox;
    static const EventDesc<MainBoxData> event_MainBoxCanOpen;
    static const EventDesc<> showOfflineReward;
    static const EventDesc<std::string> 有单位解锁了;          // the unit's item id
    static const EventDesc<std::string, 升级类型> 士兵升级了;  // (item id, kind)
    static const EventDesc<> 上阵士兵改变了;
    static const EventDesc<> 上阵英雄改变了;
    static const EventDesc<std::string> 英雄碎片改变;  // the unit's item id
    static const EventDesc<> 退出战斗;
    static const EventDesc<GameBonus, std::string> 领取了物品;             // (reward, reason)
    static const EventDesc<std::string, int64_t, std::string> 消耗了物品;  // (item id, count, reason)
    static const EventDesc<std::vector<GameBonus>> event_rewardPopupClose;
    static const EventDesc<RecycleAnimatorTarget> event_RegisterRecycleAnimatorTarget;
    static const EventDesc<std::string> event_BreakThrough;  // the unit's item id
};
