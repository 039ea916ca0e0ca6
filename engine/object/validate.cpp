// The world's self-check: the redundant flags and lists the lifecycle keeps must agree with each other and with the
// routine scheduler. Test worlds run it after every frame in debug builds.
#include <sstream>
#include <unordered_set>

#include "engine/object/routine_hooks.h"
#include "engine/object/world.h"

namespace qf::detail {

// Compares the flags stored on components and objects with the lists the world keeps and with the
// counts that ScheduledPerHost reports. It changes nothing: broken rules become messages, joined
// by "; " at the end. The pending set is filled before the walk over objects, which uses it to
// spot an unstarted component that is not queued. That walk fills the live set, which the loop
// after it needs to spot a queued component that no object holds.
std::string World::Validate() const {
    auto Describe = [](const Component& c) {
        // A broken state may leave the owner null or destroyed, so "?" stands for its name then;
        // the sequence number still identifies the component.
        std::string owner = c.object_ && !c.object_->destroyed() ? c.object_->name_ : std::string("?");
        return c.type_->name + " on \"" + owner + "\" (#" + std::to_string(c.seq_) + ")";
    };
    std::vector<std::string> broken;
    auto fail = [&](std::string what) {
        // Eight messages are kept. Later ones are dropped, though the checks run on.
        if (broken.size() < 8) broken.push_back(std::move(what));
    };

    // The started list: started, live once compacted, in execution order unless a re-sort is due.
    for (size_t i = 0; i < started.size(); ++i) {
        const Component* c = started[i];
        if (c->destroyed()) {
            // Destruction leaves its entries here and sets needCompact, so a destroyed entry is
            // legal until Compact has run.
            if (!needCompact) fail("destroyed component in the started list: " + Describe(*c));
            continue;
        }
        if (!c->started_) fail("not started but in the started list: " + Describe(*c));
        // The comparison is strict: a component listed twice in a row fails too, since it does not
        // come before itself.
        if (i > 0 && !needResort) {
            const Component* p = started[i - 1];
            if (!p->destroyed() && !ByExecutionOrder(p, c))
                fail("started list out of execution order at " + Describe(*c));
        }
    }

    // Pending starts: exactly the live components not yet started, each once.
    std::unordered_set<const Component*> pending;
    for (const Component* c : pendingStart) {
        if (c->destroyed()) continue;
        if (!pending.insert(c).second) fail("component pending start twice: " + Describe(*c));
        if (c->started_ || !c->startQueued_) fail("started component still pending start: " + Describe(*c));
    }

    const auto scheduled = ScheduledPerHost();
    std::unordered_set<const Component*> live;
    for (const auto& o : objects) {
        if (o->destroyed()) continue;
        // A root counts as having an active parent. An object with activeOwn_ true under an
        // inactive parent must have activeInTree_ false.
        const bool parentActive = o->parent_ ? o->parent_->activeInTree_ : true;
        if (o->activeInTree_ != (o->activeOwn_ && parentActive))
            fail("activeInTree disagrees with the object and its parent: \"" + o->name_ + "\"");
        for (const auto& cp : o->components_) {
            const Component* c = cp.get();
            if (c->destroyed()) continue;
            live.insert(c);
            if (c->object_ != o.get()) fail("component's object is not its holder: " + Describe(*c));
            if (!c->started_ && !pending.count(c))
                fail("unstarted component missing from pending starts: " + Describe(*c));
            // Exactly one of the two flags may be set: Attach sets startQueued_, and StartPoint
            // swaps it for started_.
            if (c->startQueued_ == c->started_) fail("start flags disagree: " + Describe(*c));
            // OnEnabled delivered exactly when the component is enabled on an active object (a pending destroy may
            // still hold it until the pass).
            if (!c->created_) {
                if (c->enableSent_) fail("OnEnabled sent before OnCreate: " + Describe(*c));
            } else if (!c->destroyRequested_ && !o->destroyRequested_) {
                if (c->enableSent_ != (c->enabled_ && o->activeInTree_))
                    fail(std::string(c->enableSent_ ? "OnEnabled sent to an inactive or disabled component: "
                                                    : "enabled active component without OnEnabled: ") +
                         Describe(*c));
            }
            // A host that is absent from the map has nothing scheduled, so its counters must both
            // be zero.
            auto it = scheduled.find(c);
            const ScheduledCounts counts = it == scheduled.end() ? ScheduledCounts{} : it->second;
            if (c->routines_ != counts.routines)
                fail("routine count " + std::to_string(c->routines_) + " but " + std::to_string(counts.routines) +
                     " scheduled: " + Describe(*c));
            if (c->calls_ != counts.calls)
                fail("delayed-call count " + std::to_string(c->calls_) + " but " + std::to_string(counts.calls) +
                     " scheduled: " + Describe(*c));
            // Guard raises and lowers running_ together with callbackDepth, so at depth zero it
            // must have returned to zero.
            if (c->running_ != 0 && callbackDepth == 0) fail("callback still marked running: " + Describe(*c));
        }
    }
    for (const Component* c : pending)
        if (!live.count(c)) fail("pending start of a component no object holds: " + Describe(*c));
    for (const auto& [host, counts] : scheduled)
        if (host->destroyed()) fail("routine or delayed call left on a destroyed component");

    std::ostringstream out;
    for (size_t i = 0; i < broken.size(); ++i) out << (i ? "; " : "") << broken[i];
    return out.str();
}

}  // namespace qf::detail
