#pragma once
// Parameterless messages by name, for parts of the game that must not know each other.
//
//   int id = qf::Messenger::AddListener("GuideEvent101", [] { ... });
//   qf::Messenger::Broadcast("GuideEvent101");
//   qf::Messenger::RemoveListener(id);
//
// Listeners of a name run in the order added, each isolated (an exception is logged and the rest run). One added
// during a broadcast runs from the next broadcast; one removed during a broadcast that has not run yet does not run.
// Main thread only. ResetWorld removes every listener.
#include <functional>
#include <string>
#include <string_view>

namespace qf {

class Messenger {
public:
    // Returns the listener's id (never 0).
    static int AddListener(std::string name, std::function<void()> fn);
    // Unknown or already removed ids are ignored.
    static void RemoveListener(int id);
    static void Broadcast(std::string_view name);
    static int listenerCount();
};

}  // namespace qf
