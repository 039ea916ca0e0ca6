#pragma once
// A component that writes every callback it receives into one shared journal, so tests can assert the order.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/object.h"

namespace qf::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Journal entries that start with `prefix`.
inline std::vector<std::string> JournalWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

class Recorder : public qf::Component {
public:
    explicit Recorder(std::string l = "R") : label(std::move(l)) {}
    std::string label;
    // Optional actions run inside a callback (after its journal entry).
    std::function<void(Recorder&)> onCreate, onStart, onUpdate, onAfterUpdate, onFixed, onDestroyed;

    void Note(const char* what) { Journal().push_back(label + "." + what); }
    void OnCreate() override {
        Note("create");
        if (onCreate) onCreate(*this);
    }
    void OnEnabled() override { Note("enable"); }
    void OnStart() override {
        Note("start");
        if (onStart) onStart(*this);
    }
    void OnFixedStep() override {
        Note("fixed");
        if (onFixed) onFixed(*this);
    }
    void OnUpdate() override {
        Note("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnAfterUpdate() override {
        Note("after");
        if (onAfterUpdate) onAfterUpdate(*this);
    }
    void OnDisabled() override { Note("disable"); }
    void OnDestroyed() override {
        Note("destroyed");
        if (onDestroyed) onDestroyed(*this);
    }
    void OnFocusChanged(bool f) override { Note(f ? "focus+" : "focus-"); }
    void OnQuit() override { Note("quit"); }
};

// Adds a Recorder whose journal entries are "label.callback".
inline Recorder& AddRecorder(qf::Object& o, const std::string& label) {
    return o.AddComponent<Recorder>(label);
}

}  // namespace qf::test
