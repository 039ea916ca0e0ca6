// Scene-object and plain-object singletons: creation by name, duplicate removal, survival across scene loads,
// destroyed instances counting as absent.
#include <gtest/gtest.h>

#include <string_view>

#include "core/framework/singleton_base.h"
#include "core/framework/singleton_not_mount.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"
#include "engine/content/scene.h"

namespace {

class TestManager : public SingletonBase<TestManager> {
public:
    static constexpr std::string_view kTypeName = "TestManager";
    int value = 0;
};

struct PlainManager : SingletonBaseNotMount<PlainManager> {
    static inline int constructed = 0;
    PlainManager() { ++constructed; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { qf::ResetWorld(); }
    void TearDown() override {
        qf::ResetWorld();
        qf::Scenes::Unregister("WithDuplicate");
    }
};

TEST_F(SingletonTest, InstanceCreatesOneObjectNamedAfterTheType) {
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
    qf::Ref<TestManager> first = TestManager::instance;
    qf::Scenes::Register("WithDuplicate", [] { qf::Object::Create("Holder").AddComponent<TestManager>(); });

    qf::Scenes::LoadNow("WithDuplicate");
    qf::Engine::Step(1.0 / 60);  // the duplicate's removal is carried out at the end of the frame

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
    qf::DestroyNow(first->object());
    EXPECT_FALSE(TestManager::instance.alive());
    EXPECT_THROW(TestManager::instance.get(), qf::MissingReferenceError);
    TestManager& second = TestManager::Instance();
    EXPECT_NE(TestManager::instance, first);
    EXPECT_EQ(second.object().name(), "TestManager");
    EXPECT_EQ(qf::FindAll<TestManager>().size(), 1u);
}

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
    PlainManager::ResetInstanceForTests();
    int before = PlainManager::constructed;
    PlainManager& a = PlainManager::Instance();
    EXPECT_EQ(&PlainManager::Instance(), &a);
    EXPECT_EQ(PlainManager::constructed, before + 1);
    PlainManager::ResetInstanceForTests();
}

}  // namespace
