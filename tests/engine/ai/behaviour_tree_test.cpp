// Behaviour trees: composites over scripted leaves, the owner's lifecycle, parameters and agents, blackboards,
// load errors.
#include "engine/ai/behaviour_tree.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ai/blackboard.h"
#include "engine/ai/tree_owner.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "engine/object/object.h"

using qf::TaskStatus;
using Strings = std::vector<std::string>;

namespace {

// Records the order in which Scripted leaves run and are stopped. It is shared by every tree in
// the process, so SetUp() clears it, and a test that builds several trees in a loop must clear it
// for each one.
Strings g_trace;

// Stands for a component that tasks need on their owner; hits tells whether HitMarker really ran.
struct Marker : qf::Component {
    int hits = 0;
};
// Carries no data. It is registered so that the name "StandbyState" resolves to a component type
// when a tree is loaded.
struct StandbyState : qf::Component {};

// Logs its id and answers what the blackboard variable of that id says ("success", "failure", "running").
class Scripted : public qf::TreeAction<> {
public:
    // Serves twice: as the entry in the trace and as the name of the blackboard variable holding
    // the result.
    qf::TreeParam<std::string> id;
    template <class V>
    void Describe(V& v) {
        // The name given here is the key accepted under "params" in the tree's JSON. A key that is
        // not described, such as "speed", is a load error.
        v("id", id);
    }
    TaskStatus Run() override {
        std::string name = id.Get();
        g_trace.push_back(name);
        // Read again on every run, so a test can change a leaf's result between two ticks.
        std::string r = blackboard()->Get<std::string>(name);
        // Any text other than "running" or "failure" counts as success, and so does a variable
        // that was never set. Tests therefore only set the leaves that should not succeed.
        return r == "running" ? TaskStatus::Running : r == "failure" ? TaskStatus::Failure : TaskStatus::Success;
    }
    // Called when a running leaf is cut short by a switch to another case, by Stop() or by a new
    // tree. A leaf that finished by itself adds no such entry: "standby" in the switch test leaves
    // none.
    void OnStopped() override { g_trace.push_back(id.Get() + " stopped"); }
};

// Keeps its count in the task instance, which reveals whether an owner reuses its tasks and
// whether two owners share them.
class Counting : public qf::TreeAction<> {
public:
    int runs = 0;
    TaskStatus Run() override {
        ++runs;
        return TaskStatus::Success;
    }
};

class HitMarker : public qf::TreeAction<Marker> {
public:
    TaskStatus Run() override {
        // agent() can be used without a check, because without a Marker on the owner the task
        // fails before Run() is reached.
        ++agent()->hits;
        return TaskStatus::Success;
    }
};

// Check() itself can't answer false; a false result comes from the owner having no Marker.
class HasMarker : public qf::TreeCondition<Marker> {
public:
    bool Check() override { return true; }
};

class Throwing : public qf::TreeCondition<> {
public:
    bool Check() override { throw std::runtime_error("sensor broke"); }
};

// Keeps what its parameters read.
class Probe : public qf::TreeAction<> {
public:
    qf::TreeParam<float> distance;
    qf::TreeParam<qf::Ref<Marker>> who;
    qf::TreeParam<qf::Ref<qf::Object>> boss;
    qf::TreeParam<qf::TreeComponentType> state;
    qf::TreeParam<qf::TreeLayerMask> mask;
    // Starts at -1 so that a default of 0 read from the blackboard can be told apart from a
    // parameter that was never read.
    float readDistance = -1;
    Marker* readWho = nullptr;
    bool bossAlive = false;
    template <class V>
    void Describe(V& v) {
        v("distance", distance);
        v("who", who);
        v("boss", boss);
        v("state", state);
        v("mask", mask);
    }
    // Copies what the parameters give during the tick, so the test can compare it afterwards. The
    // state and mask constants are not copied; the test reads them from the parameters themselves.
    TaskStatus Run() override {
        readDistance = distance.Get();
        readWho = who.Get().tryGet();
        bossAlive = boss.Get().alive();
        return TaskStatus::Success;
    }
};

class TreeTest : public ::testing::Test {
protected:
    qf::TestWorld world;
    // Created anew for each test, so the message counts start from zero.
    qf::ScopedLogCapture log;

    // Names are looked up while a tree is parsed, and an unknown one is a load error. Tasks and
    // components must therefore be registered before any test calls Tree().
    void SetUp() override {
        qf::InstallBehaviourTreeModule();
        qf::TreeTasks::Register<Scripted>("Scripted");
        qf::TreeTasks::Register<Counting>("Counting");
        qf::TreeTasks::Register<HitMarker>("HitMarker");
        qf::TreeTasks::Register<HasMarker>("HasMarker");
        qf::TreeTasks::Register<Probe>("Probe");
        qf::TreeTasks::Register<Throwing>("Throwing");
        qf::Components::Register<Marker>();
        qf::Components::Register<StandbyState>();
        g_trace.clear();
    }

    // Wraps a root node in a complete asset and parses it, throwing qf::JsonError if it is
    // malformed. The path matters: its last part becomes the tree's name, and the whole path opens
    // the error messages. The result is null if the asset is not a behaviour tree.
    static std::shared_ptr<const qf::BehaviourTree> Tree(const std::string& root, const std::string& path = "AI/Test") {
        auto asset = qf::Resources::FromText(R"({"type": "BehaviourTree", "root": )" + root + "}", path);
        return std::dynamic_pointer_cast<const qf::BehaviourTree>(asset);
    }
    // The id is pasted into the JSON without escaping, so it must be plain text without quotes or
    // backslashes.
    static std::string Leaf(const std::string& id) {
        return R"({"node": "Action", "task": "Scripted", "params": {"id": ")" + id + R"("}})";
    }

    // A unit root with a blackboard and an owner (started on enable once a tree is set).
    struct Unit {
        // These pointers own nothing and become invalid once the object is destroyed.
        qf::Object* obj;
        qf::Blackboard* board;
        qf::TreeOwner* owner;
    };
    Unit MakeUnit(std::shared_ptr<const qf::BehaviourTree> tree, const std::string& name = "Unit") {
        auto& o = qf::Object::Create(name);
        auto& b = o.AddComponent<qf::Blackboard>();
        auto& owner = o.AddComponent<qf::TreeOwner>();
        // The tree must be set before Start(), since setting one does not start it. Start()
        // doesn't tick either, so a test can still fill the blackboard before the first Tick().
        owner.SetTree(std::move(tree));
        owner.Start();
        return {&o, &b, &owner};
    }
};

// ---------------------------------------------------------------- composites

TEST_F(TreeTest, CompositesOverLeafResults) {
    struct Row {
        const char* name;
        std::string root;
        // Variables to set before the tick, as pairs of leaf id and result; leaves not listed
        // succeed.
        std::vector<std::pair<const char*, const char*>> results;
        TaskStatus expected;
        // The leaves expected to run, in order. It catches a composite that returns the right
        // status but runs a child it should have skipped.
        Strings trace;
    };
    const std::string seq = R"({"node": "Sequence", "children": [)" + Leaf("a") + "," + Leaf("b") + "]}";
    const std::string sel = R"({"node": "Selector", "children": [)" + Leaf("a") + "," + Leaf("b") + "]}";
    const Row rows[] = {
        {"sequence, all succeed", seq, {}, TaskStatus::Success, {"a", "b"}},
        {"sequence stops at a failure", seq, {{"a", "failure"}}, TaskStatus::Failure, {"a"}},
        {"selector stops at a success", sel, {}, TaskStatus::Success, {"a"}},
        {"selector, all fail", sel, {{"a", "failure"}, {"b", "failure"}}, TaskStatus::Failure, {"a", "b"}},
        {"not turns failure into success", R"({"node": "Not", "children": [)" + Leaf("a") + "]}",
         {{"a", "failure"}}, TaskStatus::Success, {"a"}},
        {"not keeps running", R"({"node": "Not", "children": [)" + Leaf("a") + "]}", {{"a", "running"}},
         TaskStatus::Running, {"a"}},
        {"succeed hides a failure", R"({"node": "Succeed", "children": [)" + Leaf("a") + "]}", {{"a", "failure"}},
         TaskStatus::Success, {"a"}},
        {"empty succeed", R"({"node": "Succeed", "note": "placeholder"})", {}, TaskStatus::Success, {}},
        {"negated condition", R"({"node": "Condition", "task": "HasMarker", "not": true})", {},
         TaskStatus::Success, {}},  // no Marker: the condition answers false, negated true
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, the entries of the previous row would be part of this row's trace.
        g_trace.clear();
        auto u = MakeUnit(Tree(row.root));
        // The unit is started but not yet ticked, so the results are in place when the leaves
        // first read them.
        for (auto& [k, v] : row.results) u.board->Set(k, v);
        u.owner->Tick();
        EXPECT_EQ(u.owner->lastStatus(), row.expected);
        EXPECT_EQ(g_trace, row.trace);
        qf::DestroyNow(*u.obj);
    }
}

TEST_F(TreeTest, RunningChildIsResumedWithoutReevaluatingEarlierOnes) {
    auto u = MakeUnit(Tree(R"({"node": "Sequence", "children": [)" + Leaf("a") + "," + Leaf("b") + "," + Leaf("c") +
                           "]}"));
    u.board->Set("b", "running");
    u.owner->Tick();
    u.owner->Tick();
    // The first tick runs a and b. The second goes straight back to b, because the sequence
    // remembers which child was running.
    EXPECT_EQ(g_trace, (Strings{"a", "b", "b"}));
    EXPECT_EQ(u.owner->lastStatus(), TaskStatus::Running);
    u.board->Set("b", "success");
    u.owner->Tick();
    EXPECT_EQ(g_trace, (Strings{"a", "b", "b", "b", "c"}));
    EXPECT_EQ(u.owner->lastStatus(), TaskStatus::Success);
    u.owner->Tick();  // the root repeats from the start
    EXPECT_EQ(g_trace.back(), "c");
    // Five entries so far, plus a, b and c from the new pass, make 8.
    EXPECT_EQ(g_trace.size(), 8u);
}

TEST_F(TreeTest, SwitchTextFollowsTheStateVariableAndStopsTheCaseItLeaves) {
    auto u = MakeUnit(Tree(R"({"node": "SwitchText", "var": "state", "cases": {"Standby": )" + Leaf("standby") +
                           R"(, "Attack": )" + Leaf("attack") + R"(}, "default": )" + Leaf("other") + "}"));
    u.board->Set("state", "Standby");
    // Keeps the attack leaf unfinished, so that leaving its case has something to stop.
    u.board->Set("attack", "running");
    u.owner->Tick();
    u.board->Set("state", "Attack");
    u.owner->Tick();
    u.owner->Tick();
    // The new value matches neither case, so the running attack leaf is stopped before the default
    // runs.
    u.board->Set("state", "");
    u.owner->Tick();
    EXPECT_EQ(g_trace, (Strings{"standby", "attack", "attack", "attack stopped", "other"}));

    // Without a default, an unmatched value fails.
    auto v = MakeUnit(Tree(R"({"node": "SwitchText", "var": "state", "cases": {"A": )" + Leaf("a") + "}}"));
    // The variable was never set on this unit's blackboard, so the case "A" does not match.
    v.owner->Tick();
    EXPECT_EQ(v.owner->lastStatus(), TaskStatus::Failure);
}

// ---------------------------------------------------------------- owner

TEST_F(TreeTest, OwnerStartsWithoutTickingStopsAndSwitchesTrees) {
    auto tree = Tree(R"({"node": "Sequence", "children": [)" + Leaf("a") + "]}", "AI/SoldierNormal");
    auto& o = qf::Object::Create("Unit");
    auto& board = o.AddComponent<qf::Blackboard>();
    auto& owner = o.AddComponent<qf::TreeOwner>();
    owner.Tick();  // no tree, not running: nothing
    owner.SetTree(tree);
    EXPECT_FALSE(owner.isRunning());
    // The name is the last part of the asset path.
    EXPECT_EQ(owner.treeName(), "SoldierNormal");
    owner.Start();
    EXPECT_TRUE(owner.isRunning());
    world.Frames(3);
    EXPECT_TRUE(g_trace.empty());  // only game code ticks it
    owner.Tick();
    EXPECT_EQ(g_trace, Strings{"a"});

    board.Set("a", "running");
    owner.Tick();
    // The argument decides the status left behind: true gives Success, although the leaf was still
    // running.
    owner.Stop(true);
    EXPECT_FALSE(owner.isRunning());
    EXPECT_EQ(owner.lastStatus(), TaskStatus::Success);
    EXPECT_EQ(g_trace.back(), "a stopped");
    // Ticking a stopped owner does nothing, so the last entry stays the same.
    owner.Tick();
    EXPECT_EQ(g_trace.back(), "a stopped");

    // A new tree replaces a running one (stopped with success) and waits to be started.
    owner.Start();
    // The variable "a" still says "running", so this tick leaves the leaf open and SetTree() has
    // to stop it.
    owner.Tick();
    owner.SetTree(Tree(Leaf("b"), "AI/SoldierDefend"));
    EXPECT_EQ(g_trace.back(), "a stopped");
    EXPECT_FALSE(owner.isRunning());
    EXPECT_EQ(owner.treeName(), "SoldierDefend");
    owner.Start();
    owner.Tick();
    EXPECT_EQ(g_trace.back(), "b");
}

TEST_F(TreeTest, PooledUnitStopsOnDisableAndRunsTheSameTreeAgainOnEnable) {
    auto u = MakeUnit(Tree(R"({"node": "Action", "task": "Counting"})", "AI/Pooled"));
    u.owner->Tick();
    // The tree has a single task, so index 0 is the Counting leaf and the cast is valid. The
    // pointer is kept to compare it with the task after the unit is enabled again.
    auto* task = static_cast<Counting*>(u.owner->tasks().at(0));
    u.obj->SetActive(false);
    EXPECT_FALSE(u.owner->isRunning());
    // Enabling the object starts the tree again without a call to Start().
    u.obj->SetActive(true);
    EXPECT_TRUE(u.owner->isRunning());
    EXPECT_EQ(u.owner->treeName(), "Pooled");
    u.owner->Tick();
    EXPECT_EQ(task, u.owner->tasks().at(0));  // the same instance in the next life
    // One run before the pause and one after: the task's own fields are not reset between lives.
    EXPECT_EQ(task->runs, 2);

    // Two owners of one asset count apart.
    auto tree = Tree(R"({"node": "Action", "task": "Counting"})");
    // The asset is shared and constant, while each owner holds its own task instances: a counts 2
    // runs and b counts 1.
    auto a = MakeUnit(tree, "A"), b = MakeUnit(tree, "B");
    a.owner->Tick();
    a.owner->Tick();
    b.owner->Tick();
    EXPECT_EQ(static_cast<Counting*>(a.owner->tasks().at(0))->runs, 2);
    EXPECT_EQ(static_cast<Counting*>(b.owner->tasks().at(0))->runs, 1);
}

TEST_F(TreeTest, TaskExceptionIsLoggedAndCountsAsFailure) {
    auto u = MakeUnit(Tree(R"({"node": "Selector", "children": [{"node": "Condition", "task": "Throwing"}, )" +
                           Leaf("fallback") + "]}"));
    u.owner->Tick();
    // The exception doesn't leave Tick(). The selector sees a failed child and moves on to the
    // next, so the tree still succeeds.
    EXPECT_EQ(g_trace, Strings{"fallback"});
    EXPECT_EQ(u.owner->lastStatus(), TaskStatus::Success);
    EXPECT_TRUE(log->ContainsPart("sensor broke"));
}

// ---------------------------------------------------------------- parameters, agents, blackboard

TEST_F(TreeTest, ParametersReadConstantsVariablesAndAgents) {
    // Covers the three ways to give a parameter: "var" names a blackboard variable, "agent" names
    // a component on the owner, and a plain value is a constant converted while loading.
    auto tree = Tree(R"({"node": "Action", "task": "Probe", "params": {
        "distance": {"var": "range"}, "who": {"agent": "Marker"}, "boss": {"var": "Boss"},
        "state": "StandbyState", "mask": ["Default"]}})");
    ASSERT_TRUE(tree);
    auto u = MakeUnit(tree);
    // Added after the owner was started: the agent is looked up when the task runs, not when the
    // tree starts.
    auto& marker = u.obj->AddComponent<Marker>();
    u.owner->Tick();
    auto* probe = static_cast<Probe*>(u.owner->tasks().at(0));
    EXPECT_EQ(probe->readDistance, 0.0f);  // absent: the default, with one warning
    EXPECT_EQ(probe->readWho, &marker);
    EXPECT_EQ(probe->state.Get().name, "StandbyState");
    // "Default" is layer 0, so the mask is 1 << 0 = 1.
    EXPECT_EQ(probe->mask.Get().bits, 1u);
    u.owner->Tick();
    // Two ticks read the missing variable, yet the warning appears once.
    EXPECT_EQ(log->Count("behaviour-tree task Probe: blackboard variable 'range' is missing or of another kind"), 1u);

    auto& boss = qf::Object::Create("Boss");
    u.board->Set("range", 4.5f);
    u.board->Set("Boss", boss);
    u.owner->Tick();
    EXPECT_EQ(probe->readDistance, 4.5f);
    EXPECT_TRUE(probe->bossAlive);
    // The variable stays on the blackboard, but its reference now reports that the object is gone.
    qf::DestroyNow(boss);
    u.owner->Tick();
    EXPECT_FALSE(probe->bossAlive);
}

TEST_F(TreeTest, MissingAgentFailsWithOneErrorPerTask) {
    auto u = MakeUnit(Tree(R"({"node": "Selector", "children": [
        {"node": "Condition", "task": "HasMarker"}, {"node": "Action", "task": "HitMarker"}]})"));
    u.owner->Tick();
    u.owner->Tick();
    EXPECT_EQ(u.owner->lastStatus(), TaskStatus::Failure);
    // Both tasks failed on both ticks, but each reports its missing component once.
    EXPECT_EQ(log->Count("behaviour-tree task HasMarker: no Marker on its owner"), 1u);
    EXPECT_EQ(log->Count("behaviour-tree task HitMarker: no Marker on its owner"), 1u);
    // A failed lookup is not final: the next tick finds the component that was added in the
    // meantime.
    auto& marker = u.obj->AddComponent<Marker>();
    u.owner->Tick();
    EXPECT_EQ(u.owner->lastStatus(), TaskStatus::Success);
    EXPECT_EQ(marker.hits, 0);  // the condition answered first
}

TEST_F(TreeTest, BlackboardCreatesOnSetRefusesKindChangesAndReadsDestroyedObjectsAsGone) {
    auto& o = qf::Object::Create("Unit");
    auto& board = o.AddComponent<qf::Blackboard>();
    EXPECT_FALSE(board.Has("state"));
    EXPECT_TRUE(board.Set("state", "Standby"));
    EXPECT_EQ(board.Get<std::string>("state"), "Standby");
    // The first Set() fixes a variable's kind. A value of another kind is refused with false and a
    // warning, and the stored text stays.
    EXPECT_FALSE(board.Set("state", 3.0f));
    EXPECT_TRUE(log->Contains(qf::LogLevel::Warning, "blackboard variable 'state' is text, not float: not changed"));
    EXPECT_EQ(board.Get<std::string>("state"), "Standby");
    // Reading a variable as another kind gives that kind's default instead of a conversion.
    EXPECT_EQ(board.Get<float>("state"), 0.0f);

    auto& enemy = qf::Object::Create("Enemy");
    board.Set("Boss", enemy);
    qf::Ref<qf::Object> before = board.Get<qf::Ref<qf::Object>>("Boss");
    qf::DestroyNow(enemy);
    auto after = board.Get<qf::Ref<qf::Object>>("Boss");
    EXPECT_FALSE(after.alive());
    // A destroyed object is not the same as no object: the reference is dead but not empty, and it
    // still equals one taken earlier.
    EXPECT_FALSE(after.empty());
    EXPECT_TRUE(after == before);
}

TEST_F(TreeTest, TemplateBlackboardKeepsItsVariablesAndRemapsObjectsInCopies) {
    // "$ref" names objects inside the template, here the two children, and is resolved to the
    // instance's own objects.
    auto asset = qf::Resources::FromText(R"({"type": "Template", "root": {"name": "Unit", "components": [
        {"type": "Blackboard", "fields": {"variables": [
            {"name": "state", "kind": "text", "text": "Standby"},
            {"name": "holdPositions", "kind": "objects", "objects": [{"$ref": "P1"}, {"$ref": "P2"}]}]}}],
        "children": [{"name": "P1"}, {"name": "P2"}]}})",
                                         "Templates/Unit");
    auto tpl = std::dynamic_pointer_cast<const qf::Template>(asset);
    ASSERT_TRUE(tpl);
    auto& unit = qf::Instantiate(*tpl);
    auto* board = unit.Get<qf::Blackboard>();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->Get<std::string>("state"), "Standby");
    auto holds = board->Get<std::vector<qf::Ref<qf::Object>>>("holdPositions");
    ASSERT_EQ(holds.size(), 2u);
    EXPECT_EQ(holds[1].get(), unit.Find("P2"));
    // Copies the live unit, not the template. The references must then point to the copy's
    // children, or both units would share the first one's positions.
    auto& copy = qf::Instantiate(unit);
    EXPECT_EQ(copy.Get<qf::Blackboard>()->Get<std::vector<qf::Ref<qf::Object>>>("holdPositions")[0].get(),
              copy.Find("P1"));
}

TEST_F(TreeTest, TemplateOwnerLoadsItsTreeAssetAndStartsOnCreation) {
    // The resource root is static and outlives the test. Restoring it in a destructor also works
    // when a check ends the test early, so later tests still find their assets.
    struct RootGuard {
        ~RootGuard() { qf::Resources::SetRoot("assets"); }
    } guard;
    qf::Resources::SetRoot(std::string(QF_TEST_FIXTURES) + "/engine_trees");
    auto asset = qf::Resources::FromText(R"({"type": "Template", "root": {"name": "Soldier", "components": [
        {"type": "Blackboard", "fields": {"variables": [{"name": "state", "kind": "text", "text": "Standby"}]}},
        {"type": "TreeOwner", "fields": {"tree": {"$asset": "AI/Soldier"}}}]}})",
                                         "Templates/Soldier");
    auto& unit = qf::Instantiate(*std::dynamic_pointer_cast<const qf::Template>(asset));
    auto* owner = unit.Get<qf::TreeOwner>();
    auto* board = unit.Get<qf::Blackboard>();
    // Nobody called Start(): an owner whose tree comes from the template starts as the unit is
    // created.
    EXPECT_TRUE(owner->isRunning());
    EXPECT_EQ(owner->treeName(), "Soldier");
    owner->Tick();
    // The template declares no variable "mode"; the tree creates it on the first tick. In this
    // tree "Standby" leads to "waiting" and "Walk" to "moving".
    EXPECT_EQ(board->Get<std::string>("mode"), "waiting");
    board->Set("state", "Walk");
    owner->Tick();
    EXPECT_EQ(board->Get<std::string>("mode"), "moving");
}

// ---------------------------------------------------------------- load errors

TEST_F(TreeTest, LoadErrorsNameThePathAndTheNode) {
    struct Row {
        const char* name;
        std::string root;
        // Only a part of the message has to match. Each text begins with the path of the faulty
        // node, so a correct reason at the wrong place fails too.
        std::string error;
    };
    const Row rows[] = {
        {"unknown node", R"({"node": "Sequence", "children": [{"node": "Parallel"}]})",
         "AI/Bad.root.children[0]: unknown node \"Parallel\""},
        {"unknown task", R"({"node": "Action", "task": "Fly"})", "AI/Bad.root: unknown task \"Fly\""},
        {"condition used as an action", R"({"node": "Action", "task": "HasMarker"})",
         "AI/Bad.root: task \"HasMarker\" is a condition"},
        {"unknown parameter", R"({"node": "Action", "task": "Scripted", "params": {"id": "a", "speed": 2}})",
         "AI/Bad.root.params: unknown parameter 'speed'"},
        {"wrong constant type", R"({"node": "Action", "task": "Probe", "params": {"distance": "far"}})",
         "AI/Bad.root.params.distance: "},
        {"unknown state type", R"({"node": "Action", "task": "Probe", "params": {"state": "FlyState"}})",
         "AI/Bad.root.params.state: unknown component type \"FlyState\""},
        {"unknown agent type", R"({"node": "Action", "task": "Probe", "params": {"who": {"agent": "Ghost"}}})",
         "AI/Bad.root.params.who: unknown component type \"Ghost\""},
        {"unknown layer", R"({"node": "Action", "task": "Probe", "params": {"mask": ["Nowhere"]}})",
         "AI/Bad.root.params.mask: unknown layer \"Nowhere\""},
        {"not without a child", R"({"node": "Not"})", "AI/Bad.root: Not takes exactly one child"},
        {"unknown member", R"({"node": "Selector", "kids": []})", "AI/Bad.root: unknown member 'kids'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            // Parsing throws before a tree exists, so reaching the next line means that the
            // mistake was accepted.
            Tree(row.root, "AI/Bad");
            ADD_FAILURE() << "no error";
        } catch (const qf::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(row.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
