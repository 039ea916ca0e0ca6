// Reading payloads back from argument arrays, and the two event tables' shared and distinct channels.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/framework/event_dictionary.h"
#include "core/framework/quillfray_events.h"
#include "engine/base/errors.h"

namespace {

// Checks how the typed getters read boxed elements back from an argument array, and which
// descriptors of the two event tables lead to the same channel. The payload tests call the getters
// on hand-built arrays and do not touch the bus. The table tests register and dispatch through the
// shared EventManager, so their fixture forgets it before and after each test. Two small record
// types serve as object payloads, one as the expected type and one as the wrong one.
struct TestRecord {
    static constexpr std::string_view kTypeName = "TestRecord";
    int value = 0;
};
// Has no fields because its value is not read; a box holding it must be refused where a TestRecord
// is expected.
struct OtherRecord {
    static constexpr std::string_view kTypeName = "OtherRecord";
};

}  // namespace

// Used at global scope, so the anonymous namespace is closed before it and opened again after. The
// record types stay visible here, since names in an anonymous namespace can be used in the rest of
// the file.
QF_EVENT_OBJECT_PAYLOAD(TestRecord);
QF_EVENT_OBJECT_PAYLOAD(OtherRecord);

namespace {

using Handler = EventManager::OnEventHandler;

// Casts go by the type in the box, not by whether the value would fit. An enum and a 32-bit
// integer read as each other, while a change of width is refused in both directions.
TEST(EventPayloadTest, ValuePayloadCasts) {
    const auto& side = EventDictionary::event_BattleOver;
    // The winner arrives as a plain integer and reads as the enum; an enum reads back as its integer.
    EXPECT_EQ(side.GetArg1({BoxedValue(1)}), CharacterGroupDict::Enemy);
    EXPECT_EQ(EventDictionary::event_LevelUpdated.GetArg1({BoxedValue(CharacterGroupDict::Enemy)}), 1);
    // A negative number converts as well: -1 is the enum's None.
    EXPECT_EQ(EventDictionary::event_selectedHero.GetArg1({BoxedValue(-1)}), HeroItem::None);

    struct Bad {
        const char* what;
        BoxedValue box;
    };
    // The first row holds the number 1, which would be a valid winner as a 32-bit integer, yet the
    // 64-bit box is refused.
    for (const Bad& bad : {Bad{"a 64-bit integer", BoxedValue(int64_t{1})}, Bad{"a string", BoxedValue("1")},
                           Bad{"null", BoxedValue()}, Bad{"a Currency", BoxedValue(Currency{0, 1})},
                           Bad{"an object", BoxedValue(std::make_shared<TestRecord>())}}) {
        EXPECT_THROW(side.GetArg1({bad.box}), qf::InvalidCastError) << bad.what;
    }
    // 64-bit payloads do not take 32-bit integers either.
    EXPECT_THROW(EventDictionary::消耗了物品.GetArg2({BoxedValue("x"), BoxedValue(5), BoxedValue("r")}),
                 qf::InvalidCastError);
    // The smallest 64-bit number would not survive a step through a 32-bit type. The texts on
    // either side just fill their positions, as the getter reads the second element alone.
    EXPECT_EQ(EventDictionary::消耗了物品.GetArg2({BoxedValue("x"), BoxedValue(int64_t{INT64_MIN}), BoxedValue("r")}),
              INT64_MIN);
    // Too short an array is reported, not read past.
    EXPECT_THROW(side.GetArg1({}), qf::ArgumentError);
}

TEST(EventPayloadTest, CurrencyAndEnumPairs) {
    const auto& gain = EventDictionary::event_GetCurrency;
    // The negative amount shows that the sign is kept. Diamond has the value 1, which is why the
    // pair reads back as {1, -5}.
    EventArgs args{BoxedValue(Currency{static_cast<int32_t>(CurrencyId::Diamond), -5}),
                   BoxedValue(MoneyGetMethods::开宝箱)};
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(gain.GetArg1(args), (Currency{1, -5}));
    EXPECT_EQ(gain.GetArg2(args), MoneyGetMethods::开宝箱);
}

TEST(EventPayloadTest, NullReferencePayloadsReadAsNull) {
    // One array serves several descriptors: a getter looks at its own position, and an array
    // longer than the payload list is accepted.
    EventArgs nulls{BoxedValue(), BoxedValue(), BoxedValue()};
    // Null takes the empty form of the payload's own type: empty() here, nullptr for shared
    // objects and nullopt for text.
    EXPECT_TRUE(QuillfrayEvents::event_CreateUnit.GetArg1(nulls).empty());
    EXPECT_EQ(EventDictionary::event_BuyPremium.GetArg1(nulls), nullptr);
    EXPECT_EQ(EventDictionary::event_rewardPopupClose.GetArg1(nulls), nullptr);
    EXPECT_EQ(EventDictionary::有单位解锁了.GetArg1(nulls), std::nullopt);
    EXPECT_EQ(EventDictionary::event_ConsumeReward.GetArg3(nulls), nullptr);
    // A null element is still not a value.
    EXPECT_THROW(EventDictionary::event_ConsumeReward.GetArg1(nulls), qf::InvalidCastError);
}

TEST(EventPayloadTest, ReferencePayloadsKeepTheirObjectAndType) {
    const EventDesc<TestRecord> desc{"record"};
    auto record = std::make_shared<TestRecord>();
    record->value = 3;
    EventArgs args{BoxedValue(record)};
    EXPECT_EQ(desc.GetArg1(args), record) << "the same object, not a copy";
    // The box remembers which class it was made from, so another registered object type is refused
    // instead of being reinterpreted.
    EXPECT_THROW(desc.GetArg1({BoxedValue(std::make_shared<OtherRecord>())}), qf::InvalidCastError);
    EXPECT_THROW(desc.GetArg1({BoxedValue(3)}), qf::InvalidCastError);
    EXPECT_THROW(QuillfrayEvents::event_UseSkill.GetArg1({BoxedValue(3)}), qf::InvalidCastError)
        << "an integer is not text";
}

// Its tests expect ChannelCount() to be exactly 0, which holds only when no channel is left from
// earlier tests.
class EventTablesTest : public ::testing::Test {
protected:
    void SetUp() override { EventManager::ForgetInstance(); }
    void TearDown() override { EventManager::ForgetInstance(); }
};

TEST_F(EventTablesTest, TwinsShareAChannelButStayDistinctObjects) {
    // Holds references, so the address checks below concern the table objects themselves. Copies
    // would have different addresses in any case and the check would prove nothing.
    struct Twin {
        const EventDesc<>& framework;
        const EventDesc<>& game;
    };
    for (const Twin& twin :
         {Twin{QuillfrayEvents::uiEvent_SelectUnit, EventDictionary::uiEvent_SelectUnit},
          Twin{QuillfrayEvents::event_PersonChangeTarget, EventDictionary::event_PersonChangeTarget},
          Twin{QuillfrayEvents::event_CharacterLackInk, EventDictionary::event_CharacterLackInk},
          Twin{QuillfrayEvents::event_InkPoolStopFillUp, EventDictionary::event_InkPoolStopFillUp}}) {
        SCOPED_TRACE(twin.game.key);
        EXPECT_NE(&twin.framework, &twin.game);
        std::vector<const EventDesc<>*> received;
        // Captures a vector that lives for one pass of the loop, so the handler has to be removed
        // before the pass ends. If the ASSERT leaves early, TearDown drops it.
        auto handler = Handler::FromClosure([&](const EventDesc<>& d, const EventArgs&) { received.push_back(&d); });
        // Registered through the game's object, reached through both.
        EventManager::Instance().AddListener(twin.game, handler);
        EventManager::Instance().DispatchEvent(twin.framework, {BoxedValue()});
        EventManager::Instance().DispatchEvent(twin.game, {BoxedValue()});
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[0], &twin.framework) << "the handler sees the object the sender used";
        EXPECT_NE(received[0], &twin.game) << "so an identity check against the other twin fails";
        EXPECT_EQ(received[1], &twin.game);
        // Added through one twin and removed through the other, which works because both have the
        // same fullKey. The count of 0 also gives the next pair an empty bus.
        EventManager::Instance().RemoveListener(twin.framework, handler);
        EXPECT_EQ(EventManager::Instance().ChannelCount(), 0u);
    }
}

TEST_F(EventTablesTest, EveryOtherDescriptorHasAChannelOfItsOwn) {
    // Kept by hand: a new event has to be added here and the expected total below raised,
    // otherwise its channel is not compared with the others.
    const std::vector<const EventDesc<>*> all = {
        &QuillfrayEvents::event_PersonDeath, &QuillfrayEvents::event_CreateUnit,
        &QuillfrayEvents::event_PersonTakeDamage, &QuillfrayEvents::explosion, &QuillfrayEvents::event_ChangeMap,
        &QuillfrayEvents::event_UseSkill,
        // the twins once
        &QuillfrayEvents::uiEvent_SelectUnit, &QuillfrayEvents::event_PersonChangeTarget,
        &QuillfrayEvents::event_CharacterLackInk, &QuillfrayEvents::event_InkPoolStopFillUp,
        &EventDictionary::event_MainSceneStart, &EventDictionary::event_GameSceneStart,
        &EventDictionary::event_BattleStart, &EventDictionary::event_EnemyStartDraw, &EventDictionary::event_InkOver,
        &EventDictionary::event_BattleOver, &EventDictionary::event_LevelBuilderOver,
        &EventDictionary::uiEvent_StartHint_Hide, &EventDictionary::event_selectedHero,
        &EventDictionary::event_LevelUpdated, &EventDictionary::event_StageUpdated, &EventDictionary::event_GetCurrency,
        &EventDictionary::event_ConsumeReward, &EventDictionary::event_BuyPremium, &EventDictionary::event_OpenBox,
        &EventDictionary::event_MainBoxCanOpen, &EventDictionary::showOfflineReward, &EventDictionary::有单位解锁了,
        &EventDictionary::士兵升级了, &EventDictionary::上阵士兵改变了, &EventDictionary::上阵英雄改变了,
        &EventDictionary::英雄碎片改变, &EventDictionary::退出战斗, &EventDictionary::领取了物品,
        &EventDictionary::消耗了物品, &EventDictionary::event_rewardPopupClose,
        &EventDictionary::event_RegisterRecycleAnimatorTarget, &EventDictionary::event_BreakThrough};
    std::set<std::string> channels;
    for (const EventDesc<>* d : all) {
        // insert reports false when the text is already in the set, so two descriptors that share
        // a channel fail here with the key named.
        EXPECT_TRUE(channels.insert(d->fullKey).second) << d->key;
        EXPECT_TRUE(d->fullKey.ends_with(d->key)) << d->key;
    }
    EXPECT_EQ(all.size(), 38u);  // 10 framework events + 32 game events - 4 twins
    // A few channel texts spelled out: payload type names are part of them.
    EXPECT_EQ(QuillfrayEvents::event_ChangeMap.fullKey, "EventDesc<>event_ChangeMap");
    // The channel text is the payload type names, joined by a comma without a space, followed by
    // the key. Renaming a payload type therefore moves the event to another channel.
    EXPECT_EQ(EventDictionary::士兵升级了.fullKey, "EventDesc<string,升级类型>士兵升级了");
    EXPECT_EQ(EventDictionary::event_rewardPopupClose.fullKey, "EventDesc<List<GameBonus>>event_rewardPopupClose");
    EXPECT_EQ(EventDictionary::event_GmGotoCombat, "GM-GotoCombat");
    EXPECT_EQ(static_cast<int32_t>(EventDictionary::升级类型::解锁), 2);
}

// The descriptor declares no payload, yet the sender passes one element. The bus must hand over
// that very array without checking its length against the descriptor.
TEST_F(EventTablesTest, ArgumentLessSceneStartPassesItsOneElementArrayThrough) {
    const EventArgs* seen = nullptr;
    EventManager::Instance().AddListener(
        EventDictionary::event_GameSceneStart,
        Handler::FromClosure([&](const EventDesc<>&, const EventArgs& a) { seen = &a; }));
    EventArgs levelEntry{BoxedValue()};  // the scene data had no "Level"
    EventManager::Instance().DispatchEvent(EventDictionary::event_GameSceneStart, levelEntry);
    EXPECT_EQ(seen, &levelEntry);
    ASSERT_EQ(seen->size(), 1u);
}

TEST_F(EventTablesTest, EventsWithoutHandlersDoNothing) {
    EXPECT_NO_THROW(QuillfrayEvents::explosion.Broadcast(nullptr));
    EXPECT_NO_THROW(EventDictionary::event_MainBoxCanOpen.Broadcast(nullptr));
    EXPECT_NO_THROW(EventDictionary::上阵英雄改变了.Broadcast());
    // Broadcasting to nobody must not create a channel as a side effect.
    EXPECT_EQ(EventManager::Instance().ChannelCount(), 0u);
}

}  // namespace
