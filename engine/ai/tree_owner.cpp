/*
 * Runs a shared, constant tree definition through a private instance that holds the task objects
 * and the memory between ticks. Start builds the instance when needed, and Tick evaluates it from
 * the root through TickNode, which picks the rule for the node's kind. Running answers leave flags
 * and child indices behind, which the next tick uses to resume and StopNode uses to find what must
 * be stopped. Standard exceptions thrown by a task's Evaluate or Execute are logged and count as
 * Failure.
 */
#include "engine/ai/tree_owner.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/object/object.h"

namespace qf {

using Kind = TreeNodeDef::Kind;

// The running copy of one node: its task object and what it remembers between ticks.
struct TreeOwner::Instance {
    struct Node {
        const TreeNodeDef* def = nullptr;
        // Parallel to def->children: the same index means the same child in both.
        std::vector<Node> children;
        std::unique_ptr<TreeTask> task;
        int runningChild = -1;  // composites and SwitchText: the child that answered Running
        bool running = false;   // answered Running at the last tick
    };
    std::shared_ptr<const BehaviourTree> tree;  // keeps the definitions alive
    // Resolved once in Build, so changing the owner's blackboard field has no effect until the
    // next build.
    Ref<Blackboard> board;
    Node root;
};

namespace {

using Node = TreeOwner::Instance::Node;

// Keeps a plain pointer into the definition, which stays valid because the instance also holds the
// tree's shared pointer.
void BuildNode(Node& node, const TreeNodeDef& def, Ref<Object> owner, Ref<Blackboard> board) {
    node.def = &def;
    if (def.task) {
        node.task = def.task->create();
        node.task->BindTask(def.task->name, owner, board);
        detail::TreeParamReader reader(def.params, def.path, node.task.get());
        if (def.task->read) def.task->read(*node.task, reader);
    }
    node.children.resize(def.children.size());
    for (size_t i = 0; i < def.children.size(); ++i) BuildNode(node.children[i], def.children[i], owner, board);
}

// Follows the running flags down and skips branches without one, so OnStopped reaches only actions
// whose last answer was Running. The flag is cleared first, so a nested stop finds nothing left to
// do here.
void StopNode(Node& node) {
    if (!node.running) return;
    node.running = false;
    for (auto& child : node.children) StopNode(child);
    node.runningChild = -1;
    if (node.def->kind == Kind::Action && node.task) {
        try {
            node.task->OnStopped();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

TaskStatus TickNode(Node& node, const Blackboard* board);

TaskStatus TickTask(Node& node) {
    try {
        if (node.def->kind == Kind::Condition) {
            bool answer = static_cast<TreeConditionBase&>(*node.task).Evaluate();
            // An exception skips this line, so a negated condition that throws still answers
            // Failure.
            if (node.def->negate) answer = !answer;
            return answer ? TaskStatus::Success : TaskStatus::Failure;
        }
        return static_cast<TreeActionBase&>(*node.task).Execute();
    } catch (const std::exception& e) {
        Log::Exception(e);
        return TaskStatus::Failure;
    }
}

// Sequence (stop at the first failure) and Selector (stop at the first success), resuming a Running child.
TaskStatus TickComposite(Node& node, const Blackboard* board, TaskStatus stopOn) {
    // Resumes at the child that was Running without evaluating earlier siblings again. In a
    // Sequence A, B, C with B Running, the next tick starts at B, and if B succeeds, C is ticked
    // in that same tick.
    size_t start = node.runningChild >= 0 ? static_cast<size_t>(node.runningChild) : 0;
    node.runningChild = -1;
    for (size_t i = start; i < node.children.size(); ++i) {
        TaskStatus s = TickNode(node.children[i], board);
        if (s == TaskStatus::Running) {
            node.runningChild = static_cast<int>(i);
            return s;
        }
        if (s == stopOn) return s;
    }
    // Reached when no child stopped the loop: a Sequence succeeds and a Selector fails, also when
    // they have no children.
    return stopOn == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus TickSwitch(Node& node, const Blackboard* board) {
    const TreeNodeDef& def = *node.def;
    std::string value;
    if (board) board->TryGet(def.var, value);
    int pick = -1;
    for (size_t i = 0; i < def.caseValues.size(); ++i)
        if (def.caseValues[i] == value) {
            pick = static_cast<int>(i);
            break;
        }
    // The default branch is the last child, after the children of the cases.
    if (pick < 0 && def.hasDefault) pick = static_cast<int>(node.children.size()) - 1;
    // A new value interrupts the case that was running.
    if (node.runningChild >= 0 && node.runningChild != pick) StopNode(node.children[node.runningChild]);
    node.runningChild = -1;
    if (pick < 0) return TaskStatus::Failure;
    TaskStatus s = TickNode(node.children[pick], board);
    if (s == TaskStatus::Running) node.runningChild = pick;
    return s;
}

TaskStatus TickNode(Node& node, const Blackboard* board) {
    TaskStatus s = TaskStatus::Failure;
    switch (node.def->kind) {
        case Kind::Sequence: s = TickComposite(node, board, TaskStatus::Failure); break;
        case Kind::Selector: s = TickComposite(node, board, TaskStatus::Success); break;
        case Kind::Not:
            s = TickNode(node.children[0], board);
            // Running passes through unchanged, because only a finished result can be inverted.
            if (s != TaskStatus::Running) s = s == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
            break;
        case Kind::Succeed:
            s = node.children.empty() ? TaskStatus::Success : TickNode(node.children[0], board);
            if (s == TaskStatus::Failure) s = TaskStatus::Success;
            break;
        case Kind::Condition:
        case Kind::Action: s = TickTask(node); break;
        case Kind::SwitchText: s = TickSwitch(node, board); break;
    }
    // A Running answer is passed up by every kind of parent, so the flags mark the whole path from
    // the root to the running task. StopNode depends on that path being unbroken.
    node.running = s == TaskStatus::Running;
    return s;
}

// Parents come before their children, and siblings keep their order.
void CollectTasks(const Node& node, std::vector<TreeTask*>& out) {
    if (node.task) out.push_back(node.task.get());
    for (const auto& c : node.children) CollectTasks(c, out);
}

}  // namespace

TreeOwner::TreeOwner(const TreeOwner& o)
    : Component(o),
      tree(o.tree),
      blackboard(o.blackboard),
      startOnEnable(o.startOnEnable),
      stopOnDisable(o.stopOnDisable) {}

TreeOwner::TreeOwner() = default;
// Defined here because deleting the unique_ptr needs the complete Instance type, which the header
// only declares.
TreeOwner::~TreeOwner() = default;

void TreeOwner::SetTree(std::shared_ptr<const BehaviourTree> newTree) {
    // Must come before the reset, so that a running action gets OnStopped while its task object
    // still exists.
    if (running_) Stop(true);
    tree = std::move(newTree);
    instance_.reset();
}

// Needs an assigned tree; Start checks that before calling.
void TreeOwner::Build() {
    Ref<Blackboard> board = blackboard.alive() ? blackboard : Ref<Blackboard>(Get<Blackboard>());
    instance_ = std::make_unique<Instance>();
    instance_->tree = tree;
    instance_->board = board;
    BuildNode(instance_->root, tree->root(), Ref<Object>(object()), board);
}

// Restarting the same tree reuses the instance, so task objects keep whatever their members held
// from the previous run.
void TreeOwner::Start() {
    if (running_ || !tree) return;
    // One instance per assignment: a tree assigned through the field since the last build gets a fresh one.
    if (!instance_ || instance_->tree != tree) Build();
    running_ = true;
}

void TreeOwner::Stop(bool success) {
    if (!running_) return;
    // Cleared before StopNode, so an OnStopped that calls Stop again returns at once.
    running_ = false;
    if (instance_) StopNode(instance_->root);
    lastStatus_ = success ? TaskStatus::Success : TaskStatus::Failure;
}

void TreeOwner::Tick() {
    if (!running_ || !instance_) return;
    // The board handle may have died since the build; the tick then gets a null pointer, which
    // TickSwitch checks for.
    lastStatus_ = TickNode(instance_->root, instance_->board.tryGet());
}

std::string TreeOwner::treeName() const {
    return tree ? tree->name() : std::string();
}

std::vector<TreeTask*> TreeOwner::tasks() const {
    std::vector<TreeTask*> out;
    if (instance_) CollectTasks(instance_->root, out);
    return out;
}

void TreeOwner::OnEnabled() {
    if (startOnEnable) Start();
}

void TreeOwner::OnDisabled() {
    // When this is switched off, the tree stays running with its memory, and Start on the next
    // enable changes nothing.
    if (stopOnDisable) Stop(true);
}

}  // namespace qf
