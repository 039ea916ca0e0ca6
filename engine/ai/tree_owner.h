#pragma once
// TreeOwner: runs one behaviour tree for its object. It never ticks by itself: game code calls Tick() at the rhythm
// it chooses. Start does not tick; each Tick evaluates from the root, keeps the result in lastStatus() and the tree
// stays running (it repeats at the next tick). By default the owner starts on enable and stops (success) on
// disable, so a pooled unit runs the same tree again in its next life.
#include <memory>
#include <string>

#include "engine/ai/behaviour_tree.h"
#include "engine/ai/blackboard.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace qf {

class TreeOwner : public Component {
public:
    std::shared_ptr<const BehaviourTree> tree;
    // Default: the Blackboard on the same object.
    Ref<Blackboard> blackboard;
    bool startOnEnable = true;
    bool stopOnDisable = true;

    template <class V>
    void Describe(V& v) {
        v("tree", tree);
        v("blackboard", blackboard);
        v("startOnEnable", startOnEnable);
        v("stopOnDisable", stopOnDisable);
    }

    TreeOwner();
    // A copy takes the fields, never the running tree.
    TreeOwner(const TreeOwner& o);
    ~TreeOwner() override;

    // Assigns a tree: a running one is stopped with success first; the new one is not started.
    void SetTree(std::shared_ptr<const BehaviourTree> newTree);
    // Starts the assigned tree (nothing without one, or when already running). Does not tick.
    void Start();
    // Ends a Running action (OnStopped) and clears the running memory; lastStatus becomes the given result.
    void Stop(bool success = true);
    bool isRunning() const { return running_; }
    // One evaluation from the root; nothing when stopped.
    void Tick();
    // The assigned tree's name ("" without one).
    std::string treeName() const;
    TaskStatus lastStatus() const { return lastStatus_; }

    // The task objects of this owner's tree instance in tree order (tests, debug views); empty before the first
    // start after an assignment.
    std::vector<TreeTask*> tasks() const;

    void OnEnabled() override;
    void OnDisabled() override;

    struct Instance;

private:
    void Build();
    std::unique_ptr<Instance> instance_;
    bool running_ = false;
    TaskStatus lastStatus_ = TaskStatus::Success;
};

}  // namespace qf
