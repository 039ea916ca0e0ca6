#pragma once
// Animation state machines as data: parameters, states playing clips, transitions, and per-animator state handlers.
//
// {"type": "AnimGraph",
//  "parameters": [{"name": "MoveSpeed", "kind": "float", "default": 0}, {"name": "MeleeAttack", "kind": "trigger"},
//                 {"name": "Dead", "kind": "flag"}],
//  "default": "Idle",
//  "states": [{"name": "Idle", "clip": "Anim/Infantry/Idle"},
//             {"name": "Attack", "clip": "Anim/Infantry/Attack", "speed": 1, "speedParam": "AttackSpeedMultiplier",
//              "handlers": [{"type": "AttackAnimationBehaviour", "fields": {}}]}],
//  "transitions": [{"from": "*", "to": "Attack", "when": [{"param": "MeleeAttack"}, {"param": "Dead", "is": false}]},
//                  {"from": "Idle", "to": "Run", "when": [{"param": "MoveSpeed", "greater": 0.1}]},
//                  {"from": "Attack", "to": "Idle", "exitTime": 1}]}
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/anim_clip.h"
#include "engine/base/name_hash.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"

namespace qf {

class Animator;

// Parameter and state ids: stable across runs.
constexpr int32_t AnimNameHash(std::string_view name) {
    return NameHash32(name);
}

// What a state reports: its name, id (ParamId of the name), clip and normalised time accumulated in the state.
struct AnimStateInfo {
    std::string name;
    int32_t id = 0;
    std::shared_ptr<const AnimClip> clip;
    float length = 0;
    bool loop = false;
    float normalizedTime = 0;
};

// Behaviour attached to states. Each animator holds its own instances, copied from the graph's prototypes.
// Entry runs after the switch and before the state's first advance; exit before the switch; neither on a reset.
class AnimStateHandler {
public:
    virtual ~AnimStateHandler() = default;
    virtual void OnAnimStateEntered(Animator&, const AnimStateInfo&) {}
    virtual void OnAnimStateExited(Animator&, const AnimStateInfo&) {}
};

// Handler classes graphs can name; fields are read through the class's Describe(V&).
class AnimStateHandlers {
public:
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<AnimStateHandler>()> create;
        std::function<std::unique_ptr<AnimStateHandler>(const AnimStateHandler&)> clone;
        std::function<void(AnimStateHandler&, TemplateReader&)> read;
    };
    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<AnimStateHandler, T>, "AnimStateHandlers::Register: T must derive from AnimStateHandler");
        static_assert(std::is_copy_constructible_v<T>, "AnimStateHandlers::Register: T must be copyable");
        Entry e;
        e.name = std::move(name);
        e.create = [] { return std::unique_ptr<AnimStateHandler>(std::make_unique<T>()); };
        e.clone = [](const AnimStateHandler& h) {
            return std::unique_ptr<AnimStateHandler>(std::make_unique<T>(static_cast<const T&>(h)));
        };
        if constexpr (requires(T & t, TemplateReader & r) { t.Describe(r); })
            e.read = [](AnimStateHandler& h, TemplateReader& r) { static_cast<T&>(h).Describe(r); };
        Add(std::move(e));
    }
    static const Entry* Find(std::string_view name);
    static void Add(Entry e);
};

enum class AnimParamKind { Float, Flag, Trigger };

class AnimGraph : public Asset {
public:
    struct Parameter {
        std::string name;
        int32_t id = 0;
        AnimParamKind kind = AnimParamKind::Float;
        float defaultFloat = 0;
        bool defaultFlag = false;
    };
    struct Condition {
        enum class Op { Greater, Less, Is, Set };
        int param = 0;  // index into parameters()
        Op op = Op::Set;
        float value = 0;
        bool flag = false;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> when;
        std::optional<double> exitTime;
        bool toSelf = false;
    };
    struct HandlerPrototype {
        std::shared_ptr<const AnimStateHandler> prototype;
        const AnimStateHandlers::Entry* entry = nullptr;
    };
    struct State {
        std::string name;
        int32_t id = 0;
        std::shared_ptr<const AnimClip> clip;
        float speed = 1;
        int speedParam = -1;  // index of a float parameter, -1 for none
        std::vector<HandlerPrototype> handlers;
    };

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    // Any-state transitions first (file order), then those of the state (file order).
    const std::vector<Transition>& anyTransitions() const { return any_; }
    const std::vector<Transition>& transitionsFrom(int state) const { return from_[static_cast<size_t>(state)]; }
    int defaultState() const { return default_; }
    // Index of the parameter with this id, -1 when none.
    int FindParameter(int32_t id) const;
    int FindState(std::string_view name) const;
    // The states' clips in state order, each once.
    const std::vector<std::shared_ptr<const AnimClip>>& clips() const { return clips_; }

    // Reads and checks the document; clips are loaded through Resources (JsonError naming `path` on any fault).
    static std::shared_ptr<AnimGraph> Read(const Json& doc, const std::string& path);

private:
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> any_;
    std::vector<std::vector<Transition>> from_;
    int default_ = 0;
    std::vector<std::shared_ptr<const AnimClip>> clips_;
};

}  // namespace qf
