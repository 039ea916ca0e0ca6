#pragma once
// Scenes by name, loads at frame boundaries, objects that survive loads, the execution-order table and the world
// reset used by tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qf {

class Object;

// The progress of a requested scene load.
class SceneLoad {
public:
    bool isDone() const { return done_; }
    // Replaced by a later request before it was carried out (it never completes).
    bool cancelled() const { return cancelled_; }
    // The scene name was not registered (never completes).
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }

private:
    friend struct SceneLoadAccess;
    std::string name_;
    bool done_ = false, cancelled_ = false, failed_ = false;
};

// Keeps pending scene loads waiting while it is held (Scenes::HoldLoads). Move-only; releases when destroyed.
class SceneLoadHold {
public:
    SceneLoadHold() = default;
    SceneLoadHold(SceneLoadHold&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    SceneLoadHold& operator=(SceneLoadHold&& o) noexcept;
    SceneLoadHold(const SceneLoadHold&) = delete;
    SceneLoadHold& operator=(const SceneLoadHold&) = delete;
    ~SceneLoadHold() { Release(); }
    void Release();
    // Still holding: not released, not dropped for age, not cleared by a world reset.
    bool held() const;

private:
    friend class Scenes;
    explicit SceneLoadHold(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

class Scenes {
public:
    // While any hold is alive, a due load waits at the end of the frame; it is carried out at the end of the first
    // frame with none. A hold alive for more than kMaxHoldFrames frames is dropped with a warning naming its owner.
    // LoadNow ignores holds.
    static constexpr int kMaxHoldFrames = 30;
    static SceneLoadHold HoldLoads(std::string owner);
    static int holdCount();

    // A builder creates the scene's objects. While it runs, creation callbacks are held back; after it returns,
    // OnCreate/OnEnabled run for the scene's active objects in execution order, then "scene loaded: NAME" is logged.
    static void Register(std::string name, std::function<void()> builder);
    static bool IsRegistered(std::string_view name);
    static void Unregister(std::string_view name);

    // Loads at the end of the current frame (or of the next Step when called between frames).
    static std::shared_ptr<SceneLoad> LoadScene(std::string_view name);
    // Loads at the end of the next frame; poll isDone().
    static std::shared_ptr<SceneLoad> RequestScene(std::string_view name);
    // Reloads the active scene (a sync load).
    static std::shared_ptr<SceneLoad> ReloadActive();
    // Loads at once; only between frames (InvalidOperationError inside a frame). Used at start-up and by tests.
    static void LoadNow(std::string_view name);
    // "" before the first load.
    static const std::string& activeName();
};

// Marks a root object to survive scene loads; for a non-root its root is marked, with a warning.
void MarkSurviveLoads(Object& object);

// Project-wide ordering of callbacks by component type name: lower runs first, default 0.
class ExecutionOrder {
public:
    static void Set(std::string typeName, int order);
    static int Get(std::string_view typeName);
    static void Clear();
};

// Destroys every object (survivors included) with their callbacks, drops routines and delayed calls, then runs every
// registered facility's reset (engine/frame/modules.h): pending loads, clocks, input, views, application state, the
// resource cache, then the facilities registered after the kernel's. Between frames only.
void ResetWorld();
// A facility with a reset only: the same as RegisterEngineModule(name, hook).
void AddResetHook(std::string name, std::function<void()> hook);

}  // namespace qf
