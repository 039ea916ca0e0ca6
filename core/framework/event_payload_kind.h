#pragma once
// How a reference type travels on the event bus: as a liveness-checked handle to a scene component, or as a shared
// reference to a plain object. Registered next to the type's short name (see core/framework/payload_names.h); works on
// forward-declared types, so descriptors can be declared before their payload types are complete.

enum class EventPayloadKind {
    Component,  // carried as qf::Ref<T>
    Object,     // carried as std::shared_ptr<T>
};

// Only registered types have a kind; the primary template is left undefined on purpose.
template <class T>
struct EventPayloadKindOf;

#define QF_EVENT_COMPONENT_PAYLOAD(Type)                                       \
    template <>                                                                \
    struct EventPayloadKindOf<Type> {                                          \
        static constexpr EventPayloadKind value = EventPayloadKind::Component; \
    }

#define QF_EVENT_OBJECT_PAYLOAD(Type)                                       \
    template <>                                                             \
    struct EventPayloadKindOf<Type> {                                       \
        static constexpr EventPayloadKind value = EventPayloadKind::Object; \
    }
