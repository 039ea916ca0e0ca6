#pragma once
// Blackboard: named, typed variables a behaviour tree and its game code share, on the unit's root.
//
// Template: {"type": "Blackboard", "fields": {"variables": [
//     {"name": "state", "kind": "text", "text": "Standby"},
//     {"name": "Boss", "kind": "object", "object": {"$ref": "Target"}},
//     {"name": "holdPositions", "kind": "objects", "objects": [{"$ref": "A"}, {"$ref": "B"}]}]}}
// Kinds: text, float, int, flag, object, component, objects; the value sits in the member named after the kind.
// Setting an absent variable creates it; setting a present one with another kind is refused with a warning; an
// object whose object was destroyed reads as a gone handle.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace qf {

enum class BlackboardKind { Text, Float, Int, Flag, Object, Component, Objects };

// "text", "float", ... as written in templates.
std::string_view BlackboardKindName(BlackboardKind kind);

struct BlackboardVariable {
    std::string name;
    std::string kind = "text";
    std::string text;
    float floatValue = 0;
    int32_t intValue = 0;
    bool flag = false;
    Ref<Object> object;
    Ref<Component> component;
    std::vector<Ref<Object>> objects;

    template <class V>
    void Describe(V& v) {
        v("name", name);
        v("kind", kind);
        v("text", text);
        v("float", floatValue);
        v("int", intValue);
        v("flag", flag);
        v("object", object);
        v("component", component);
        v("objects", objects);
    }
};

// The blackboard kind that holds a C++ type (text: std::string, component: Ref<Component>).
template <class T>
constexpr BlackboardKind BlackboardKindOf() {
    if constexpr (std::is_same_v<T, std::string>) return BlackboardKind::Text;
    else if constexpr (std::is_same_v<T, float>) return BlackboardKind::Float;
    else if constexpr (std::is_same_v<T, int32_t>) return BlackboardKind::Int;
    else if constexpr (std::is_same_v<T, bool>) return BlackboardKind::Flag;
    else if constexpr (std::is_same_v<T, Ref<Object>>) return BlackboardKind::Object;
    else if constexpr (std::is_same_v<T, Ref<Component>>) return BlackboardKind::Component;
    else if constexpr (std::is_same_v<T, std::vector<Ref<Object>>>) return BlackboardKind::Objects;
    else static_assert(sizeof(T) == 0, "no blackboard kind holds this type");
}

class Blackboard : public Component {
public:
    std::vector<BlackboardVariable> variables;

    template <class V>
    void Describe(V& v) {
        v("variables", variables);
    }

    // Variables of an unknown kind are reported (error log) when the blackboard is created.
    void OnCreate() override;

    bool Has(std::string_view name) const;
    // The variable's kind; false when absent or its kind text is unknown.
    bool KindOf(std::string_view name, BlackboardKind& out) const;

    // The value, or T{} when absent or of another kind.
    template <class T>
    T Get(std::string_view name) const {
        T out{};
        TryGet(name, out);
        return out;
    }
    // False (out untouched) when absent or of another kind.
    template <class T>
    bool TryGet(std::string_view name, T& out) const {
        const BlackboardVariable* v = Find(name);
        if (!v || !IsKind(*v, BlackboardKindOf<T>())) return false;
        out = Value<T>(*v);
        return true;
    }
    // Creates the variable when absent; a variable of another kind is left unchanged (warning). False then.
    template <class T>
    bool Set(std::string_view name, T value) {
        BlackboardVariable* v = Prepare(name, BlackboardKindOf<T>());
        if (!v) return false;
        Value<T>(*v) = std::move(value);
        return true;
    }
    bool Set(std::string_view name, const char* text) { return Set<std::string>(name, std::string(text)); }
    bool Set(std::string_view name, Object& object) { return Set<Ref<Object>>(name, Ref<Object>(object)); }

private:
    const BlackboardVariable* Find(std::string_view name) const;
    static bool IsKind(const BlackboardVariable& v, BlackboardKind kind);
    BlackboardVariable* Prepare(std::string_view name, BlackboardKind kind);

    template <class T>
    static auto& Value(const BlackboardVariable& cv) {
        auto& v = const_cast<BlackboardVariable&>(cv);
        if constexpr (std::is_same_v<T, std::string>) return v.text;
        else if constexpr (std::is_same_v<T, float>) return v.floatValue;
        else if constexpr (std::is_same_v<T, int32_t>) return v.intValue;
        else if constexpr (std::is_same_v<T, bool>) return v.flag;
        else if constexpr (std::is_same_v<T, Ref<Object>>) return v.object;
        else if constexpr (std::is_same_v<T, Ref<Component>>) return v.component;
        else return v.objects;
    }
};

}  // namespace qf
