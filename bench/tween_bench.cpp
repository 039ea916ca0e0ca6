// Frames with running tweens (moves, scales, three-step sequences, punches, all endless) against the same frame
// without them, so the tween phase's share shows; and behaviour-tree ticks of 300 owners with a 15-node tree.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ai/behaviour_tree.h"
#include "engine/ai/blackboard.h"
#include "engine/ai/tree_owner.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"
#include "engine/tween/tween.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// `count` tweens: a tenth are three-step sequences (three tweens each), a twentieth punches, the rest moves and
// scales; every one loops forever so the count stays constant.
void StartTweens(std::vector<qf::Object*>& objects, int count) {
    int sequences = count / 10, punches = count / 20;
    int singles = count - sequences * 3 - punches;
    size_t next = 0;
    auto take = [&]() -> qf::Object& { return *objects[next++ % objects.size()]; };
    for (int i = 0; i < singles; ++i) {
        qf::Object& o = take();
        if (i % 2 == 0)
            qf::Tweens::MoveX(o, 5.0f + static_cast<float>(i % 7), 0.8f).Loops(-1, qf::LoopMode::Yoyo);
        else
            qf::Tweens::Scale(o, 1.5f, 0.6f).Ease(qf::Ease::OutBack).Loops(-1, qf::LoopMode::Yoyo);
    }
    for (int i = 0; i < sequences; ++i) {
        qf::Object& o = take();
        qf::Tweens::Sequence()
            .Then(qf::Tweens::LocalMoveY(o, 1.0f, 0.2f))
            .With(qf::Tweens::ScaleY(o, 1.2f, 0.1f))
            .Then(qf::Tweens::LocalMoveY(o, 0.0f, 0.3f).Ease(qf::Ease::InQuad))
            .Loops(-1);
    }
    for (int i = 0; i < punches; ++i)
        qf::Tweens::PunchScale(take(), {0.2f, 0.8f, 0.2f}, 0.3f, 10, 1).Loops(-1);
}

void Frame(benchmark::State& state, bool withTweens) {
    qf::ResetWorld();
    int count = static_cast<int>(state.range(0));
    std::vector<qf::Object*> objects;
    for (int i = 0; i < count; ++i) objects.push_back(&qf::Object::Create("Unit"));
    if (withTweens) StartTweens(objects, count);
    qf::Engine::Step(kFrame);
    for (auto _ : state) qf::Engine::Step(kFrame);
    state.counters["tweens"] = qf::Tweens::activeCount();
    qf::ResetWorld();
}

void FrameWithRunningTweens(benchmark::State& state) {
    Frame(state, true);
}
void FrameWithoutTweens(benchmark::State& state) {
    Frame(state, false);
}
BENCHMARK(FrameWithRunningTweens)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(FrameWithoutTweens)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 15 nodes: a dead check, then a switch on "state" over four cases of a condition and an action each.
const char* kTree = R"({"type": "BehaviourTree", "root":
  {"node": "Selector", "children": [
    {"node": "Sequence", "children": [
      {"node": "Condition", "task": "CompareText", "params": {"var": "state", "value": "Dead"}},
      {"node": "Action", "task": "SetText", "params": {"var": "mode", "value": "dead"}}]},
    {"node": "SwitchText", "var": "state", "cases": {
      "Standby": {"node": "Sequence", "children": [
        {"node": "Condition", "task": "IsSet", "params": {"var": "target"}},
        {"node": "Action", "task": "SetText", "params": {"var": "mode", "value": "standby"}}]},
      "Walk": {"node": "Action", "task": "SetText", "params": {"var": "mode", "value": "walk"}},
      "Attack": {"node": "Sequence", "children": [
        {"node": "Condition", "task": "CompareText", "params": {"var": "mode", "value": "walk"}, "not": true},
        {"node": "Action", "task": "SetText", "params": {"var": "mode", "value": "attack"}}]}},
     "default": {"node": "Succeed"}}]}})";

void TreeTicksOf300Owners(benchmark::State& state) {
    qf::ResetWorld();
    qf::InstallBehaviourTreeModule();
    auto tree = std::dynamic_pointer_cast<const qf::BehaviourTree>(qf::Resources::FromText(kTree, "AI/Bench"));
    std::vector<qf::TreeOwner*> owners;
    const char* states[] = {"Standby", "Walk", "Attack", "Dead"};
    for (int i = 0; i < 300; ++i) {
        auto& o = qf::Object::Create("Unit");
        auto& board = o.AddComponent<qf::Blackboard>();
        board.Set("state", states[i % 4]);
        board.Set("target", o);
        auto& owner = o.AddComponent<qf::TreeOwner>();
        owner.SetTree(tree);
        owner.Start();
        owners.push_back(&owner);
    }
    for (auto _ : state)
        for (auto* owner : owners) owner->Tick();
    // One iteration ticks every owner once; at 20 ticks per second and 60 frames per second a frame carries a third.
    state.SetItemsProcessed(state.iterations() * 300);
    qf::ResetWorld();
}
BENCHMARK(TreeTicksOf300Owners)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
