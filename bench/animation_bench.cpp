// 300 animated units: a six-state graph each, a looping run clip with two events, one attack per second through the
// trigger, and every clip event relayed by a listener through the named message to three receivers on the unit's
// root. Measured: the animation phase of one 1/60 s frame, and the whole frame around it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/animation/animator.h"
#include "engine/content/resources.h"
#include "engine/content/scene.h"
#include "engine/frame/engine.h"
#include "engine/object/object.h"

namespace {

namespace fs = std::filesystem;

// Sits on the model, beside the animator, and passes a clip event up to the unit's root, where the
// receivers are.
struct Relay : qf::Component, qf::IClipEventReceiver {
    void OnClipEvent(std::string_view name) override { qf::SendNamed(object().root(), "OnAnimatorEvent", name); }
};
// Counts what arrives, which lets the benchmark show that events really travelled the whole way.
struct RootReceiver : qf::Component, qf::IAnimatorEventReceiver {
    int heard = 0;
    void OnAnimatorEvent(std::string_view) override { ++heard; }
};
// The game side: writes the move speed every frame and attacks once a second, staggered per unit.
struct Driver : qf::Component {
    qf::Ref<qf::Animator> animator;
    int frame = 0;
    int phase = 0;
    void Drive() {
        // The ids are looked up once for all drivers. The names have to match the parameters
        // declared in the graph below.
        static const int32_t moveSpeed = qf::Animator::ParamId("MoveSpeed");
        static const int32_t attack = qf::Animator::ParamId("MeleeAttack");
        qf::Animator& a = *animator.get();
        // At 1.0 the speed is above the 0.1 threshold, so Idle gives way to Run and the way back
        // from Run to Idle stays shut.
        a.SetFloat(moveSpeed, 1.0f);
        // The frame is counted before the test, so phase 1 attacks on frames 1, 61 and so on, and
        // phase 0 first on frame 60. A phase outside 0 to 59 would not attack at all.
        if (++frame % 60 == phase) a.SetTrigger(attack);
    }
};

class Assets {
public:
    Assets() {
        // mkdtemp needs the six trailing X characters and overwrites them in place, hence a
        // modifiable string that is read back afterwards.
        std::string pattern = (fs::temp_directory_path() / "qf_anim_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        qf::Resources::SetRoot(root_.string());
        // These four clips carry no events, so the messages counted later come from Run and
        // Attack.
        for (const char* clip : {"Idle", "Skill1", "Death", "Win"})
            Write(std::string("Anim/") + clip, R"({"type": "AnimClip", "length": 1, "loop": true})");
        Write("Anim/Run", R"({"type": "AnimClip", "length": 0.8, "loop": true,
            "events": [{"at": 0.25, "name": "StepL"}, {"at": 0.75, "name": "StepR"}]})");
        Write("Anim/Attack", R"({"type": "AnimClip", "length": 0.6,
            "events": [{"at": 0.4, "name": "AttackOn"}, {"at": 0.95, "name": "AttackOff"}]})");
        // The driver sets MoveSpeed and MeleeAttack only, so a unit leaves Idle and then
        // alternates between Run and Attack. Skill, Death and Win are not entered, but their
        // transitions from any state are part of the graph.
        Write("Anim/Graph", R"({"type": "AnimGraph",
            "parameters": [{"name": "MoveSpeed", "kind": "float"}, {"name": "AttackSpeedMultiplier", "kind": "float", "default": 1},
                           {"name": "MeleeAttack", "kind": "trigger"}, {"name": "Skill1", "kind": "trigger"},
                           {"name": "Dead", "kind": "flag"}, {"name": "Win", "kind": "flag"}],
            "default": "Idle",
            "states": [{"name": "Idle", "clip": "Anim/Idle"}, {"name": "Run", "clip": "Anim/Run"},
                       {"name": "Attack", "clip": "Anim/Attack", "speedParam": "AttackSpeedMultiplier"},
                       {"name": "Skill", "clip": "Anim/Skill1"}, {"name": "Death", "clip": "Anim/Death"},
                       {"name": "Win", "clip": "Anim/Win"}],
            "transitions": [
                {"from": "*", "to": "Death", "when": [{"param": "Dead", "is": true}]},
                {"from": "*", "to": "Win", "when": [{"param": "Win", "is": true}]},
                {"from": "*", "to": "Skill", "when": [{"param": "Skill1"}, {"param": "Dead", "is": false}]},
                {"from": "*", "to": "Attack", "when": [{"param": "MeleeAttack"}, {"param": "Dead", "is": false}]},
                {"from": "Idle", "to": "Run", "when": [{"param": "MoveSpeed", "greater": 0.1}]},
                {"from": "Run", "to": "Idle", "when": [{"param": "MoveSpeed", "less": 0.1}]},
                {"from": "Attack", "to": "Run", "exitTime": 1},
                {"from": "Skill", "to": "Idle", "exitTime": 1}]})");
    }
    ~Assets() {
        // The resource root is process-wide, so it is pointed away from the temporary folder
        // before that folder is deleted.
        qf::Resources::SetRoot("assets");
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, which matters
        // in a destructor.
        fs::remove_all(root_, ec);
    }

private:
    void Write(const std::string& path, const std::string& text) {
        auto file = root_ / (path + ".json");
        // Resource names contain a folder, as in Anim/Run, and an output stream does not create
        // missing directories.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    fs::path root_;
};

std::vector<Driver*> MakeUnits(int count) {
    // Loaded once and handed to each animator, so file reading does not grow with the number of
    // units.
    auto graph = qf::Resources::Load<qf::AnimGraph>("Anim/Graph");
    std::vector<Driver*> drivers;
    for (int i = 0; i < count; ++i) {
        auto& root = qf::Object::Create("Unit");
        for (int r = 0; r < 3; ++r) root.AddComponent<RootReceiver>();
        auto& model = qf::Object::Create("Model", root);
        model.AddComponent<Relay>();
        auto& a = model.AddComponent<qf::Animator>();
        a.SetController(graph);
        auto& d = root.AddComponent<Driver>();
        d.animator = a;
        // Spreads the attacks evenly: 300 units over 60 phases make 5 attacks in each frame
        // instead of 300 in one.
        d.phase = i % 60;
        // The pointer does not own the driver, which belongs to its unit, so the list must not be
        // used after the world is reset.
        drivers.push_back(&d);
    }
    return drivers;
}

void AnimationPhase300Units(benchmark::State& state) {
    qf::ResetWorld();
    // Must exist before MakeUnits, which loads the graph from the folder set up here.
    Assets assets;
    qf::InstallAnimation();
    auto drivers = MakeUnits(300);
    qf::Engine::Step(1.0 / 60);  // sets the frame delta the phase reads
    for (auto _ : state) {
        for (Driver* d : drivers) d->Drive();
        // Calls the phase directly to leave the rest of the frame out. The parameter writes just
        // above are still inside the timed loop.
        qf::detail::AnimationPhase();
    }
    // Root messages per unit and frame (each event reaches three receivers), so a silent run shows.
    int heard = 0;
    for (Driver* d : drivers)
        for (auto* r : d->object().GetAll<RootReceiver>()) heard += r->heard;
    // Divides by iterations and units: 18,000 messages over 60 iterations and 300 units give 1.0.
    // The value is fractional because most frames cross no event.
    state.counters["messages/unit/frame"] =
        static_cast<double>(heard) / (static_cast<double>(state.iterations()) * static_cast<double>(drivers.size()));
    // Runs before the locals are destroyed, so the units are gone by the time the asset folder is
    // removed.
    qf::ResetWorld();
}
BENCHMARK(AnimationPhase300Units)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void FrameWith300AnimatedUnits(benchmark::State& state) {
    qf::ResetWorld();
    Assets assets;
    qf::InstallAnimation();
    auto drivers = MakeUnits(300);
    qf::Engine::Step(1.0 / 60);
    for (auto _ : state) {
        for (Driver* d : drivers) d->Drive();
        // The same units and parameter writes as in the benchmark above, but with a full engine
        // step, so the difference between the two is the cost of the frame around the animation.
        qf::Engine::Step(1.0 / 60);
    }
    qf::ResetWorld();
}
BENCHMARK(FrameWith300AnimatedUnits)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
