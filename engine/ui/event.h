#pragma once
// UI events and template bindings.
//
//   int id = button.clicked.Add([] { ... });   // listeners added by code
//   button.clicked.Remove(id);
//   button.clicked.RemoveAll();                 // the code's listeners; the template's bindings stay
//
// Bindings come from templates: [{"target": {"$ref": "Panel", "component": "Shop"}, "call": "Buy", "arg": 2}], each
// naming a method registered for the target's type: UIActions::Register<Shop>("Buy", &Shop::Buy). Every call is
// isolated: a throwing listener is logged and the rest run.
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/object/component.h"

namespace qf {

namespace ui::detail {
// Runs fn, logging an escaping exception.
template <class F>
void Isolated(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("UI listener threw a non-standard exception");
    }
}
}  // namespace ui::detail

// One bound call from a template.
struct UIBinding {
    Ref<Component> target;
    std::string call;
    Json arg;
    template <class V>
    void Describe(V& v);
    void Invoke() const;
};

// Methods templates may bind, by name per component type. Two types may use one name.
class UIActions {
public:
    using Call = std::function<void(Component&, const Json&)>;
    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add(typeid(T), std::move(name), [method](Component& c, const Json&) { (dynamic_cast<T&>(c).*method)(); });
    }
    template <class T, class A>
    static void Register(std::string name, void (T::*method)(A)) {
        using Arg = std::decay_t<A>;
        static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                          std::is_same_v<Arg, std::string>,
                      "UIActions: the argument is a bool, int, float or string");
        Add(typeid(T), std::move(name), [method](Component& c, const Json& arg) {
            Arg value{};
            detail::ReadValue(arg, value, "arg");
            (dynamic_cast<T&>(c).*method)(value);
        });
    }
    // Any type registered that name.
    static bool Known(const std::string& name);
    // The call registered for the component's runtime type (or a base registered for it); null when none.
    static const Call* Find(const Component& c, const std::string& name);
    static void Add(std::type_index type, std::string name, Call call);

private:
    struct Entry {
        std::type_index type;
        Call call;
        std::function<bool(const Component&)> matches;
    };
};

template <class V>
void UIBinding::Describe(V& v) {
    v("target", target);
    v("call", call);
    v("arg", arg);
    if constexpr (!std::is_same_v<V, RefRemap>) {
        if (!call.empty() && !UIActions::Known(call)) throw JsonError("unknown UI action \"" + call + "\"");
    }
}

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    UIEvent() = default;
    // A copy (an instantiated element) keeps the template bindings, never the listeners code added.
    UIEvent(const UIEvent& o) : bindings(o.bindings) {}
    UIEvent& operator=(const UIEvent& o) {
        bindings = o.bindings;
        listeners_.clear();
        return *this;
    }
    int Add(Listener fn) {
        int id = ++next_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
        Compact();
    }
    // Removes the listeners added by code; template bindings stay.
    void RemoveAll() {
        for (auto& l : listeners_) l.fn = nullptr;
        Compact();
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Template bindings first, then the listeners in the order added; a listener added or removed during the call
    // takes effect from the next one.
    void Invoke(Args... args) {
        for (const UIBinding& b : bindings) ui::detail::Isolated([&] { b.Invoke(); });
        auto copy = listeners_;
        ++invoking_;
        for (auto& l : copy)
            if (l.fn && StillListed(l.id)) ui::detail::Isolated([&] { l.fn(args...); });
        --invoking_;
        Compact();
    }
    std::vector<UIBinding> bindings;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    bool StillListed(int id) const {
        for (auto& l : listeners_)
            if (l.id == id) return static_cast<bool>(l.fn);
        return false;
    }
    void Compact() {
        if (invoking_ > 0) return;
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> listeners_;
    int next_ = 0;
    int invoking_ = 0;
};

}  // namespace qf
