#pragma once
// Named object pools of template instances ("SoldierPool", "Combat", "UIPool", ...).
//
// A pool is scene content: `Pools::Named` builds its holder object (a root named after the pool, with a PoolHolder
// and an inactive child that keeps the free instances) in the current scene on first use; it dies with the scene
// and the next `Named` builds a fresh, empty one. Components keep pool names, not pools, and resolve them at use.
//
//   Object* coin = Pools::Named("Combat").Take(coinTemplate.get(), position, Quaternion::identity());
//   ...
//   Pools::Named("Combat").Return(*coin);
//
// Instances are grouped per template (by asset path). `Take` hands out a free instance or makes a new one, places it
// while it is still inactive, then activates it, so OnCreate (first time) and OnEnabled run inside the call at the
// final placement and OnStart follows at the next start point. `Return` deactivates the instance under its current
// parent (OnDisabled there), then moves it under the holder at once. Components keep their state between lives.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/content/template.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace qf {

class PoolHolder;

struct TemplatePoolOptions {
    std::shared_ptr<const Template> templ;
    // Instances made ahead of use, inactive, spread evenly over `preloadFrames` frames.
    int preloadAmount = 0;
    int preloadFrames = 1;
};

class Pool {
public:
    explicit Pool(std::string name, PoolHolder& holder);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& name() const { return name_; }

    // A free instance of `t` or a new one, placed at the world pose under `parent` (a scene root without one), then
    // activated. A null template gives null, quietly.
    Object* Take(const Template* t, Vector3 position, Quaternion rotation, Object* parent = nullptr);
    // Take, then play every IPlayable in the instance's tree; the pool takes it back once all of them have
    // finished (checked every frame from the next one on). A return or destroy before that ends the watch.
    Object* TakeParticles(const Template* t, Vector3 position, Quaternion rotation, Object* parent = nullptr);
    // Takes the instance back. A second return of a free instance is ignored with a warning; an instance of another
    // pool goes back to its own pool with a warning; an object no pool made is logged as an error and destroyed.
    void Return(Object& instance);
    // Registers the template (sub-pools otherwise appear on first Take) and starts its preload: by the k-th frame
    // after the call the template has ceil(amount * k / frames) instances, taken ones included.
    void AddTemplate(const TemplatePoolOptions& options);

    bool Owns(const Object& o) const;
    bool IsTaken(const Object& o) const;
    // Live instances of the template (free and taken); destroyed ones are not counted.
    int count(const Template& t) const;
    int freeCount(const Template& t) const;

    // ---- called by the holder ----
    void Update();

private:
    struct Record {
        Ref<Object> object;
        std::string key;         // the sub-pool
        bool taken = false;
        int64_t watchFrom = -1;  // particle spawn: taken back once its playables finish (from this frame on)
    };
    struct SubPool {
        std::shared_ptr<const Template> keep;  // held for the preload
        std::vector<Ref<Object>> free;         // most recently returned last
        int preloadAmount = 0, preloadFrames = 1;
        int64_t preloadStart = 0;
        bool preloading = false;
    };

    static std::string KeyOf(const Template& t);
    static uint64_t IdOf(const EngineObject& o);
    Object& Storage();
    SubPool& Sub(const std::string& key);
    Object& Make(const Template& t, const std::string& key);
    int LiveCount(const std::string& key) const;
    void Preload(SubPool& sub, const std::string& key, int64_t frame);
    void WatchParticles();

    std::string name_;
    Ref<Object> holder_;
    Ref<Object> storage_;
    std::unordered_map<std::string, SubPool> subs_;
    std::unordered_map<uint64_t, Record> records_;
};

// The component on a pool's holder object: runs the preloads and particle watches every frame.
class PoolHolder : public Component {
public:
    static constexpr bool kCopyable = false;
    static constexpr std::string_view kTypeName = "PoolHolder";

    PoolHolder() = default;
    Pool& pool() { return *pool_; }
    const Pool& pool() const { return *pool_; }

    void OnUpdate() override;
    void OnDestroyed() override;

private:
    friend class Pools;
    std::unique_ptr<Pool> pool_;
};

class Pools {
public:
    // The pool of that name in the current scene, created empty on first ask.
    static Pool& Named(std::string_view name);
    // Null when no live pool has that name.
    static Pool* Find(std::string_view name);
    // The pool whose instance `o` is, or null.
    static Pool* OwnerOf(const Object& o);
};

// Registers the pools' reset with the engine; idempotent.
void InstallPoolModule();

}  // namespace qf
