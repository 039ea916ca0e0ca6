// The Animator: event crossings, the freeze inside an event, transitions and triggers, tempo handlers, pooling
// resets, delivery, load errors, keys and curves.
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <limits>

#include "anim_fixture.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/frame/engine.h"
#include "engine/frame/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/world_modules.h"

using qf::test::AnimAssets;
using qf::test::Journal;
using qf::test::Listener;
using Strings = std::vector<std::string>;

namespace {

class Animation : public ::testing::Test {
protected:
    // The journal outlives a test, so entries of the previous one are dropped first.
    void SetUp() override { Journal().clear(); }
    void TearDown() override { qf::Time::SetTimeScale(1); }

    // The name doubles as the listener's label, so the events of a unit "A" appear as "A:End". The
    // listener sits on the animator's own object, where clip events are delivered.
    qf::Animator& Make(std::shared_ptr<const qf::AnimGraph> graph, const std::string& name = "Unit") {
        auto& o = qf::Object::Create(name);
        o.AddComponent<Listener>().label = name;
        auto& a = o.AddComponent<qf::Animator>();
        a.SetController(std::move(graph));
        return a;
    }
    // One frame whose scaled delta is `dt` (the real delta is capped, so long frames use the time scale).
    static void Frame(double dt) {
        // For dt 2.6 the real step is 0.25 at time scale 10.4; for 0.1 it is 0.1 at scale 1. A dt
        // of 0 still steps 0.1 of real time but at scale 0, which tests a stopped clock and avoids
        // dividing by zero.
        const double real = dt > 0 ? std::min(dt, 0.25) : 0.1;
        qf::Time::SetTimeScale(static_cast<float>(dt / real));
        qf::Engine::Step(real);
        qf::Time::SetTimeScale(1);
    }

    // Declared before assets, so the world is set up first and torn down last.
    qf::TestWorld world;
    AnimAssets assets;
};

TEST_F(Animation, EventCrossings) {
    // rate goes into the graph's Rate parameter, speed into the animator itself. An event at 0
    // counts as crossed on entry: 2.6 s of Loop covers two full rounds of three events and then e0
    // and e50. Ten or fifteen frames of 0.1 test that rounding in the sum neither skips nor
    // repeats an event that lies on a frame boundary.
    struct Case {
        const char* name;
        const char* state;
        std::vector<double> frames;
        float rate = 1;
        float speed = 1;
        bool disabled = false;
        Strings fired;
    } cases[] = {
        {"one-shot in quarters", "Once", {0.25, 0.25, 0.25, 0.25}, 1, 1, false, {"e0", "e50", "e100"}},
        {"one long looping frame", "Loop", {2.6}, 1, 1, false,
         {"e0", "e50", "e100", "e0", "e50", "e100", "e0", "e50"}},
        {"speed 0", "Loop", {0.5, 0.5}, 1, 0, false, {}},
        {"time scale 0", "Loop", {0.0, 0.0}, 1, 1, false, {}},
        {"disabled", "Loop", {0.5, 0.5}, 1, 1, true, {}},
        {"rate parameter 2", "Once", {0.25, 0.25}, 2, 1, false, {"e0", "e50", "e100"}},
        {"event on frame boundaries", "Once", std::vector<double>(10, 0.1), 1, 1, false, {"e0", "e50", "e100"}},
        {"looping tenths", "Loop", std::vector<double>(15, 0.1), 1, 1, false, {"e0", "e50", "e100", "e0", "e50"}},
    };
    for (const Case& c : cases) {
        // All cases name their object Unit, so the world and the journal are both reset to keep
        // the events of one case out of the next.
        qf::ResetWorld();
        Journal().clear();
        auto& a = Make(assets.Graph(c.state));
        a.SetFloat("Rate", c.rate);
        a.SetSpeed(c.speed);
        if (c.disabled) a.SetEnabled(false);
        for (double dt : c.frames) Frame(dt);
        Strings fired;
        // Cuts the five characters of "Unit:".
        for (auto& e : Journal()) fired.push_back(e.substr(5));
        EXPECT_EQ(fired, c.fired) << c.name;
    }
}

TEST_F(Animation, ReEntryFiresTheZeroEventAgain) {
    auto& a = Make(assets.Graph("Loop"));
    Frame(0.25);
    a.SetTrigger("Go");
    Frame(0.25);  // Loop -> Once, enters and fires Once's 0 event
    // Once stands at 0.25 here, so a full second goes past its end. It does not loop, so the
    // surplus fires nothing more.
    Frame(1.0);   // Once ends: e50, e100
    Frame(0.25);  // exit time 1 reached: back to Loop, its 0 event again
    EXPECT_EQ(Journal(), (Strings{"Unit:e0", "Unit:e0", "Unit:e50", "Unit:e100", "Unit:e0"}));
    EXPECT_TRUE(a.IsInState("Loop"));

    // An any-state transition marked toSelf re-enters the current state (and fires its 0 event again).
    assets.Write("Anim/SelfGraph", R"({"type": "AnimGraph", "parameters": [{"name": "Go", "kind": "trigger"}],
        "states": [{"name": "Loop", "clip": "Anim/Loop"}],
        "transitions": [{"from": "*", "to": "Loop", "toSelf": true, "when": [{"param": "Go"}]}]})");
    // The unit from the first half is still running, so this one gets its own name and its entries
    // are picked out by label.
    auto& b = Make(qf::Resources::Load<qf::AnimGraph>("Anim/SelfGraph"), "Self");
    Frame(0.25);
    b.SetTrigger("Go");
    Frame(0.25);
    EXPECT_EQ(qf::test::JournalWith("Self:"), (Strings{"Self:e0", "Self:e0"}));
    // Re-entry set the time back to 0 and the frame then added 0.25. Without it the clip would
    // stand at 0.5.
    EXPECT_NEAR(b.state().normalizedTime, 0.25f, 1e-6f);
}

TEST_F(Animation, SpeedSetToZeroInsideAnEventHoldsTheRestOfTheFrame) {
    auto& a = Make(assets.Graph("Skill"));
    // Changes the animator from inside its own event, in the middle of a frame's advance.
    a.object().Get<Listener>()->onEvent = [&](std::string_view e) {
        if (e == "SkillOn") a.SetSpeed(0);  // the throw starts: the caster stands still
    };
    // This frame alone would cross 0.3 and 0.9. The speed falls to 0 at the first event, so the
    // remaining 0.7 s is dropped and SkillOff does not fire.
    Frame(1.0);
    EXPECT_EQ(Journal(), (Strings{"Unit:SkillOn"}));
    EXPECT_NEAR(a.state().normalizedTime, 0.3f, 1e-6f) << "the clip time stays at the event";
    Frame(0.5);
    EXPECT_EQ(Journal().size(), 1u) << "frozen";
    a.SetSpeed(1);
    // Continues from 0.3 to 0.8, then past 0.9 in the next frame. SkillOn must not fire again
    // although the clip resumes exactly on it.
    Frame(0.5);
    Frame(0.5);
    EXPECT_EQ(Journal(), (Strings{"Unit:SkillOn", "Unit:SkillOff"}));
    // A non-finite speed would poison the clip time: refused with a warning.
    qf::ScopedLogCapture log;
    a.SetSpeed(std::numeric_limits<float>::quiet_NaN());
    // The refused value leaves the earlier speed of 1 in place.
    EXPECT_FLOAT_EQ(a.speed(), 1.0f);
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "Animator: speed must be finite"));
}

TEST_F(Animation, TriggersAndTransitions) {
    // Captures from the start, so the warning count near the end covers the whole test.
    qf::ScopedLogCapture log;
    auto& a = Make(assets.Graph("Loop"));
    // Set, then used by the transition.
    a.SetTrigger("Go");
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Once"));
    // Taking the transition uses the trigger up; one left set could fire again later.
    EXPECT_FALSE(a.IsTriggerSet("Go"));
    // Exit time 1: the frame that reaches the end still plays Once, the next one leaves it.
    Frame(0.85);
    EXPECT_TRUE(a.IsInState("Once"));
    // Once was entered with 0.1 s and is at 0.95 after the last frame. This one reaches the end,
    // and the short frame after it is the one that leaves.
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Once"));
    Frame(0.01);
    EXPECT_TRUE(a.IsInState("Loop"));

    // Reset before the update: no transition.
    a.SetTrigger("Go");
    a.ResetTrigger("Go");
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Loop"));

    // Skill1's only transition is from any state but not to itself: inside Skill it waits, set, until Skill is left.
    a.SetTrigger("Skill1");
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Skill"));
    a.SetTrigger("Skill1");
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Skill"));
    EXPECT_TRUE(a.IsTriggerSet("Skill1"));
    // Skill1 is still set as well. From Skill only the Attack transition can be taken, so Skill1
    // stays waiting.
    a.SetTrigger("MeleeAttack");
    Frame(0.1);  // any-state transitions in file order: Attack comes first
    EXPECT_TRUE(a.IsInState("Attack"));
    EXPECT_TRUE(a.IsTriggerSet("Skill1"));
    Frame(0.1);
    EXPECT_TRUE(a.IsInState("Skill")) << "the kept trigger fires once Skill was left";

    // Unknown and wrong-kind parameters: one warning each per animator, no effect, neutral reads.
    for (int i = 0; i < 3; ++i) {
        a.SetTrigger("BoxIsOpen");
        a.SetFloat("Dead", 2.0f);
        EXPECT_FALSE(a.GetFlag("Nope"));
    }
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "Animator on Unit: no parameter \"BoxIsOpen\""));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "Animator on Unit: parameter \"Dead\" is not a float"));
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Warning), 3u);
    // The SetFloat with the wrong kind must not have touched the flag.
    EXPECT_FALSE(a.GetFlag("Dead"));
    EXPECT_EQ(qf::Animator::ParamId("MoveSpeed"), qf::Animator::ParamId("MoveSpeed"));
    // The hash has its top bit set, so the cast turns it into a negative int32_t, the type ParamId
    // is compared as.
    EXPECT_EQ(qf::Animator::ParamId("a"), static_cast<int32_t>(0xe40c292cu)) << "FNV-1a 32-bit";
}

// The attack tempo: entering Attack sets its rate parameter so the 1.5 s swing lasts 0.5 s. Each animator keeps
// the behaviour its handler found on first use.
struct Marker : qf::Component {
    std::string id;
};
// Created separately for each animator, which is why it can keep found as a member without mixing
// up two units that share one graph.
struct TempoHandler : qf::AnimStateHandler {
    // Entries per second: 2 times the length of 1.5 s gives a rate of 3, and 1.5 s played at 3
    // lasts 0.5 s.
    float frequency = 2;
    qf::Ref<Marker> found;
    // Names the fields that "fields" in the graph may set. A name not listed here is a load error,
    // as LoadErrorsNameThePath checks.
    template <class V>
    void Describe(V& v) {
        v("frequency", frequency);
    }
    void OnAnimStateEntered(qf::Animator& a, const qf::AnimStateInfo& s) override {
        // The search starts at the animator's own object and goes up. A handle once found is kept,
        // so it may have died by a later entry, hence the alive() check below.
        if (found.empty()) found = a.object().FindInParents<Marker>();
        a.SetFloat("AttackSpeedMultiplier", frequency * s.length);
        Journal().push_back("enter:" + (found.alive() ? found->id : std::string("?")));
    }
};

TEST_F(Animation, EntryHandlersSetTheTempoPerAnimator) {
    // Must come before the graph is loaded, since an unregistered handler type makes the load
    // fail.
    qf::AnimStateHandlers::Register<TempoHandler>("TempoHandler");
    auto graph = assets.Graph("Loop", R"(, "handlers": [{"type": "TempoHandler", "fields": {"frequency": 2}}])");
    auto& a = Make(graph, "A");
    auto& b = Make(graph, "B");
    // Added after Make but before the first entry into Attack, which is when the handler looks. A
    // finds the marker on itself, B the one on its parent.
    a.object().AddComponent<Marker>().id = "a";
    auto& parent = qf::Object::Create("Root");
    parent.AddComponent<Marker>().id = "root";
    b.object().SetParent(parent);

    a.SetTrigger("MeleeAttack");
    b.SetTrigger("MeleeAttack");
    Frame(0.25);
    EXPECT_FLOAT_EQ(a.GetFloat("AttackSpeedMultiplier"), 3.0f);
    // At rate 3 each frame of 0.25 s plays 0.75 s of the clip, so two frames reach its end at 1.5
    // s.
    Frame(0.25);  // 0.5 s into the swing: the end event at normalised 1
    EXPECT_EQ(Journal(), (Strings{"enter:a", "enter:root", "A:End", "B:End"}));
    ASSERT_EQ(a.HandlersOf("Attack").size(), 1u);
    // The graph is shared, but the handler objects must not be.
    EXPECT_NE(a.HandlersOf("Attack")[0], b.HandlersOf("Attack")[0]);
}

// Sets a flag on the animator of its object when created (before the animator's own creation).
struct FlagAtCreate : qf::Component {
    void OnCreate() override { Get<qf::Animator>()->SetFlag("Dead", true); }
};

TEST_F(Animation, PoolReuseResetsToDefaultsAndRestoresRagdollBones) {
    qf::InstallWorldModules();
    auto& a = Make(assets.Graph("Loop"));
    auto& bone = qf::Object::Create("Spine", a.object());
    bone.SetLocalPosition({0, 1, 0});
    bone.AddComponent<qf::RigidBody>().SetKinematic(true);
    // The animator records the bone's pose when it is created.
    auto& unit = a.object();
    // Deactivated before copying, so the copy starts inactive like a pooled unit and comes alive
    // only when it is activated below.
    unit.SetActive(false);
    auto& pooled = qf::Instantiate(unit);
    auto& anim = *pooled.Get<qf::Animator>();
    pooled.SetActive(true);

    anim.SetFlag("Dead", true);
    anim.SetSpeed(0.5f);
    anim.SetTrigger("Go");
    // Go takes the animator out of its default state, so the later return to Loop proves a reset.
    Frame(0.1);
    EXPECT_TRUE(anim.IsInState("Once"));
    pooled.Find("Spine")->SetLocalPosition({3, -2, 0});  // the ragdoll dropped it

    pooled.SetActive(false);
    anim.SetTrigger("Skill1");  // written while inactive: kept for the next life
    // Activation starts a new life: default state, default parameters and the recorded bone pose,
    // while the speed set before stays.
    pooled.SetActive(true);
    EXPECT_TRUE(anim.IsInState("Loop"));
    EXPECT_FALSE(anim.GetFlag("Dead"));
    EXPECT_FLOAT_EQ(anim.speed(), 0.5f) << "speed is a field, not runtime state";
    EXPECT_EQ(pooled.Find("Spine")->localPosition(), qf::Vector3(0, 1, 0));
    // The trigger written while inactive survived the reset and now leads from Loop to Skill.
    Frame(0.1);
    EXPECT_TRUE(anim.IsInState("Skill"));

    // A flag written by an earlier component's creation, before the animator's own, survives it.
    auto& box = qf::Object::Create("Box");
    // Kept inactive while components are added, so their creation waits for SetActive(true) and
    // FlagAtCreate, added first, runs before the animator.
    box.SetActive(false);
    box.AddComponent<FlagAtCreate>();
    box.AddComponent<qf::Animator>().SetController(assets.Graph("Loop"));
    box.SetActive(true);
    EXPECT_TRUE(box.Get<qf::Animator>()->GetFlag("Dead"));
}

TEST_F(Animation, TemplatesAndCopiesTakeTheControllerAndSpeedOnly) {
    assets.Graph("Loop");  // writes Anim/GraphLoop0
    auto tpl = std::dynamic_pointer_cast<const qf::Template>(qf::Resources::FromText(
        R"({"type": "Template", "root": {"name": "Unit", "components": [
            {"type": "Animator", "fields": {"controller": {"$asset": "Anim/GraphLoop0"}, "speed": 2}}]}})",
        "Units/Unit"));
    // Fatal on failure, because the next line dereferences the template.
    ASSERT_TRUE(tpl);
    auto& unit = qf::Instantiate(*tpl);
    auto& a = *unit.Get<qf::Animator>();
    EXPECT_EQ(a.graph(), qf::Resources::Load<qf::AnimGraph>("Anim/GraphLoop0"));
    EXPECT_FLOAT_EQ(a.speed(), 2.0f);
    // Gives the original a different state and parameter value, so that a copy taking them over
    // would be noticed.
    a.SetTrigger("Go");
    a.SetFloat("Rate", 0.5f);
    Frame(0.1);
    ASSERT_TRUE(a.IsInState("Once"));

    auto& copy = *qf::Instantiate(unit).Get<qf::Animator>();
    EXPECT_EQ(copy.graph(), a.graph());
    EXPECT_FLOAT_EQ(copy.speed(), 2.0f);
    EXPECT_TRUE(copy.IsInState("Loop")) << "runtime state is never copied";
    // 1 is the default declared in the graph; the original holds 0.5.
    EXPECT_FLOAT_EQ(copy.GetFloat("Rate"), 1.0f);
    EXPECT_EQ(copy.graph()->clips().size(), 4u);
    // The clips follow the order of the graph's states: Loop, Once, Skill, Attack.
    EXPECT_EQ(copy.graph()->clips()[3]->name(), "Attack");
}

// Placed between two listeners in the test below, to show that a throwing receiver does not stop
// the ones after it.
struct Thrower : qf::Component, qf::IClipEventReceiver {
    void OnClipEvent(std::string_view) override { throw std::runtime_error("listener broke"); }
};
// The game-style relay: hears clip events and passes them to the root as the named message.
struct Relay : qf::Component, qf::IClipEventReceiver {
    // The receiver on the root is reached only through this message, since the animator itself
    // delivers to its own object alone.
    void OnClipEvent(std::string_view name) override { qf::SendNamed(object().root(), "OnAnimatorEvent", name); }
};
struct RootReceiver : qf::Component, qf::IAnimatorEventReceiver {
    void OnAnimatorEvent(std::string_view name) override { Journal().push_back("root:" + std::string(name)); }
};

TEST_F(Animation, EventsReachReceiversOnTheAnimatorsObjectOnly) {
    qf::ScopedLogCapture log;
    auto& root = qf::Object::Create("Unit");
    root.AddComponent<RootReceiver>();
    root.AddComponent<Listener>().label = "parent";
    auto& model = qf::Object::Create("Model", root);
    model.AddComponent<Listener>().label = "first";
    model.AddComponent<Thrower>();
    auto& off = model.AddComponent<Listener>();
    off.label = "disabled";
    // Still expected in the journal: a disabled component keeps receiving clip events.
    off.SetEnabled(false);
    model.AddComponent<Relay>();
    qf::Object::Create("Child", model).AddComponent<Listener>().label = "child";
    model.AddComponent<qf::Animator>().SetController(assets.Graph("Skill"));

    // Crosses SkillOn at 0.3 but not SkillOff at 0.9, so each receiver gets exactly one event.
    Frame(0.5);
    // Receivers are called in the order they were added. The listeners on the parent and the child
    // are absent.
    EXPECT_EQ(Journal(), (Strings{"first:SkillOn", "disabled:SkillOn", "root:SkillOn"}));
    EXPECT_TRUE(log->ContainsPart("listener broke"));
    // One throw gives one error entry.
    EXPECT_EQ(log->CountLevel(qf::LogLevel::Error), 1u);
}

TEST_F(Animation, LoadErrorsNameThePath) {
    // Needed by the last case: with the type unknown, the load would fail before it looked at the
    // fields.
    qf::AnimStateHandlers::Register<TempoHandler>("TempoHandler");
    struct Case {
        const char* what;
        const char* text;
        // Compared in full, so the path to the faulty element is part of what is checked.
        const char* message;
    } cases[] = {
        {"event after the end", R"({"type": "AnimClip", "length": 1, "events": [{"at": 1.2, "name": "x"}]})",
         "Bad/Asset.events[0].at: must lie in [0, 1]"},
        {"zero length", R"({"type": "AnimClip", "length": 0})", "Bad/Asset.length: must be greater than 0"},
        {"curve on the animated object", R"({"type": "AnimClip", "length": 1,
            "curves": [{"path": "", "channel": "euler", "keys": [[0, 0, 0, 0]]}]})",
         "Bad/Asset.curves[0].path: must name a descendant (not \"\")"},
        {"unknown parameter", R"({"type": "AnimGraph", "states": [{"name": "A", "clip": "Anim/Loop"}],
            "transitions": [{"from": "A", "to": "A", "when": [{"param": "Nope"}]}]})",
         "Bad/Asset.transitions[0].when[0].param: unknown parameter \"Nope\""},
        {"greater on a flag", R"({"type": "AnimGraph", "parameters": [{"name": "Dead", "kind": "flag"}],
            "states": [{"name": "A", "clip": "Anim/Loop"}],
            "transitions": [{"from": "*", "to": "A", "when": [{"param": "Dead", "greater": 0}]}]})",
         "Bad/Asset.transitions[0].when[0]: the flag \"Dead\" needs \"is\""},
        {"missing clip", R"({"type": "AnimGraph", "states": [{"name": "A", "clip": "Anim/None"}]})",
         "Bad/Asset.states[0].clip: no clip at \"Anim/None\""},
        {"duplicate state", R"({"type": "AnimGraph", "states": [{"name": "A", "clip": "Anim/Loop"},
            {"name": "A", "clip": "Anim/Once"}]})",
         "Bad/Asset.states[1]: duplicate state \"A\""},
        {"unknown handler", R"({"type": "AnimGraph", "states": [{"name": "A", "clip": "Anim/Loop",
            "handlers": [{"type": "Nobody"}]}]})",
         "Bad/Asset.states[0].handlers[0].type: unknown state handler type \"Nobody\""},
        {"unknown handler field", R"({"type": "AnimGraph", "states": [{"name": "A", "clip": "Anim/Loop",
            "handlers": [{"type": "TempoHandler", "fields": {"tempo": 1}}]}]})",
         "Bad/Asset.states[0].handlers[0].TempoHandler: TempoHandler has no field 'tempo'"},
    };
    for (const Case& c : cases) {
        try {
            qf::Resources::FromText(c.text, "Bad/Asset");
            // Reached only if the text loads without complaint, which is a failure for every case.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const qf::JsonError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

// Empty because only its enabled flag matters; the key in the clip refers to it by its type name.
struct Opener : qf::Component {};

TEST_F(Animation, KeysFireOncePerCrossingAndCurvesWriteDescendants) {
    // An empty path in a key means the animated object itself, which a curve is not allowed to
    // target. The hinge goes from 0 to -80 degrees at 0.5 and back to 0 at 1.
    assets.Write("Anim/Box", R"({"type": "AnimClip", "length": 1, "loop": true,
        "keys": [{"at": 0.5, "path": "", "component": "Opener", "enabled": true},
                 {"at": 0.75, "path": "Lid", "active": false}],
        "curves": [{"path": "Lid/Hinge", "channel": "euler", "keys": [[0, 0, 0, 0], [0.5, -80, 0, 0], [1, 0, 0, 0]]}]})");
    assets.Write("Anim/BoxGraph", R"({"type": "AnimGraph", "states": [{"name": "Open", "clip": "Anim/Box"}]})");
    auto& box = qf::Object::Create("Box");
    auto& opener = box.AddComponent<Opener>();
    // Starts off, so the key at 0.5 makes a visible change.
    opener.SetEnabled(false);
    auto& lid = qf::Object::Create("Lid", box);
    auto& hinge = qf::Object::Create("Hinge", lid);
    auto& a = box.AddComponent<qf::Animator>();
    a.SetController(qf::Resources::Load<qf::AnimGraph>("Anim/BoxGraph"));

    Frame(0.25);
    // Halfway between the keys at 0 and 0.5 the curve gives -40, which reads back as 320 because
    // angles are returned as positive values.
    EXPECT_NEAR(hinge.localEulerAngles().x, 320.0f, 1e-3f) << "-40 degrees, a quarter through";
    EXPECT_FALSE(opener.enabled());
    Frame(0.25);
    EXPECT_TRUE(opener.enabled());
    opener.SetEnabled(false);  // keys never undo themselves, and fire again only at the next crossing
    // t = 0.625, between the two keys, so the opener must stay as the test left it.
    Frame(0.125);
    EXPECT_FALSE(opener.enabled());
    EXPECT_TRUE(lid.activeOwn());
    // t = 0.75 lands exactly on the Lid key, which counts as crossed.
    Frame(0.125);
    EXPECT_FALSE(lid.activeOwn());
    lid.SetActive(true);
    Frame(0.5);  // t = 1.25: the next loop's key at 0.5 is not crossed yet
    EXPECT_FALSE(opener.enabled());
    Frame(0.25);  // t = 1.5
    EXPECT_TRUE(opener.enabled());

    // Disabled: nothing is written.
    hinge.SetLocalEulerAngles({0, 10, 0});
    a.SetEnabled(false);
    // An enabled animator would move on to 1.8 and write about -32 degrees to x and 0 to y,
    // overwriting the pose set by hand.
    Frame(0.3);
    EXPECT_NEAR(hinge.localEulerAngles().y, 10.0f, 1e-4f);
    EXPECT_NEAR(hinge.localEulerAngles().x, 0.0f, 1e-4f);
}

}  // namespace
