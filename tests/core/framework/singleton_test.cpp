// Scene-object and plain-object singletons: creation by name, duplicate removal, survival across scene loads,
// destroyed instances counting as absent.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/config/item_mapper.h"
#include "core/config/quillfray_config.h"
#include "core/framework/cycle_timer_manager.h"
#include "core/framework/event_bus.h"
#include "core/framework/gm.h"
#include "core/framework/scene_data_holder.h"
#include "core/framework/singleton_base.h"
#include "core/framework/singleton_not_mount.h"
#include "core/framework/singleton_registry.h"
#include "core/player/player_assets_manager.h"
#include "economy/shop/products.h"
#include "economy/shop/shop_manager.h"
#include "engine/base/errors.h"
#include "engine/base/wall_clock.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"

namespace {

// Checks how shared instances are created, found again and dropped, both for components that live
// on scene objects and for plain objects. The scene tests register a scene whose builder adds a
// TestManager, load it and, where a duplicate is expected, step the engine one frame so that its
// removal is carried out. The static `instance` reference can be inspected without creating
// anything, whereas Instance() creates on demand, so the order of the two matters in the tests.
// The last test leaves state in each listed singleton and checks that one call clears it all.
class TestManager : public SingletonBase<TestManager> {
public:
    static constexpr std::string_view kTypeName = "TestManager";
    // Marks one particular instance: a 7 set before a scene load shows afterwards that the same
    // object is still in charge.
    int value = 0;
};

struct PlainManager : SingletonBaseNotMount<PlainManager> {
    // Counts constructions over the whole process and is not reset, so tests compare it with a
    // value taken beforehand.
    static inline int constructed = 0;
    PlainManager() { ++constructed; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { qf::ResetWorld(); }
    void TearDown() override {
        qf::ResetWorld();
        // One test registers a builder that captures a local by reference, so the scene must not
        // stay registered after the test body ends.
        qf::Scenes::Unregister("WithDuplicate");
    }
};

TEST_F(SingletonTest, InstanceCreatesOneObjectNamedAfterTheType) {
    // Looked at through `instance`, because calling Instance() would create the object and hide
    // the initial state.
    EXPECT_FALSE(TestManager::instance.alive());
    TestManager& first = TestManager::Instance();
    EXPECT_EQ(first.object().name(), "TestManager");
    EXPECT_EQ(&TestManager::Instance(), &first);
    EXPECT_EQ(qf::FindAll<TestManager>().size(), 1u);
    EXPECT_TRUE(first.object().survivesLoads());
    EXPECT_EQ(TestManager::instance.get(), &first);
}

TEST_F(SingletonTest, DuplicateInALoadedSceneRemovesItselfAndTheFirstSurvives) {
    TestManager::Instance().value = 7;
    // Kept so that later checks can tell the original instance from a replacement, not just that
    // some instance exists.
    qf::Ref<TestManager> first = TestManager::instance;
    qf::Scenes::Register("WithDuplicate", [] { qf::Object::Create("Holder").AddComponent<TestManager>(); });

    qf::Scenes::LoadNow("WithDuplicate");
    qf::Engine::Step(1.0 / 60);  // the duplicate's removal is carried out at the end of the frame

    // An ASSERT, since Instance() further down would quietly create a new object if the first were
    // gone.
    ASSERT_TRUE(first.alive()) << "the first instance survived the load";
    EXPECT_EQ(TestManager::instance, first);
    EXPECT_EQ(TestManager::Instance().value, 7);
    qf::Object* holder = qf::Object::FindNamed("Holder");
    ASSERT_NE(holder, nullptr) << "the duplicate's object stays";
    EXPECT_EQ(holder->Get<TestManager>(), nullptr) << "only the component went";
    EXPECT_EQ(qf::FindAll<TestManager>().size(), 1u);

    // Loading the scene again does the same.
    qf::Scenes::LoadNow("WithDuplicate");
    qf::Engine::Step(1.0 / 60);
    EXPECT_EQ(TestManager::instance, first);
    EXPECT_EQ(qf::FindAll<TestManager>().size(), 1u);
}

TEST_F(SingletonTest, ADestroyedInstanceCountsAsAbsent) {
    TestManager::Instance();
    qf::Ref<TestManager> first = TestManager::instance;
    // Destroys the whole object, not just the component, and takes effect without a frame step.
    qf::DestroyNow(first->object());
    EXPECT_FALSE(TestManager::instance.alive());
    // get() throws for a destroyed instance rather than giving null, so code that is unsure has to
    // ask alive() first.
    EXPECT_THROW(TestManager::instance.get(), qf::MissingReferenceError);
    TestManager& second = TestManager::Instance();
    // `first` still refers to the destroyed component, so the new instance must not compare equal
    // to it.
    EXPECT_NE(TestManager::instance, first);
    EXPECT_EQ(second.object().name(), "TestManager");
    EXPECT_EQ(qf::FindAll<TestManager>().size(), 1u);
}

// Instance() is not called before the load, so the component from the scene takes the role. Its
// object keeps the name "Holder" instead of being named after the type, and it is made to survive
// loads too.
TEST_F(SingletonTest, FirstComponentPlacedInASceneBecomesTheInstance) {
    qf::Scenes::Register("WithDuplicate", [] { qf::Object::Create("Holder").AddComponent<TestManager>(); });
    qf::Scenes::LoadNow("WithDuplicate");
    ASSERT_TRUE(TestManager::instance.alive());
    EXPECT_EQ(TestManager::Instance().object().name(), "Holder");
    EXPECT_TRUE(TestManager::Instance().object().survivesLoads());
}

TEST_F(SingletonTest, InstanceAskedForWhileASceneIsBuiltIsTheOneThatStays) {
    // Creation callbacks are held back while a scene is built; the instance made there must still be the first.
    TestManager* madeInBuilder = nullptr;
    qf::Scenes::Register("WithDuplicate", [&] {
        // Asked for before the Holder gets its component, so this one must win even though the
        // load is still in progress. Writing to the captured local works because LoadNow runs the
        // builder before it returns.
        madeInBuilder = &TestManager::Instance();
        qf::Object::Create("Holder").AddComponent<TestManager>();
    });
    qf::Scenes::LoadNow("WithDuplicate");
    qf::Engine::Step(1.0 / 60);
    ASSERT_TRUE(TestManager::instance.alive());
    EXPECT_EQ(TestManager::instance.get(), madeInBuilder);
    EXPECT_EQ(TestManager::Instance().object().name(), "TestManager");
    EXPECT_EQ(qf::FindAll<TestManager>().size(), 1u);
}

TEST_F(SingletonTest, PlainSingletonIsMadeOnceOnFirstAccess) {
    PlainManager::ForgetInstance();
    // Other tests may already have built a PlainManager, so the check is for one more construction
    // and not for a total of one.
    int before = PlainManager::constructed;
    PlainManager& a = PlainManager::Instance();
    EXPECT_EQ(&PlainManager::Instance(), &a);
    EXPECT_EQ(PlainManager::constructed, before + 1);
    PlainManager::ForgetInstance();
}

// One call forgets every kind of game singleton: the plain base, the hand-written ones and the static registries.
TEST(SingletonRegistry, ForgetAllSingletonsForgetsEveryKind) {
    // Keeps the preferences and timers touched below in memory, away from whatever store is
    // installed for the process.
    qf::ScopedMemoryStore store;
    qf::ScopedWallClock clock(std::make_shared<qf::FakeWallClock>(qf::LocalDateTime::FromFields(2024, 6, 1, 10, 0, 0)));
    // A stub with fixed answers; the test asks whether a mapper is installed, not what it returns.
    struct NoMapper : IItemMapper {
        int64_t GetEnumName(const ItemEnumType&, const std::string&) override { return 0; }
        bool TryGetEnum(const ItemEnumType&, const std::string&, int64_t&) override { return false; }
        std::string GetItemId(const ItemEnumType&, int64_t) override { return ""; }
    };
    struct NoColours : IQuillfrayConfig {
        qf::Color GetColor(int) override { return {}; }
        std::shared_ptr<const qf::Material> GetMaterial(int) override { return nullptr; }
    };
    // `use` runs before the reset and `fresh` after it. A `fresh` check may call Instance() and so
    // create the singleton anew, which is fine as long as the old state is gone.
    struct Kind {
        const char* name;
        std::function<void()> use;    // leaves state behind
        std::function<bool()> fresh;  // true when that state is gone
    };
    // TryGetLimit needs somewhere to write its results. The lambda below captures both by
    // reference, and the values themselves are not checked.
    int32_t limit = 0, remaining = 0;
    const std::vector<Kind> kinds = {
        {"SingletonBaseNotMount", [] { PlainManager::Instance(); },
         [] {
             // Instance() constructs an object only when none exists, so a count that rises by
             // exactly one proves that the old object was forgotten.
             const int before = PlainManager::constructed;
             PlainManager::Instance();
             return PlainManager::constructed == before + 1;
         }},
        {"EventManager",
         [] {
             // The descriptor is a temporary here and is built again in the check; both find the
             // same channel because the key is the same.
             EventManager::Instance().AddListener(
                 EventDesc<>("registry_probe"),
                 EventManager::OnEventHandler::FromClosure([](const EventDesc<>&, const EventArgs&) {}));
         },
         [] { return EventManager::Instance().ListenerCount(EventDesc<>("registry_probe")) == 0; }},
        {"GM", [] { GM::Instance().Enabled = true; }, [] { return !GM::Instance().Enabled; }},
        {"ShopManager",
         [] {
             ShopManager::Instance().RegisterLimit({{Products::宝箱加速, 3}});
         },
         [&] { return !ShopManager::Instance().TryGetLimit(Products::宝箱加速, limit, remaining); }},
        {"PlayerAssetsManager", [] { PlayerAssetsManager::Instance().AssetEvent.Add([](auto&&...) {}); },
         [] { return PlayerAssetsManager::Instance().AssetEvent.size() == 0; }},
        {"CycleTimerManager",
         [] {
             CycleTimerManager::Instance().AddCycleTimer("probe", qf::WallClock::current().localNow(), 60);
             qf::Store::current().DeleteKey(CycleTimerManager::kStoreKey);  // only the instance remembers it now
         },
         [] { return CycleTimerManager::Instance().GetCycle("probe") == -1; }},
        {"SceneDataHolder", [] { SceneDataHolder::Put("Level", int32_t{7}); },
         [] { return SceneDataHolder::Data().empty(); }},
        {"ItemMapper", [] { ItemMapper::Init(std::make_shared<NoMapper>()); },
         [] { return !ItemMapper::IsInitialized(); }},
        {"QuillfrayConfig", [] { QuillfrayConfig::Init(std::make_shared<NoColours>()); },
         [] {
             // The test asks for a colour and takes the InvalidOperationError as the sign that no
             // configuration is installed. A returned colour means that the old one is still
             // there.
             try {
                 QuillfrayConfig::GetColor(0);
                 return false;
             } catch (const qf::InvalidOperationError&) {
                 return true;
             }
         }},
    };
    // State is left in the whole list before the single reset, so a kind that the call misses is
    // reported by name in the next loop.
    for (const Kind& kind : kinds) kind.use();
    ForgetAllSingletons();
    for (const Kind& kind : kinds) EXPECT_TRUE(kind.fresh()) << kind.name;
    // The checks above have created instances again, so they are dropped once more before other
    // tests run.
    ForgetAllSingletons();
}

}  // namespace
