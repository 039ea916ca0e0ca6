/*
 * Delivers events to the handlers registered under a channel key made of the event's class text
 * and its own key. AddListener and RemoveListener edit a channel's handler list, and DispatchEvent
 * calls the handlers in registration order. The lists are copied on write: while a dispatch holds
 * one, a change goes to a fresh copy. So a handler added during a dispatch waits for the next one,
 * and a removed one is still called by the running one.
 */
#include "core/framework/event_bus.h"

#include <algorithm>

// ---- descriptors ----

EventDesc<>::EventDesc(std::string key) : EventDesc(std::move(key), "EventDesc<>") {}

// Reads this->key because the parameter has been moved from. This needs key to be declared before
// fullKey, as members are initialised in declaration order.
EventDesc<>::EventDesc(std::string key, std::string_view classText)
    : key(std::move(key)), fullKey(std::string(classText) + this->key) {}

void EventDesc<>::Broadcast() const {
    EventArgs data;
    EventManager::Instance().DispatchEvent(*this, data);
}

namespace event_detail {

// The class part always ends in '>' and payload names are balanced, so class text plus key never collides
// across classes whatever the key holds.
std::string ClassText(std::initializer_list<std::string_view> payloadNames) {
    // Payload names int and string give "EventDesc<int,string>"; an empty list gives
    // "EventDesc<>", the text the plain constructor uses.
    std::string text = "EventDesc<";
    bool first = true;
    for (std::string_view name : payloadNames) {
        if (!first) text += ',';
        text += name;
        first = false;
    }
    text += '>';
    return text;
}

const BoxedValue& ArgAt(const EventArgs& data, size_t index) {
    if (index >= data.size())
        throw qf::ArgumentError("event argument " + std::to_string(index) + " is missing: the array holds " +
                                std::to_string(data.size()) + " element(s)");
    return data[index];
}

}  // namespace event_detail

// ---- handlers ----

struct EventManager::OnEventHandler::FunctionImpl final : Impl {
    explicit FunctionImpl(HandlerFunction* fn) : function(fn) {}
    void Invoke(const EventDesc<>& eventDesc, const EventArgs& data) const override { function(eventDesc, data); }
    bool Equals(const Impl& other) const override {
        const auto* o = dynamic_cast<const FunctionImpl*>(&other);
        // Function handlers are equal when they hold the same pointer, so a handler built anew
        // from the function can remove the registered one.
        return o && o->function == function;
    }
    HandlerFunction* function;
};

struct EventManager::OnEventHandler::ClosureImpl final : Impl {
    explicit ClosureImpl(std::function<HandlerFunction> fn) : closure(std::move(fn)) {}
    void Invoke(const EventDesc<>& eventDesc, const EventArgs& data) const override { closure(eventDesc, data); }
    // Closures cannot be compared, so equality is identity: wrapping the same closure twice gives
    // two unequal handlers.
    bool Equals(const Impl& other) const override { return this == &other; }
    std::function<HandlerFunction> closure;
};

std::shared_ptr<const void> EventManager::OnEventHandler::KeepAlive(qf::EngineObject& component) {
    std::shared_ptr<qf::EngineObject> owner = component.weak_from_this().lock();
    if (!owner) throw qf::ArgumentError("an event handler's component must be owned by the engine");
    return owner;
}

EventManager::OnEventHandler::OnEventHandler(HandlerFunction* function) {
    if (!function) throw qf::ArgumentError("an event handler needs a function");
    impl_ = std::make_shared<const FunctionImpl>(function);
}

EventManager::OnEventHandler EventManager::OnEventHandler::FromClosure(std::function<HandlerFunction> closure) {
    if (!closure) throw qf::ArgumentError("an event handler needs a function");
    OnEventHandler handler;
    handler.impl_ = std::make_shared<const ClosureImpl>(std::move(closure));
    return handler;
}

// ---- the bus ----

void EventManager::AddListener(const EventDesc<>& eventDesc, OnEventHandler handler) {
    if (handler.empty()) throw qf::ArgumentError("an empty event handler cannot be registered");
    // The lookup creates an empty slot for a new channel. A use count above 1 means a running
    // dispatch holds the list, so it is copied before the append.
    std::shared_ptr<HandlerList>& list = events[eventDesc.fullKey];
    if (!list)
        list = std::make_shared<HandlerList>();
    else if (list.use_count() > 1)
        list = std::make_shared<HandlerList>(*list);
    list->push_back(std::move(handler));
}

void EventManager::RemoveListener(const EventDesc<>& eventDesc, const OnEventHandler& handler) {
    auto it = events.find(eventDesc.fullKey);
    if (it == events.end()) return;
    HandlerList& current = *it->second;
    // Searching from the back removes the latest of several equal registrations, one per call.
    auto last = std::find(current.rbegin(), current.rend(), handler);
    if (last == current.rend()) return;
    // Dropping the channel with its last handler keeps HasChannel from reporting a channel nobody
    // listens to.
    if (current.size() == 1) {
        events.erase(it);
        return;
    }
    // base() points one past the match, hence the minus 1: in A, B, A the last A has base 3 and
    // index 2. The index stays valid for the copy made below, where an iterator would not.
    size_t index = static_cast<size_t>(std::distance(current.begin(), last.base()) - 1);
    if (it->second.use_count() > 1) it->second = std::make_shared<HandlerList>(current);
    it->second->erase(it->second->begin() + static_cast<std::ptrdiff_t>(index));
}

void EventManager::DispatchEvent(const EventDesc<>& eventDesc, const EventArgs& data) {
    auto it = events.find(eventDesc.fullKey);
    if (it == events.end()) return;
    // The snapshot keeps this list alive and unchanged whatever the handlers do to the channel.
    std::shared_ptr<const HandlerList> snapshot = it->second;
    for (const OnEventHandler& handler : *snapshot) handler(eventDesc, data);
}

bool EventManager::HasChannel(const EventDesc<>& eventDesc) const {
    return events.contains(eventDesc.fullKey);
}

size_t EventManager::ListenerCount(const EventDesc<>& eventDesc) const {
    auto it = events.find(eventDesc.fullKey);
    return it == events.end() ? 0 : it->second->size();
}
