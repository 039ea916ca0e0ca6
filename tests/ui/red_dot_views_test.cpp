// Badge views: registration when enabled, the refresh about once a second, the last view of an id wins, a leaving
// view takes only its own registration away, and SetId moves a view.
#include "ui/red_dot_views.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screens_test_support.h"

namespace {

class RedDotViewsTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        StartRun();
        QuillfrayRedDotManager::Instance().Initialize();
        canvas = &Canvas();
    }
    template <class View>
    View& Make(const char* name, auto id) {
        qf::Object& o = qf::Object::Create(name, *canvas);
        o.SetActive(false);
        qf::Object& dot = qf::Object::Create("Dot", o);
        auto& v = o.AddComponent<View>();
        v.id = id;
        v.redDotView = qf::Ref<qf::Object>(&dot);
        o.SetActive(true);
        return v;
    }
    static bool Lit(const qf::Component& v) { return v.object().Find("Dot")->activeOwn(); }
    RedDotManager<std::string>& Dynamic() { return *QuillfrayRedDotManager::Instance().DynamicManager(); }
    qf::Object* canvas = nullptr;
};

TEST_F(RedDotViewsTest, AViewShowsAtOnceAndFollowsTheStateWithinASecond) {
    auto& store = Make<StaticRedDotView>("Store", StaticRedDots::商店);
    auto& unlock = Make<DynamicRedDotView>("Unlock", std::string("10001_解锁"));
    auto& breakthrough = Make<DynamicRedDotView>("Break", std::string("10001_突破"));
    EXPECT_FALSE(Lit(store));
    EXPECT_FALSE(Lit(unlock));
    EXPECT_TRUE(Lit(breakthrough)) << "always shown";

    Prefs().SetChip("10001", 20);  // Archer, locked, now holds its unlock need
    qf::RunSeconds(1.1);
    EXPECT_TRUE(Lit(unlock));
    EXPECT_FALSE(Lit(store)) << "the store's dot has no condition";
    // A view enabled between two refreshes shows the right state at once.
    auto& late = Make<DynamicRedDotView>("Late", std::string("10001"));
    EXPECT_TRUE(Lit(late));
}

TEST_F(RedDotViewsTest, TheLastViewOfAnIdWinsAndALeavingViewKeepsTheOthersRegistration) {
    auto& first = Make<DynamicRedDotView>("First", std::string("10001"));
    auto& second = Make<DynamicRedDotView>("Second", std::string("10001"));
    EXPECT_EQ(Dynamic().ViewOf("10001"), &second);
    first.object().SetActive(false);  // the earlier view leaves: the later one stays registered
    EXPECT_EQ(Dynamic().ViewOf("10001"), &second);
    Prefs().SetChip("10001", 20);
    qf::RunSeconds(1.1);
    EXPECT_TRUE(Lit(second));

    // A pooled card moves to another unit: its old id goes, the new one is its own.
    second.SetId("10000");
    EXPECT_EQ(Dynamic().ViewOf("10001"), nullptr);
    EXPECT_EQ(Dynamic().ViewOf("10000"), &second);
    first.object().SetActive(true);
    EXPECT_EQ(Dynamic().ViewOf("10001"), &first);
    // SetId works while the view is disabled too.
    first.SetEnabled(false);
    EXPECT_EQ(Dynamic().ViewOf("10001"), nullptr);
    first.SetId("20000");
    EXPECT_EQ(Dynamic().ViewOf("20000"), &first);
}

TEST_F(RedDotViewsTest, TheRefreshRunsAboutOnceASecond) {
    auto& unlock = Make<DynamicRedDotView>("Unlock", std::string("10001_解锁"));
    qf::RunSeconds(0.1);  // the first refresh has run
    Prefs().SetChip("10001", 20);
    qf::RunSeconds(0.5);
    EXPECT_FALSE(Lit(unlock)) << "not before the next refresh";
    qf::RunSeconds(0.6);
    EXPECT_TRUE(Lit(unlock));
}

}  // namespace
