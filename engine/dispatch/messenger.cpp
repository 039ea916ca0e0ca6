/*
 * Keeps one process-wide list of named callbacks and calls those whose name matches a broadcast.
 * The list and a broadcast in progress share each callback through a shared_ptr, which is how a
 * removal reaches a broadcast that has already gathered its callbacks.
 */
#include "engine/dispatch/messenger.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/isolate.h"
#include "engine/frame/modules.h"

namespace qf {
namespace {

struct Listener {
    int id;
    std::string name;
    std::shared_ptr<std::function<void()>> fn;  // emptied when removed
};

struct MessengerState {
    std::vector<Listener> listeners;
    int nextId = 0;
};

MessengerState& Raw() {
    static auto* s = new MessengerState();
    return *s;
}

MessengerState& State() {
    // The static initialiser registers the reset once, on first use. The reset clears the
    // listeners but leaves nextId, so numbering goes on from there and an old id is not handed
    // straight out again.
    static bool registered = [] {
        RegisterEngineModule("messenger", [] { Raw().listeners.clear(); });
        return true;
    }();
    (void)registered;
    return Raw();
}

}  // namespace

int Messenger::AddListener(std::string name, std::function<void()> fn) {
    auto& st = State();
    int id = ++st.nextId;
    if (id <= 0) id = st.nextId = 1;  // wrapped after two billion listeners
    st.listeners.push_back({id, std::move(name), std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void Messenger::RemoveListener(int id) {
    auto& list = State().listeners;
    auto it = std::find_if(list.begin(), list.end(), [id](const Listener& l) { return l.id == id; });
    if (it == list.end()) return;
    *it->fn = nullptr;  // a broadcast under way skips it
    list.erase(it);
}

void Messenger::Broadcast(std::string_view name) {
    // Gathered first because a listener may add or remove listeners, which would invalidate an
    // iteration over the vector.
    std::vector<std::shared_ptr<std::function<void()>>> due;
    for (const Listener& l : State().listeners)
        if (l.name == name) due.push_back(l.fn);
    for (auto& fn : due) {
        if (!*fn) continue;
        std::function<void()> call = *fn;  // the listener may remove itself while it runs
        detail::Isolated([&] { call(); });
    }
}

int Messenger::listenerCount() { return static_cast<int>(State().listeners.size()); }

}  // namespace qf
