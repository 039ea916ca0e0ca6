/*
 * Creates the descriptor objects through which senders broadcast and handlers subscribe. The
 * payload types and the key together form an event's channel, so changing either one moves the
 * event to another channel. The objects are built during static initialization, so static
 * initializers in other source files cannot rely on them being ready.
 */
#include "core/framework/event_dictionary.h"

// Defined in declaration order, all in this one file, so they are created in that order.
const EventDesc<> EventDictionary::event_MainSceneStart{"event_MainSceneStart"};
const EventDesc<> EventDictionary::event_GameSceneStart{"event_GameSceneStart"};
const EventDesc<> EventDictionary::event_BattleStart{"event_BattleStart"};
const EventDesc<> EventDictionary::event_EnemyStartDraw{"event_EnemyStartDraw"};
const EventDesc<CharacterGroupDict> EventDictionary::event_InkOver{"event_InkOver"};
// Has the same payload type as event_InkOver, so the key alone keeps the two channels apart.
const EventDesc<CharacterGroupDict> EventDictionary::event_BattleOver{"event_BattleOver"};
const EventDesc<LevelEntity> EventDictionary::event_LevelBuilderOver{"event_LevelBuilderOver"};
// The const is part of the payload type: the payload kind is registered for const qf::Template,
// and without it this would not compile.
const EventDesc<const qf::Template> EventDictionary::uiEvent_SelectUnit{"uiEvent_SelectUnit"};
const EventDesc<> EventDictionary::uiEvent_StartHint_Hide{"uiEvent_StartHint_Hide"};
const EventDesc<HeroItem> EventDictionary::event_selectedHero{"event_selectedHero"};
const EventDesc<Character> EventDictionary::event_PersonChangeTarget{"event_PersonChangeTarget"};
const EventDesc<DrawCanvas> EventDictionary::event_CharacterLackInk{"event_CharacterLackInk"};
const EventDesc<InkPool> EventDictionary::event_InkPoolStopFillUp{"event_InkPoolStopFillUp"};
const EventDesc<int32_t> EventDictionary::event_LevelUpdated{"event_LevelUpdated"};
const EventDesc<int32_t> EventDictionary::event_StageUpdated{"event_StageUpdated"};
const EventDesc<Currency, MoneyGetMethods> EventDictionary::event_GetCurrency{"event_GetCurrency"};
// Three payload values are the most a descriptor accepts. Broadcast boxes them in this order, so
// GetArg3 reads the Product, which may be null.
const EventDesc<Currency, MoneySpentMethods, Product> EventDictionary::event_ConsumeReward{"event_ConsumeReward"};
const EventDesc<PremiumData> EventDictionary::event_BuyPremium{"event_BuyPremium"};
const EventDesc<MainBoxData> EventDictionary::event_OpenBox{"event_OpenBox"};
const EventDesc<MainBoxData> EventDictionary::event_MainBoxCanOpen{"event_MainBoxCanOpen"};
const EventDesc<> EventDictionary::showOfflineReward{"showOfflineReward"};
const EventDesc<std::string> EventDictionary::有单位解锁了{"有单位解锁了"};
const EventDesc<std::string, EventDictionary::升级类型> EventDictionary::士兵升级了{"士兵升级了"};
const EventDesc<> EventDictionary::上阵士兵改变了{"上阵士兵改变了"};
const EventDesc<> EventDictionary::上阵英雄改变了{"上阵英雄改变了"};
const EventDesc<std::string> EventDictionary::英雄碎片改变{"英雄碎片改变"};
const EventDesc<> EventDictionary::退出战斗{"退出战斗"};
const EventDesc<GameBonus, std::string> EventDictionary::领取了物品{"领取了物品"};
const EventDesc<std::string, int64_t, std::string> EventDictionary::消耗了物品{"消耗了物品"};
// Carried as a shared pointer to a list of shared pointers, so a handler has to allow for a null
// list.
const EventDesc<std::vector<GameBonus>> EventDictionary::event_rewardPopupClose{"event_rewardPopupClose"};
const EventDesc<RecycleAnimatorTarget> EventDictionary::event_RegisterRecycleAnimatorTarget{
    "event_RegisterRecycleAnimatorTarget"};
const EventDesc<std::string> EventDictionary::event_BreakThrough{"event_BreakThrough"};
