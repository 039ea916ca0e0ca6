#pragma once
// The event bus: descriptors name events, handlers subscribe to a descriptor's channel, senders dispatch a
// descriptor with an argument array.
//
// - A descriptor's channel is its class with its payload type names followed by its key ("EventDesc<Character>"
//   + "event_CreateUnit"); two descriptor objects of the same class and key share one channel but stay distinct
//   objects. Handlers receive the very descriptor object the sender used and may compare it by address.
// - Handlers run in subscription order over a snapshot taken when the dispatch starts: handlers added or removed
//   meanwhile take effect from the next dispatch. A handler added twice runs twice. An exception thrown by a handler
//   ends the dispatch and reaches the sender.
// - Removing takes out the last registration equal to the handler; a channel with no handler left is deleted.
// - Handler equality is (target object, member function). A closure is equal only to copies of itself.
// - A handler keeps its target's memory alive. A handler left registered after its component was destroyed is still
//   called; engine calls on the dead component then throw MissingReferenceError, which ends that dispatch.
//
// Main thread only; nothing is locked and nothing is logged.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/framework/boxed_value.h"
#include "core/framework/event_payload.h"
#include "core/framework/singleton_not_mount.h"
#include "engine/base/errors.h"
#include "engine/object/ref.h"

template <class... Ts>
class EventDesc;

// The argument-less descriptor and the base of the typed ones; the type handlers receive.
template <>
class EventDesc<> {
public:
    explicit EventDesc(std::string key);
    EventDesc(const EventDesc&) = delete;
    EventDesc& operator=(const EventDesc&) = delete;

    // Dispatches this descriptor with an empty argument array.
    void Broadcast() const;

    operator const std::string&() const noexcept { return fullKey; }

    const std::string key;      // as declared in the event tables
    const std::string fullKey;  // the channel identity; used inside the process only

protected:
    EventDesc(std::string key, std::string_view classText);
};

using EventDescBase = EventDesc<>;

// A scene component (or any engine object) whose member functions of M can handle events.
template <class C, class M>
concept EngineObjectOf = std::derived_from<C, M> && std::derived_from<C, qf::EngineObject>;

class EventManager : public SingletonBaseNotMount<EventManager> {
public:
    using HandlerFunction = void(const EventDesc<>& eventDesc, const EventArgs& data);

    class OnEventHandler {
    public:
        // A member function of a plain object, which the handler keeps alive.
        template <class M, std::derived_from<M> C>
        OnEventHandler(std::shared_ptr<C> target, void (M::*function)(const EventDesc<>&, const EventArgs&)) {
            if (!target) throw qf::ArgumentError("an event handler needs a target object");
            if (!function) throw qf::ArgumentError("an event handler needs a function");
            M* self = target.get();
            impl_ =
                std::make_shared<const MemberImpl<M>>(std::shared_ptr<const void>(std::move(target)), self, function);
        }

        // A member function of a scene component (or any engine object). The handler holds a strong reference to the
        // component's memory; it stays callable after the component is destroyed (engine calls on it then throw
        // MissingReferenceError).
        template <class M, EngineObjectOf<M> C>
        OnEventHandler(C* component, void (M::*function)(const EventDesc<>&, const EventArgs&)) {
            if (!component) throw qf::ArgumentError("an event handler needs a target object");
            if (!function) throw qf::ArgumentError("an event handler needs a function");
            M* self = component;
            impl_ = std::make_shared<const MemberImpl<M>>(KeepAlive(*component), self, function);
        }

        // A free or static function (no target).
        OnEventHandler(HandlerFunction* function);

        // A closure: equal only to copies of the handler made here, never to another closure.
        static OnEventHandler FromClosure(std::function<HandlerFunction> closure);

        // A handler whose contents were moved away is empty: it equals only another empty one, the bus refuses to
        // register it, and calling it throws InvalidOperationError.
        bool empty() const noexcept { return !impl_; }

        void operator()(const EventDesc<>& eventDesc, const EventArgs& data) const {
            if (!impl_) throw qf::InvalidOperationError("an empty event handler cannot be called");
            impl_->Invoke(eventDesc, data);
        }

        friend bool operator==(const OnEventHandler& a, const OnEventHandler& b) {
            if (a.impl_ == b.impl_) return true;
            return a.impl_ && b.impl_ && a.impl_->Equals(*b.impl_);
        }

    private:
        struct Impl {
            virtual ~Impl() = default;
            virtual void Invoke(const EventDesc<>& eventDesc, const EventArgs& data) const = 0;
            virtual bool Equals(const Impl& other) const = 0;
        };

        template <class M>
        struct MemberImpl final : Impl {
            using Function = void (M::*)(const EventDesc<>&, const EventArgs&);
            MemberImpl(std::shared_ptr<const void> keep, M* self, Function fn)
                : keepAlive(std::move(keep)), target(self), function(fn) {}
            void Invoke(const EventDesc<>& eventDesc, const EventArgs& data) const override {
                (target->*function)(eventDesc, data);
            }
            bool Equals(const Impl& other) const override {
                const auto* o = dynamic_cast<const MemberImpl*>(&other);
                return o && o->target == target && o->function == function;
            }
            std::shared_ptr<const void> keepAlive;
            M* target;
            Function function;
        };

        struct FunctionImpl;
        struct ClosureImpl;

        OnEventHandler() = default;
        static std::shared_ptr<const void> KeepAlive(qf::EngineObject& component);

        std::shared_ptr<const Impl> impl_;
    };

    EventManager() = default;

    // Appends the handler to the descriptor's channel, creating the channel when absent. An empty handler is refused
    // with ArgumentError and changes nothing.
    void AddListener(const EventDesc<>& eventDesc, OnEventHandler handler);
    // Removes the last registration equal to the handler; deletes the channel when it becomes empty. An unknown
    // channel or handler is ignored.
    void RemoveListener(const EventDesc<>& eventDesc, const OnEventHandler& handler);
    // Calls the channel's handlers in registration order with this very descriptor and array; an unknown channel
    // does nothing.
    void DispatchEvent(const EventDesc<>& eventDesc, const EventArgs& data);

    bool HasChannel(const EventDesc<>& eventDesc) const;
    size_t ListenerCount(const EventDesc<>& eventDesc) const;
    size_t ChannelCount() const noexcept { return events.size(); }

private:
    using HandlerList = std::vector<OnEventHandler>;
    // A list shared with running dispatches is copied before it is changed, so their snapshots stay intact.
    std::unordered_map<std::string, std::shared_ptr<HandlerList>> events;
};

namespace event_detail {
template <size_t I, class... Ts>
using Nth = std::tuple_element_t<I, std::tuple<Ts...>>;

std::string ClassText(std::initializer_list<std::string_view> payloadNames);
const BoxedValue& ArgAt(const EventArgs& data, size_t index);
}  // namespace event_detail

// A descriptor with one to three payload values of the given types.
template <class... Ts>
class EventDesc : public EventDesc<> {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 3, "events carry one to three payload values");

public:
    explicit EventDesc(std::string key)
        : EventDesc<>(std::move(key), event_detail::ClassText({EventPayload<Ts>::Name()...})) {}

    // Builds a fresh argument array, one element per payload value in order, and dispatches it.
    void Broadcast(typename EventPayload<Ts>::Value... args) const {
        EventArgs data;
        data.reserve(sizeof...(Ts));
        (data.push_back(EventPayload<Ts>::Box(std::move(args))), ...);
        EventManager::Instance().DispatchEvent(*this, data);
    }

    // Read element 0, 1, 2 of whatever array they are given as the declared payload types.
    typename EventPayload<event_detail::Nth<0, Ts...>>::Value GetArg1(const EventArgs& data) const {
        return EventPayload<event_detail::Nth<0, Ts...>>::Unbox(event_detail::ArgAt(data, 0));
    }
    auto GetArg2(const EventArgs& data) const requires(sizeof...(Ts) >= 2) {
        return EventPayload<event_detail::Nth<1, Ts...>>::Unbox(event_detail::ArgAt(data, 1));
    }
    auto GetArg3(const EventArgs& data) const requires(sizeof...(Ts) >= 3) {
        return EventPayload<event_detail::Nth<2, Ts...>>::Unbox(event_detail::ArgAt(data, 2));
    }
};
