// Object pools: callback order across lives, robustness against misuse, preload spreading, particle spawns and
// the pools' scene lifetime.
#include "engine/pool/pools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "engine/frame/time.h"
#include "engine/pool/playable.h"
#include "engine/render/particles.h"
#include "engine/world_modules.h"

namespace {

// Runs pooled objects through a test world and compares what their callbacks wrote with the
// expected order, place and parent. Probe components append to one static list, which outlives a
// test, so the fixture clears it before building its templates from JSON text. The tests then take
// and return instances of those templates through pools looked up by name, and step frames
// wherever a start, a destruction, a preload or an effect's end needs time to pass. Instances are
// mostly compared through Ref handles, because the objects behind raw pointers may be gone by
// then.
std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

// Casts each coordinate to int, which cuts toward zero: 1.0 prints as 1 and 0.9 as 0. The expected
// strings therefore suit whole-number positions only.
std::string Fmt(qf::Vector3 p) {
    auto r = [](float f) { return std::to_string(static_cast<int>(f)); };
    return "(" + r(p.x) + "," + r(p.y) + "," + r(p.z) + ")";
}

// Writes each callback with where the object stands and who its parent is at that moment.
struct PoolProbe : qf::Component {
    // Reads the position and parent when the callback runs, not afterwards, so an entry shows
    // whether the object was already placed by then. A root has no parent and is written as "-",
    // for example "create@(0,0,0) under -".
    void Note(const char* what) {
        auto* p = object().parent();
        Events().push_back(std::string(what) + "@" + Fmt(object().position()) + " under " +
                           (p ? p->name() : std::string("-")));
    }
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnDisabled() override { Note("disable"); }
};

// A stand-in effect that finishes after a given number of frames of play.
struct FakeEffect : qf::Component, qf::IPlayable {
    // A default only: the effect template of the fixture sets this to 3 through Describe.
    int playFrames = 2;
    // Still 0 before the first Play, so an effect that was never played already counts as
    // finished.
    int64_t endFrame = 0;
    int plays = 0;
    // Sets an absolute deadline from the current frame: played at frame 10 with playFrames 3, it
    // is finished from frame 13 on. Playing again moves the deadline and raises the count.
    void Play() override {
        ++plays;
        endFrame = qf::Time::frameCount() + playFrames;
    }
    bool finished() const override { return qf::Time::frameCount() >= endFrame; }
    // The string given here has to match the key under "fields" in the template text.
    template <class V>
    void Describe(V& v) {
        v("playFrames", playFrames);
    }
};

// Pastes the component text unquoted into the array of a root named "Item", so it must be valid
// JSON, with commas between several components. The result is null if the loaded asset is not a
// Template.
std::shared_ptr<const qf::Template> MakeTemplate(const std::string& path, const std::string& components) {
    auto asset = qf::Resources::FromText(
        R"({"type":"Template","root":{"name":"Item","components":[)" + components + "]}}", path);
    return std::dynamic_pointer_cast<const qf::Template>(asset);
}

class Pools : public ::testing::Test {
protected:
    // The component types are registered before the templates that name them are built.
    void SetUp() override {
        qf::Components::Register<PoolProbe>();
        qf::Components::Register<FakeEffect>();
        qf::InstallPoolModule();
        Events().clear();
        coin = MakeTemplate("Test/Coin", R"({"type":"PoolProbe"})");
        effect = MakeTemplate("Test/Effect", R"({"type":"FakeEffect","fields":{"playFrames":3}})");
    }
    // Members are destroyed in reverse order: the templates' references go first, then the log
    // capture, and the world last.
    qf::TestWorld world;
    qf::ScopedLogCapture log;
    std::shared_ptr<const qf::Template> coin, effect;
};

TEST_F(Pools, TakeReturnTakeRunsTheCallbacksAtTheFinalPlacementAndReusesTheInstance) {
    auto& pool = qf::Pools::Named("Combat");
    auto& parent = qf::Object::Create("Field");
    qf::Object* first = pool.Take(coin.get(), {1, 2, 3}, qf::Quaternion::identity(), &parent);
    ASSERT_NE(first, nullptr);
    // The whole list is compared, which also shows that OnStart has not run yet; it follows in the
    // next frame.
    EXPECT_EQ(Events(), (std::vector<std::string>{"create@(1,2,3) under Field", "enable@(1,2,3) under Field"}));
    qf::Ref<qf::Object> handle(first);
    world.Frames(1);
    EXPECT_EQ(Events().back(), "start@(1,2,3) under Field");

    Events().clear();
    pool.Return(*first);
    EXPECT_EQ(Events(), (std::vector<std::string>{"disable@(1,2,3) under Field"}));
    EXPECT_EQ(parent.childCount(), 0) << "the instance left its container at once";
    ASSERT_NE(first->parent(), nullptr);
    // A free instance hangs two levels below an object that bears the pool's name, with a holder
    // in between.
    EXPECT_EQ(first->parent()->parent()->name(), "Combat");
    EXPECT_FALSE(first->activeInTree());
    EXPECT_FALSE(pool.IsTaken(*first));
    EXPECT_EQ(pool.freeCount(*coin), 1);

    Events().clear();
    qf::Object* second = pool.Take(coin.get(), {4, 0, 0}, qf::Quaternion::identity());
    EXPECT_EQ(qf::Ref<qf::Object>(second), handle) << "the same instance comes back";
    EXPECT_EQ(second->parent(), nullptr) << "without a parent it is a root";
    // Two frames give a second OnStart every chance to show up in the list.
    world.Frames(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"enable@(4,0,0) under -"})) << "no second OnCreate or OnStart";
    // The count covers taken and free instances alike: one taken and none free gives 1.
    EXPECT_EQ(pool.count(*coin), 1);
}

TEST_F(Pools, MisuseIsLoggedAndNeverHandsOutADeadInstance) {
    auto& pool = qf::Pools::Named("Combat");
    EXPECT_EQ(pool.Take(nullptr, {}, qf::Quaternion::identity()), nullptr);
    EXPECT_TRUE(log->lines().empty()) << "a null template is quiet";

    // Double return: one OnDisabled, one warning.
    qf::Object* a = pool.Take(coin.get(), {}, qf::Quaternion::identity());
    pool.Return(*a);
    // Drops the create, enable and disable entries of the proper round trip, so the empty list
    // below speaks for the second return alone.
    Events().clear();
    pool.Return(*a);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Warning), 1u);
    EXPECT_TRUE(log->ContainsPart("returned twice"));

    // An instance destroyed while free is dropped.
    qf::Ref<qf::Object> dead(a);
    // No frame runs between this call and the next Take, so the pool has to pass over an instance
    // whose destruction is still pending.
    qf::Destroy(*a);
    qf::Object* b = pool.Take(coin.get(), {}, qf::Quaternion::identity());
    // Compared as handles, since a new object could be allocated at a dead one's address and make
    // raw pointers equal.
    EXPECT_NE(qf::Ref<qf::Object>(b), dead);
    world.Frames(1);
    EXPECT_FALSE(dead.alive());
    // The destroyed instance no longer counts; only b is left.
    EXPECT_EQ(pool.count(*coin), 1);
    pool.Return(*b);
    qf::Object* c = pool.Take(coin.get(), {}, qf::Quaternion::identity());
    EXPECT_EQ(c, b);

    // An instance destroyed while taken is never handed out after its return.
    qf::Ref<qf::Object> doomed(c);
    qf::Destroy(*c);
    pool.Return(*c);
    qf::Object* d = pool.Take(coin.get(), {}, qf::Quaternion::identity());
    EXPECT_NE(qf::Ref<qf::Object>(d), doomed);

    // A foreign object: error, destroyed at the end of the frame.
    log->Clear();
    auto& stranger = qf::Object::Create("Stranger");
    qf::Ref<qf::Object> strangerRef(&stranger);
    pool.Return(stranger);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Error,
                              "pool \"Combat\": \"Stranger\" was not taken from this pool; destroyed"));
    // Return only schedules the destruction, so the stranger outlives the call until the frame has
    // run.
    EXPECT_TRUE(strangerRef.alive());
    world.Frames(1);
    EXPECT_FALSE(strangerRef.alive());

    // An instance of another pool goes back to its own.
    auto& ui = qf::Pools::Named("UIPool");
    qf::Object* card = ui.Take(coin.get(), {}, qf::Quaternion::identity());
    // Handed to the wrong pool on purpose. The owner keeps the card and marks it free, as the
    // checks on ui show.
    pool.Return(*card);
    EXPECT_TRUE(ui.Owns(*card));
    EXPECT_FALSE(ui.IsTaken(*card));
    EXPECT_TRUE(log->ContainsPart("belongs to the pool \"UIPool\""));
}

TEST_F(Pools, PreloadIsSpreadEvenlyAndRunsNoCallbacks) {
    auto& pool = qf::Pools::Named("SoldierPool");
    // Asks for 6 instances spread over 100 frames; none is built by the call itself.
    pool.AddTemplate({coin, 6, 100});
    EXPECT_EQ(pool.count(*coin), 0);
    for (int k = 1; k <= 100; ++k) {
        world.Frames(1);
        // This is 6k/100 rounded up. Frame 1 gives 105/100 = 1, frame 16 still gives 195/100 = 1,
        // frame 17 gives 201/100 = 2, and the sixth instance arrives in frame 84 with 603/100 = 6.
        ASSERT_EQ(pool.count(*coin), (6 * k + 99) / 100) << "frame " << k;
    }
    EXPECT_EQ(pool.freeCount(*coin), 6);
    EXPECT_TRUE(Events().empty()) << "no OnCreate before the first take";
    qf::Object* o = pool.Take(coin.get(), {}, qf::Quaternion::identity());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Events().front(), "create@(0,0,0) under -");
    // The take moved a preloaded instance from free to taken instead of building a seventh.
    EXPECT_EQ(pool.count(*coin), 6);

    // Taken instances count toward the target.
    auto& other = qf::Pools::Named("Combat");
    other.Take(coin.get(), {}, qf::Quaternion::identity());
    other.Take(coin.get(), {}, qf::Quaternion::identity());
    // Two are already taken, so a target of 3 adds a single free instance.
    other.AddTemplate({coin, 3, 1});
    world.Frames(3);
    EXPECT_EQ(other.count(*coin), 3);
    EXPECT_EQ(other.freeCount(*coin), 1);
}

TEST_F(Pools, AParticleSpawnComesBackWhenItsEffectsHaveFinished) {
    auto& pool = qf::Pools::Named("Combat");
    qf::Object* fx = pool.TakeParticles(effect.get(), {}, qf::Quaternion::identity());
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Get<FakeEffect>()->plays, 1);
    // The template's effect plays for 3 frames, so after 2 it is still taken, and the third brings
    // it back.
    world.Frames(2);
    EXPECT_TRUE(pool.IsTaken(*fx));
    world.Frames(1);
    EXPECT_FALSE(pool.IsTaken(*fx)) << "returned in the frame its effect finished";

    // A spawn returned by hand first: the watch ends, no second return warning.
    qf::Object* again = pool.TakeParticles(effect.get(), {}, qf::Quaternion::identity());
    EXPECT_EQ(again, fx);
    pool.Return(*again);
    // Five frames outlast the 3 frames of play, so a watch still running would have returned the
    // instance a second time and logged a warning.
    world.Frames(5);
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Warning), 0u);
    EXPECT_EQ(pool.TakeParticles(nullptr, {}, qf::Quaternion::identity()), nullptr);
}

TEST_F(Pools, AParticleEmitterSpawnIsTakenBackOnceItsParticlesHaveDied) {
    qf::InstallWorldModules();
    // With a rate of 0, the burst at time 0 is the only source of particles. They live 0.2 s,
    // longer than the 0.1 s duration, so it is their death that decides the return.
    auto burst = MakeTemplate("Test/Burst", R"({"type":"ParticleEmitter","fields":{"duration":0.1,"loop":false,)"
                                            R"("rate":0,"startLifetime":0.2,"bursts":[{"at":0,"count":3}]}})");
    auto& pool = qf::Pools::Named("Combat");
    qf::Object* fx = pool.TakeParticles(burst.get(), {}, qf::Quaternion::identity());
    ASSERT_NE(fx, nullptr);
    world.Frames(5);  // 0.1 s: the particles still live
    EXPECT_TRUE(pool.IsTaken(*fx));
    // Brings the total to 20 frames, or 0.4 s at 0.02 s each, well past the 0.2 s lifetime.
    world.Frames(15);
    EXPECT_FALSE(pool.IsTaken(*fx));
    EXPECT_FALSE(fx->activeInTree());
}

TEST_F(Pools, APoolLivesAndDiesWithItsScene) {
    qf::Scenes::Register("PoolScene", [] {});
    auto& pool = qf::Pools::Named("Combat");
    qf::Object* o = pool.Take(coin.get(), {}, qf::Quaternion::identity());
    pool.Return(*o);
    qf::Ref<qf::Object> instance(o);
    EXPECT_EQ(qf::Pools::Find("Combat"), &pool);

    // The load takes effect within the call, with no frame needed. The reference `pool` must not
    // be used after it, as the old scene's pool is gone.
    qf::Scenes::LoadNow("PoolScene");
    EXPECT_FALSE(instance.alive());
    EXPECT_EQ(qf::Pools::Find("Combat"), nullptr);
    // A component keeps the name and resolves it at use: a fresh, empty pool.
    const std::string held = "Combat";
    // Named makes the pool when there is none, whereas Find above only looks it up and gave null.
    auto& fresh = qf::Pools::Named(held);
    EXPECT_EQ(fresh.count(*coin), 0);
    EXPECT_EQ(qf::Pools::Find(held), &fresh);
    qf::Object* reborn = fresh.Take(coin.get(), {}, qf::Quaternion::identity());
    EXPECT_NE(qf::Ref<qf::Object>(reborn), instance);
    EXPECT_EQ(Events().back(), "enable@(0,0,0) under -");
    // Takes the name out again so that the registration does not outlast this test.
    qf::Scenes::Unregister("PoolScene");
}

}  // namespace
