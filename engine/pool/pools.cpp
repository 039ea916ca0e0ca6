/*
 * Keeps template instances for reuse. A registry maps names to holder components, each owning a
 * Pool; the pool records every instance it made and keeps free lists per template key. Take pops
 * or builds an instance and activates it, Return deactivates it and parks it under the inactive
 * storage object. The holder's OnUpdate drives Update, which drops dead records, advances preloads
 * and returns finished particle spawns, so preloads and watches progress only while the holder is
 * updated.
 */
#include "engine/pool/pools.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/frame/modules.h"
#include "engine/frame/time.h"
#include "engine/pool/playable.h"

namespace qf {

namespace {

struct PoolRegistry {
    // Holders by pool name; a dead or pending-destroy holder means the pool is gone.
    std::map<std::string, Ref<PoolHolder>, std::less<>> holders;
};

// Allocated once and never freed, so the registry stays usable during static destruction, whatever
// the order.
PoolRegistry& Registry() {
    static auto* r = new PoolRegistry();
    return *r;
}

// Either the component or its object may be on its way out while the reference still resolves, so
// both are checked.
bool Usable(const Ref<PoolHolder>& h) {
    PoolHolder* p = h.tryGet();
    return p && !p->pendingDestroy() && !p->object().pendingDestroy();
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

// ======================= Pool =======================

Pool::Pool(std::string name, PoolHolder& holder) : name_(std::move(name)), holder_(&holder.object()) {
    Object& storage = Object::Create("Free", holder.object());
    storage.SetActive(false);
    storage_ = Ref<Object>(&storage);
}

std::string Pool::KeyOf(const Template& t) {
    // Templates loaded from files share a sub-pool by path, across reloads of the resource cache.
    if (!t.path().empty()) return t.path();
    // Without a path the address is the identity: two equal templates built in code get separate
    // sub-pools.
    return "#" + std::to_string(reinterpret_cast<uintptr_t>(&t));
}

// Index in the high half, generation in the low half: index 3, generation 2 gives 0x300000002. A
// reused index with a new generation therefore does not match an old record.
uint64_t Pool::IdOf(const EngineObject& o) {
    return (uint64_t(o.handleIndex()) << 32) | o.handleGeneration();
}

Object& Pool::Storage() {
    return *storage_;
}

Pool::SubPool& Pool::Sub(const std::string& key) {
    return subs_[key];
}

Object& Pool::Make(const Template& t, const std::string& key) {
    // Built under the inactive storage: no creation callback runs until the first Take.
    Object& o = Instantiate(t, &Storage(), false);
    Record r;
    r.object = Ref<Object>(&o);
    r.key = key;
    records_[IdOf(o)] = std::move(r);
    return o;
}

// Scans all the pool's records, so the cost grows with the whole pool, not with one template.
int Pool::LiveCount(const std::string& key) const {
    int n = 0;
    for (const auto& [id, r] : records_) {
        if (r.key != key) continue;
        Object* o = r.object.tryGet();
        if (o && !o->pendingDestroy()) ++n;
    }
    return n;
}

// The newest returned instance goes out first. The parent is checked before anything is popped, so
// a dead one does not cost the pool a free instance.
Object* Pool::Take(const Template* t, Vector3 position, Quaternion rotation, Object* parent) {
    if (!t) return nullptr;
    if (parent) parent->CheckAlive();
    const std::string key = KeyOf(*t);
    SubPool& sub = Sub(key);
    Object* o = nullptr;
    while (!sub.free.empty() && !o) {
        Ref<Object> r = sub.free.back();
        sub.free.pop_back();
        Object* candidate = r.tryGet();
        // Destroyed by someone else while free: dropped, never handed out again.
        if (!candidate || candidate->pendingDestroy()) {
            // A candidate that no longer resolves has no id to look up; Update drops its record
            // instead.
            if (candidate) records_.erase(IdOf(*candidate));
            continue;
        }
        o = candidate;
    }
    if (!o) o = &Make(*t, key);
    Record& rec = records_[IdOf(*o)];
    // Set before activation, so that a callback running inside SetActive can already return the
    // instance.
    rec.taken = true;
    rec.watchFrom = -1;
    // Placed while inactive, then activated: OnEnabled sees the final placement.
    o->SetActive(false);
    o->SetParent(parent, true);
    o->SetPosition(position);
    o->SetRotation(rotation);
    o->SetActive(true);
    return o;
}

Object* Pool::TakeParticles(const Template* t, Vector3 position, Quaternion rotation, Object* parent) {
    Object* o = Take(t, position, rotation, parent);
    if (!o) return nullptr;
    for (IPlayable* p : o->FindAllInChildren<IPlayable>(true)) p->Play();
    // Looked up again because activation or Play may have returned the instance; a watch is set
    // only if it is still taken.
    auto it = records_.find(IdOf(*o));
    if (it != records_.end() && it->second.taken) it->second.watchFrom = Time::frameCount() + 1;
    return o;
}

void Pool::Return(Object& instance) {
    instance.CheckAlive();
    auto it = records_.find(IdOf(instance));
    if (it == records_.end()) {
        if (Pool* owner = Pools::OwnerOf(instance); owner && owner != this) {
            Log::Warning("pool " + Quoted(name_) + ": " + Quoted(instance.name()) + " belongs to the pool " +
                         Quoted(owner->name()) + "; returned there");
            owner->Return(instance);
            return;
        }
        Log::Error("pool " + Quoted(name_) + ": " + Quoted(instance.name()) +
                   " was not taken from this pool; destroyed");
        Destroy(instance);
        return;
    }
    if (!it->second.taken) {
        Log::Warning("pool " + Quoted(name_) + ": " + Quoted(instance.name()) + " was returned twice; ignored");
        return;
    }
    // Id and key are copied and the taken flag cleared before SetActive, whose callbacks may
    // change records_ and leave the iterator invalid. Clearing the flag first also makes a nested
    // Return of the same instance stop at the check above.
    const uint64_t id = it->first;
    it->second.taken = false;
    it->second.watchFrom = -1;
    const std::string key = it->second.key;
    // OnDisabled runs while the instance is still under its old parent.
    instance.SetActive(false);
    if (instance.destroyed()) {
        records_.erase(id);
        return;
    }
    instance.SetParent(&Storage(), true);
    // Destroy was asked on the instance itself: it goes at the end of the frame and is not handed out again.
    if (instance.pendingDestroy()) {
        records_.erase(id);
        return;
    }
    Sub(key).free.push_back(Ref<Object>(&instance));
}

void Pool::AddTemplate(const TemplatePoolOptions& options) {
    if (!options.templ) return;
    const std::string key = KeyOf(*options.templ);
    SubPool& sub = Sub(key);
    // Shared ownership keeps the template alive for instances built in later frames. Calling again
    // for the same key restarts the preload with the new numbers.
    sub.keep = options.templ;
    sub.preloadAmount = std::max(0, options.preloadAmount);
    sub.preloadFrames = std::max(1, options.preloadFrames);
    sub.preloadStart = Time::frameCount();
    sub.preloading = sub.preloadAmount > 0;
}

bool Pool::Owns(const Object& o) const {
    if (o.destroyed()) return false;
    return records_.count(IdOf(o)) > 0;
}

bool Pool::IsTaken(const Object& o) const {
    if (o.destroyed()) return false;
    auto it = records_.find(IdOf(o));
    return it != records_.end() && it->second.taken;
}

int Pool::count(const Template& t) const {
    return LiveCount(KeyOf(t));
}

int Pool::freeCount(const Template& t) const {
    auto it = subs_.find(KeyOf(t));
    if (it == subs_.end()) return 0;
    int n = 0;
    for (const auto& r : it->second.free) {
        Object* o = r.tryGet();
        if (o && !o->pendingDestroy()) ++n;
    }
    return n;
}

void Pool::Preload(SubPool& sub, const std::string& key, int64_t frame) {
    const int64_t k = frame - sub.preloadStart;
    if (k <= 0 || !sub.keep) return;
    const int64_t frames = sub.preloadFrames;
    const int64_t kk = std::min(k, frames);
    // ceil(amount * k / frames), exact in integers.
    const int target = static_cast<int>((int64_t(sub.preloadAmount) * kk + frames - 1) / frames);
    // Taken instances count towards the target, so fewer are made if play has already created
    // some. New ones go to the front of the list, behind the returned ones that Take pops from the
    // back.
    for (int n = LiveCount(key); n < target; ++n) sub.free.insert(sub.free.begin(), Ref<Object>(&Make(*sub.keep, key)));
    if (k >= frames) sub.preloading = false;
}

void Pool::WatchParticles() {
    const int64_t frame = Time::frameCount();
    // Collected first and returned after the loop, because Return can erase from records_ during
    // the iteration. An instance with no playables counts as finished at its first check.
    std::vector<Ref<Object>> done;
    for (auto& [id, r] : records_) {
        if (!r.taken || r.watchFrom < 0 || frame < r.watchFrom) continue;
        Object* o = r.object.tryGet();
        if (!o || o->pendingDestroy()) {
            r.watchFrom = -1;
            continue;
        }
        bool finished = true;
        for (IPlayable* p : o->FindAllInChildren<IPlayable>(true))
            if (!p->finished()) finished = false;
        if (finished) done.push_back(r.object);
    }
    for (auto& r : done)
        if (Object* o = r.tryGet()) Return(*o);
}

void Pool::Update() {
    // Records of destroyed instances are dropped.
    for (auto it = records_.begin(); it != records_.end();) {
        if (!it->second.object.alive())
            it = records_.erase(it);
        else
            ++it;
    }
    for (auto& [key, sub] : subs_) {
        // Pending-destroy instances may stay listed here; Take and freeCount skip them.
        std::erase_if(sub.free, [](const Ref<Object>& r) { return !r.alive(); });
        if (sub.preloading) Preload(sub, key, Time::frameCount());
    }
    WatchParticles();
}

// ======================= holder and registry =======================

void PoolHolder::OnUpdate() {
    if (pool_) pool_->Update();
}

// Matches by holder, not by name: Named may already have put a new holder under the same name
// while this one was waiting to be destroyed, and that entry must stay.
void PoolHolder::OnDestroyed() {
    auto& holders = Registry().holders;
    for (auto it = holders.begin(); it != holders.end(); ++it)
        if (it->second.tryGet() == this) {
            holders.erase(it);
            break;
        }
}

Pool& Pools::Named(std::string_view name) {
    auto& holders = Registry().holders;
    auto it = holders.find(name);
    if (it != holders.end() && Usable(it->second)) return it->second->pool();
    Object& o = Object::Create(std::string(name));
    PoolHolder& h = o.AddComponent<PoolHolder>();
    h.pool_ = std::make_unique<Pool>(std::string(name), h);
    // Overwrites the entry of a holder that is no longer usable.
    holders[std::string(name)] = Ref<PoolHolder>(&h);
    return *h.pool_;
}

Pool* Pools::Find(std::string_view name) {
    auto& holders = Registry().holders;
    auto it = holders.find(name);
    if (it == holders.end() || !Usable(it->second)) return nullptr;
    return &it->second->pool();
}

Pool* Pools::OwnerOf(const Object& o) {
    for (auto& [name, h] : Registry().holders)
        if (Usable(h) && h->pool().Owns(o)) return &h->pool();
    return nullptr;
}

void InstallPoolModule() {
    // Clears only the references; the holder objects themselves are not destroyed here.
    RegisterEngineModule("pools", [] { Registry().holders.clear(); });
}

}  // namespace qf
