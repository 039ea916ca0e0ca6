// Component methods and named messages.
#include "engine/base/errors.h"
#include "engine/object/routine.h"
#include "engine/object/world.h"

namespace qf {

using detail::World;

// ======================= Component =======================

Component::~Component() = default;

Object& Component::object() const {
    CheckAlive();
    return *object_;
}

void Component::SetEnabled(bool value) {
    CheckAlive();
    World::Get().SetEnabled(*this, value);
}

bool Component::activeAndEnabled() const {
    CheckAlive();
    // The component's own switch alone is not enough; an inactive ancestor also makes this false.
    return enabled_ && object_->activeInTree();
}

bool Component::pendingDestroy() const {
    // Answers false instead of throwing, and returns before object_ is followed on a destroyed
    // component.
    if (destroyed()) return false;
    return destroyRequested_ || object_->pendingDestroy();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    return detail::StartRoutine(*this, std::move(routine), std::move(name));
}
void Component::StopRoutine(const RoutineHandle& handle) {
    // The handle alone picks the routine; this component is not passed on, unlike in the overload
    // by name.
    detail::StopRoutine(handle);
}
void Component::StopRoutine(std::string_view name) {
    detail::StopRoutine(*this, name);
}
void Component::StopAllRoutines() {
    detail::StopAllRoutines(*this);
}
void Component::CallAfter(std::function<void()> fn, float seconds) {
    detail::CallAfter(*this, std::move(fn), seconds);
}
void Component::CancelCalls() {
    detail::CancelCalls(*this);
}

// ======================= named messages =======================

void SendNamed(Object& target, std::string_view message, std::string_view argument) {
    target.CheckAlive();
    if (message != "OnAnimatorEvent")
        throw ArgumentError("SendNamed: no receiver interface for message \"" + std::string(message) + "\"");
    // Receivers are gathered before any is called, because a handler may add or destroy components
    // and shift the indices. Each is kept as a Ref rather than a raw pointer.
    std::vector<Ref<Component>> receivers;
    for (int i = 0; i < target.componentCount(); ++i) {
        Component& c = target.GetComponentAt(i);
        if (dynamic_cast<IAnimatorEventReceiver*>(&c)) receivers.emplace_back(&c);
    }
    for (auto& r : receivers) {
        Component* c = r.tryGet();
        // An earlier receiver destroyed this one, so it is skipped.
        if (!c) continue;
        // The cast cannot give null here: the same object passed it when the list was built.
        World::Get().Guard(*c, [&] { dynamic_cast<IAnimatorEventReceiver*>(c)->OnAnimatorEvent(argument); });
    }
}

}  // namespace qf
