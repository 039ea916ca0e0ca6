/*
 * Each pulse turns a sphere overlap into a list of distinct objects, compares it with detected_
 * and reports only the differences to the subscribers. detected_ is brought up to date before the
 * first handler runs, so a handler that asks Detects or DetectedObjects sees the new state.
 * Subscribers are held by token together with a reference to an owner, and they drop out once that
 * owner is gone.
 */
#include "combat/targeting/unit_range_sensor.h"

#include <algorithm>
#include <array>

#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

bool UnitRangeSensor::Detects(const qf::Object& o) const {
    return std::any_of(detected_.begin(), detected_.end(), [&](const qf::Ref<qf::Object>& r) { return r.tryGet() == &o; });
}

int UnitRangeSensor::SubscribeReports(qf::Component& owner, Handler onDetected, Handler onLost) {
    subscribers_.push_back({nextToken_, qf::Ref<qf::Component>(&owner), std::move(onDetected), std::move(onLost)});
    return nextToken_++;
}

void UnitRangeSensor::UnsubscribeReports(int token) {
    std::erase_if(subscribers_, [token](const Subscriber& s) { return s.token == token; });
}

void UnitRangeSensor::Notify(const qf::Ref<qf::Object>& o, bool detected) {
    // Loops over a copy, because a handler may subscribe or unsubscribe and so change
    // subscribers_; one removed midway is still called this round.
    auto subscribers = subscribers_;
    for (auto& s : subscribers) {
        if (!s.owner.tryGet()) continue;
        const Handler& h = detected ? s.onDetected : s.onLost;
        if (!h) continue;
        // A handler that throws is logged and does not keep the remaining subscribers from their
        // report.
        try {
            h(o);
        } catch (...) {
            qf::LogCurrentException();
        }
    }
    std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner.tryGet(); });
}

void UnitRangeSensor::Pulse() {
    std::array<qf::Ref<qf::Collider>, kMaxColliders> buffer;
    int n = qf::Physics::OverlapSphere(object().position(), radius, buffer, layers);
    std::vector<qf::Ref<qf::Object>> now;
    for (int i = 0; i < n; ++i) {
        qf::Collider* c = buffer[static_cast<size_t>(i)].tryGet();
        if (!c || !c->enabled() || !c->object().activeInTree()) continue;
        qf::Ref<qf::Object> o(&c->object());
        // An object with three colliders in the sphere is still listed once.
        if (std::find(now.begin(), now.end(), o) == now.end()) now.push_back(o);
    }
    std::vector<qf::Ref<qf::Object>> added, lost;
    for (auto& o : now)
        if (std::find(detected_.begin(), detected_.end(), o) == detected_.end()) added.push_back(o);
    for (auto& o : detected_)
        if (std::find(now.begin(), now.end(), o) == now.end()) lost.push_back(o);
    if (added.empty() && lost.empty()) return;
    detected_.erase(std::remove_if(detected_.begin(), detected_.end(),
                                   [&](const qf::Ref<qf::Object>& o) {
                                       return std::find(lost.begin(), lost.end(), o) != lost.end();
                                   }),
                    detected_.end());
    for (auto& o : added) detected_.push_back(o);
    for (auto& o : added) Notify(o, true);
    for (auto& o : lost) Notify(o, false);
}

void UnitRangeSensor::OnDisabled() {
    auto lost = std::move(detected_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before handlers
    // can query it.
    detected_.clear();
    for (auto& o : lost) Notify(o, false);
}
