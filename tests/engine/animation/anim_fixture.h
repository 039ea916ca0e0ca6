/*
 * Gives each test its own directory of animation assets and a component that records the clip
 * events it hears. Constructing AnimAssets creates the directory, makes it the assets root and
 * writes four clips; only then can Graph write a graph that refers to them and load it through
 * Resources. The destructor restores the root and deletes the directory, so an AnimAssets must
 * outlive the loads that depend on it. Listener writes to the shared Journal, which is not cleared
 * here.
 */
#pragma once
// A small animation fixture written into a temporary assets root: clips, a graph and test receivers.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/resources.h"
#include "engine/frame/testing.h"
#include "support/recorder.h"

namespace qf::test {

// Hears clip events on its object and journals "label:event"; `onEvent` runs after the entry.
struct Listener : Component, IClipEventReceiver {
    std::string label = "L";
    std::function<void(std::string_view)> onEvent;
    void OnClipEvent(std::string_view name) override {
        Journal().push_back(label + ":" + std::string(name));
        if (onEvent) onEvent(name);
    }
};

class AnimAssets {
public:
    AnimAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf_anim_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real directory name
        // afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        Resources::SetRoot(root_.string());
        InstallAnimation();
        // With events at both 0 and 1, a wrap has to fire e100 and then the next round's e0.
        Write("Anim/Loop", R"({"type": "AnimClip", "length": 1, "loop": true,
            "events": [{"at": 0, "name": "e0"}, {"at": 0.5, "name": "e50"}, {"at": 1, "name": "e100"}]})");
        Write("Anim/Once", R"({"type": "AnimClip", "length": 1,
            "events": [{"at": 0, "name": "e0"}, {"at": 0.5, "name": "e50"}, {"at": 1, "name": "e100"}]})");
        Write("Anim/Skill", R"({"type": "AnimClip", "length": 1,
            "events": [{"at": 0.3, "name": "SkillOn"}, {"at": 0.9, "name": "SkillOff"}]})");
        // Event positions are fractions of the length: End at 1 falls 1.5 s into the clip at
        // normal speed.
        Write("Anim/Attack", R"({"type": "AnimClip", "length": 1.5, "events": [{"at": 1, "name": "End"}]})");
    }
    ~AnimAssets() {
        Resources::SetRoot("assets");
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // Takes an asset path without its extension and replaces an existing file. The stream is a
    // temporary, so the text is on disk before a following Load reads it.
    void Write(const std::string& path, const std::string& text) {
        auto file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The test graph with the given default state and extra state members for "Attack".
    std::shared_ptr<const AnimGraph> Graph(const std::string& defaultState, const std::string& attackHandlers = "") {
        // The counter gives each call a new path, such as Anim/GraphLoop0 and then
        // Anim/GraphOnce1, so no call overwrites an earlier graph.
        const std::string path = "Anim/Graph" + defaultState + std::to_string(graphs_++);
        // attackHandlers is pasted as raw text inside the Attack state, so it must begin with a
        // comma. The order of the transitions matters too: Attack stands before Skill among those
        // from any state.
        Write(path, R"({"type": "AnimGraph",
            "parameters": [{"name": "Rate", "kind": "float", "default": 1},
                           {"name": "AttackSpeedMultiplier", "kind": "float", "default": 1},
                           {"name": "Go", "kind": "trigger"}, {"name": "MeleeAttack", "kind": "trigger"},
                           {"name": "Skill1", "kind": "trigger"}, {"name": "Dead", "kind": "flag"}],
            "default": ")" + defaultState + R"(",
            "states": [{"name": "Loop", "clip": "Anim/Loop", "speedParam": "Rate"},
                       {"name": "Once", "clip": "Anim/Once", "speedParam": "Rate"},
                       {"name": "Skill", "clip": "Anim/Skill"},
                       {"name": "Attack", "clip": "Anim/Attack", "speedParam": "AttackSpeedMultiplier")" +
                            attackHandlers + R"(}],
            "transitions": [
                {"from": "*", "to": "Attack", "when": [{"param": "MeleeAttack"}, {"param": "Dead", "is": false}]},
                {"from": "*", "to": "Skill", "when": [{"param": "Skill1"}]},
                {"from": "Loop", "to": "Once", "when": [{"param": "Go"}]},
                {"from": "Once", "to": "Loop", "exitTime": 1},
                {"from": "Attack", "to": "Loop", "exitTime": 1}]})");
        return Resources::Load<AnimGraph>(path);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
    int graphs_ = 0;
};

}  // namespace qf::test
