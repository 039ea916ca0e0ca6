#pragma once
// Behaviour trees: assets of nodes whose leaves are registered condition and action tasks.
//
//   {"type": "BehaviourTree", "root": {"node": "Selector", "children": [
//       {"node": "Sequence", "children": [
//           {"node": "Condition", "task": "SelfIsDead"},
//           {"node": "Action", "task": "SetCharacterState",
//            "params": {"character": {"agent": "Character"}, "state": "DeadState"}}]},
//       {"node": "SwitchText", "var": "state",
//        "cases": {"Standby": {"node": "Action", "task": "SetText", "params": {"var": "mode", "value": "idle"}}},
//        "default": {"node": "Succeed"}}]}}
//
// Nodes: Sequence and Selector (children in order, resuming a Running child), Not, Succeed (one child or none),
// Condition (task, params, optional "not": true), Action (task, params), SwitchText (a text variable picks a case;
// a change of value stops a running case). A "note" member is allowed anywhere and ignored. Unknown nodes, tasks,
// parameters, constants of the wrong type and component types no class is registered under are load errors.
//
// A task class derives from TreeCondition<Agent> or TreeAction<Agent> (Agent a component type or void), declares
// its parameters as TreeParam<T> fields in Describe(V&), and is registered before the first tree loads:
//   qf::TreeTasks::Register<FindNearestCharacter>("FindNearestCharacter");
// Every owner gets its own task objects, so a task may keep state of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ai/blackboard.h"
#include "engine/base/json.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace qf {

enum class TaskStatus { Success, Failure, Running };

class TreeTask;

// A component class named in a tree ("DeadState"); checked against the registered component types at load.
struct TreeComponentType {
    std::string name;
    const ComponentType* type = nullptr;  // null while unset
};

// A layer mask written as an integer or a list of layer names.
struct TreeLayerMask {
    uint32_t bits = 0;
};

namespace detail {
class TreeParamReader;
// Ref<U> of a component class (not Ref<Object>).
template <class T>
struct IsComponentRef : std::false_type {};
template <class U>
struct IsComponentRef<Ref<U>> : std::bool_constant<!std::is_same_v<U, Object>> {
    using type = U;
};
// Component lookups by registered type name on the task's owner object.
Component* FindComponentByTypeName(const Object& object, std::string_view typeName);
}  // namespace detail

// A task parameter: a constant from the tree asset, a blackboard variable ({"var": name}, read on every Get) or,
// for component handles, a component on the owner's object ({"agent": "TypeName"}).
template <class T>
class TreeParam {
public:
    TreeParam() = default;
    TreeParam(T constant) : constant_(std::move(constant)) {}

    // The current value; an absent or mistyped variable gives the default (one warning per task instance).
    T Get() const;
    bool isVariable() const { return mode_ == Mode::Var; }
    const std::string& variable() const { return name_; }

private:
    friend class detail::TreeParamReader;
    enum class Mode { Constant, Var, Agent };
    Mode mode_ = Mode::Constant;
    T constant_{};
    std::string name_;
    const TreeTask* task_ = nullptr;
};

// Base of every task: the owner it runs for and the blackboard it reads.
class TreeTask {
public:
    virtual ~TreeTask() = default;
    // Shown in debug views; the registered task name by default.
    virtual std::string Description() const { return taskName_; }
    // A Running action was interrupted (owner stopped, switch case changed).
    virtual void OnStopped() {}

    const std::string& taskName() const { return taskName_; }
    // The object whose owner runs this tree (null once destroyed).
    Object* owner() const { return owner_.tryGet(); }
    Blackboard* blackboard() const { return blackboard_.tryGet(); }

    // Engine use: binds the task to its owner.
    void BindTask(std::string name, Ref<Object> owner, Ref<Blackboard> blackboard) {
        taskName_ = std::move(name);
        owner_ = owner;
        blackboard_ = blackboard;
    }
    // Engine use: one warning per task instance and key.
    void WarnOnce(const std::string& key, const std::string& text) const;
    void ErrorOnce(const std::string& key, const std::string& text) const;

private:
    std::string taskName_;
    Ref<Object> owner_;
    Ref<Blackboard> blackboard_;
    mutable std::set<std::string> warned_;
};

class TreeConditionBase : public TreeTask {
public:
    // Engine use: the answer, false when the agent is missing.
    virtual bool Evaluate() = 0;
};

class TreeActionBase : public TreeTask {
public:
    // Engine use: the result, Failure when the agent is missing.
    virtual TaskStatus Execute() = 0;
};

namespace detail {
template <class Agent, class Base>
class AgentTask : public Base {
public:
    // The first Agent on the owner's object, looked up on first use and again once the kept one is gone.
    Agent* agent() {
        if (Agent* a = agent_.tryGet()) return a;
        Object* o = this->owner();
        Agent* found = o ? o->template Get<Agent>() : nullptr;
        agent_ = Ref<Agent>(found);
        return found;
    }

protected:
    bool HaveAgent() {
        if constexpr (std::is_void_v<Agent>) {
            return true;
        } else {
            if (agent()) return true;
            this->ErrorOnce("agent", "behaviour-tree task " + this->taskName() + ": no " +
                                         std::string(TypeNameOf()) + " on its owner");
            return false;
        }
    }

private:
    static std::string TypeNameOf() { return detail::ComponentTypeOf<Agent>().name; }
    Ref<Agent> agent_;
};

template <class Base>
class AgentTask<void, Base> : public Base {
protected:
    bool HaveAgent() { return true; }
};
}  // namespace detail

// A condition answers true or false each time the tree checks it.
template <class Agent = void>
class TreeCondition : public detail::AgentTask<Agent, TreeConditionBase> {
public:
    virtual bool Check() = 0;
    bool Evaluate() final { return this->HaveAgent() && Check(); }
};

// An action ends with Success or Failure, or answers Running to be ticked again.
template <class Agent = void>
class TreeAction : public detail::AgentTask<Agent, TreeActionBase> {
public:
    virtual TaskStatus Run() = 0;
    TaskStatus Execute() final { return this->HaveAgent() ? Run() : TaskStatus::Failure; }
};

// The task classes trees can name.
class TreeTasks {
public:
    struct Entry {
        std::string name;
        bool condition = false;
        std::unique_ptr<TreeTask> (*create)() = nullptr;
        void (*read)(TreeTask&, detail::TreeParamReader&) = nullptr;
    };

    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<TreeConditionBase, T> || std::is_base_of_v<TreeActionBase, T>,
                      "TreeTasks::Register: T must derive from TreeCondition or TreeAction");
        Entry e;
        e.name = std::move(name);
        e.condition = std::is_base_of_v<TreeConditionBase, T>;
        e.create = [] { return std::unique_ptr<TreeTask>(std::make_unique<T>()); };
        if constexpr (requires(T & t, detail::TreeParamReader & r) { t.Describe(r); })
            e.read = [](TreeTask& t, detail::TreeParamReader& r) { static_cast<T&>(t).Describe(r); };
        Add(std::move(e));
    }
    // Null when no task has that name.
    static const Entry* Find(std::string_view name);
    static void Add(Entry e);
};

// One node of a loaded tree (read-only; owners build their own running copies).
struct TreeNodeDef {
    enum class Kind { Sequence, Selector, Not, Succeed, Condition, Action, SwitchText };
    Kind kind = Kind::Succeed;
    std::string path;  // where it sits in the asset, for errors ("root.children[1]")
    std::vector<TreeNodeDef> children;  // SwitchText: the cases in file order, then the default
    std::vector<std::string> caseValues;
    bool hasDefault = false;
    std::string var;
    bool negate = false;
    const TreeTasks::Entry* task = nullptr;
    Json params;
};

class BehaviourTree : public Asset {
public:
    const TreeNodeDef& root() const { return root_; }

    // Reads a tree from its document ({"type": "BehaviourTree", "root": NODE}); JsonError naming `path` and the node.
    static std::shared_ptr<BehaviourTree> Parse(const Json& doc, const std::string& path);

private:
    TreeNodeDef root_;
};

// Registers the asset kind, the components (Blackboard, TreeOwner) and the built-in tasks (CompareText, SetText,
// IsSet); idempotent. Call before the first tree loads.
void InstallBehaviourTreeModule();

// ======================= implementation =======================

namespace detail {

class TreeParamReader {
public:
    TreeParamReader(const Json& params, std::string path, TreeTask* bind)
        : params_(&params), path_(std::move(path)), bind_(bind) {}

    template <class T>
    void operator()(std::string_view name, T& field) {
        seen_.emplace_back(name);
        auto it = params_->find(std::string(name));
        if (it == params_->end()) {
            BindParam(field);
            return;
        }
        std::string path = path_ + ".params." + std::string(name);
        Read(*it, field, path);
    }
    // Throws JsonError for a parameter no field declares.
    void CheckUnknown() const;

    [[noreturn]] static void Fail(const std::string& path, const std::string& what);

private:
    template <class T>
    void BindParam(T&) {}
    template <class T>
    void BindParam(TreeParam<T>& p) {
        p.task_ = bind_;
    }

    template <class T>
    void Read(const Json& j, TreeParam<T>& out, const std::string& path) {
        out.task_ = bind_;
        if (j.is_object() && j.contains("var")) {
            if (j.size() != 1 || !j["var"].is_string() || j["var"].template get<std::string>().empty())
                Fail(path, "expected {\"var\": name}");
            out.mode_ = TreeParam<T>::Mode::Var;
            out.name_ = j["var"].template get<std::string>();
            return;
        }
        if (j.is_object() && j.contains("agent")) {
            if constexpr (IsComponentRef<T>::value) {
                if (j.size() != 1 || !j["agent"].is_string()) Fail(path, "expected {\"agent\": type name}");
                std::string type = j["agent"].template get<std::string>();
                if (!Components::Find(type)) Fail(path, "unknown component type \"" + type + "\"");
                out.mode_ = TreeParam<T>::Mode::Agent;
                out.name_ = type;
                return;
            } else {
                Fail(path, "only component parameters take an agent");
            }
        }
        out.mode_ = TreeParam<T>::Mode::Constant;
        ReadConstant(j, out.constant_, path);
    }

    template <class T>
    void Read(const Json& j, T& out, const std::string& path) {
        ReadConstant(j, out, path);
    }

    template <class T>
    void ReadConstant(const Json& j, T& out, const std::string& path) {
        if constexpr (std::is_same_v<T, TreeComponentType>) {
            if (!j.is_string()) Fail(path, "expected a component type name");
            std::string name = j.template get<std::string>();
            const auto* entry = Components::Find(name);
            if (!entry) Fail(path, "unknown component type \"" + name + "\"");
            out.name = name;
            out.type = entry->type;
        } else if constexpr (std::is_same_v<T, TreeLayerMask>) {
            out.bits = ReadLayerMask(j, path);
        } else if constexpr (IsRef<T>::value || std::is_same_v<T, std::vector<Ref<Object>>>) {
            Fail(path, "expected {\"var\": name} or {\"agent\": type name}");
        } else {
            try {
                detail::ReadValue(j, out, path);
            } catch (const JsonError& e) {
                Fail(path, e.what());
            }
        }
    }

    template <class T>
    struct IsRef : std::false_type {};
    template <class U>
    struct IsRef<Ref<U>> : std::true_type {};

    static uint32_t ReadLayerMask(const Json& j, const std::string& path);

    const Json* params_;
    std::string path_;
    TreeTask* bind_;
    std::vector<std::string> seen_;
};

// Blackboard reads for TreeParam<T>::Get: false when absent or of another kind.
template <class T>
bool ReadTreeVariable(const Blackboard& board, const std::string& name, T& out) {
    if constexpr (IsComponentRef<T>::value) {
        Ref<Component> c;
        if (!board.TryGet(name, c)) return false;
        if constexpr (std::is_same_v<T, Ref<Component>>) {
            out = c;
            return true;
        } else {
            // A destroyed component reads as a handle that is not alive; a live one of another class is a mismatch.
            out = c.template As<typename IsComponentRef<T>::type>();
            return !c.alive() || out.alive();
        }
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, float> || std::is_same_v<T, int32_t> ||
                         std::is_same_v<T, bool> || std::is_same_v<T, Ref<Object>> ||
                         std::is_same_v<T, std::vector<Ref<Object>>>) {
        return board.TryGet(name, out);
    } else {
        return false;
    }
}

}  // namespace detail

template <class T>
T TreeParam<T>::Get() const {
    if (mode_ == Mode::Constant) return constant_;
    if (mode_ == Mode::Agent) {
        if constexpr (detail::IsComponentRef<T>::value) {
            using U = typename detail::IsComponentRef<T>::type;
            Object* o = task_ ? task_->owner() : nullptr;
            if (o) return T(dynamic_cast<U*>(detail::FindComponentByTypeName(*o, name_)));
        }
        return T{};
    }
    T out{};
    const Blackboard* board = task_ ? task_->blackboard() : nullptr;
    if (!board || !detail::ReadTreeVariable(*board, name_, out)) {
        if (task_)
            task_->WarnOnce("var:" + name_, "behaviour-tree task " + task_->taskName() + ": blackboard variable '" +
                                                name_ + "' is missing or of another kind");
        return T{};
    }
    return out;
}

}  // namespace qf
