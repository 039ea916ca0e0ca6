#include "combat/skill/skill_attack_range.h"

#include <algorithm>

SkillAttackRange::SkillAttackRange() {
    _inRange.reserve(kCapacity);
    buf.reserve(kCapacity);
}

// A copy starts with nothing inside: what entered the original has not entered the copy.
SkillAttackRange::SkillAttackRange(const SkillAttackRange& o) : Component(o), deadLayer(o.deadLayer) {
    _inRange.reserve(kCapacity);
    buf.reserve(kCapacity);
}

void SkillAttackRange::OnCreate() { deadLayer = qf::Layers::NameToLayer("Dead"); }

// A volume that leaves the active set hears no more leaves of what is inside; it starts empty when it comes back
// and hears the enters again.
void SkillAttackRange::OnDisabled() {
    if (!object().activeInTree()) _inRange.clear();
}

bool SkillAttackRange::Listed(const qf::Object* o) const {
    return o != nullptr && o->activeInTree() && !o->pendingDestroy() && !(deadLayer >= 0 && o->layer() == deadLayer);
}

bool SkillAttackRange::InRange(const qf::Object& other) const {
    return std::any_of(_inRange.begin(), _inRange.end(), [&](const auto& r) { return r.tryGet() == &other; });
}

const std::vector<qf::Object*>& SkillAttackRange::GetInRangeTargets() {
    buf.clear();
    for (const auto& r : _inRange)
        if (qf::Object* o = r.tryGet(); Listed(o)) buf.push_back(o);
    return buf;
}

const std::vector<qf::Object*>& SkillAttackRange::GetInRangeEnemys(std::string_view selfTag) {
    buf.clear();
    for (const auto& r : _inRange)
        if (qf::Object* o = r.tryGet(); Listed(o) && o->tag() != selfTag) buf.push_back(o);
    return buf;
}

qf::Object* SkillAttackRange::GetInRangeSingleTarget() {
    for (const auto& r : _inRange)
        if (qf::Object* o = r.tryGet(); Listed(o)) return o;
    return nullptr;
}

void SkillAttackRange::Enter(qf::Object& o) { _inRange.emplace_back(&o); }

void SkillAttackRange::Exit(const qf::Ref<qf::Object>& o) {
    auto it = std::find(_inRange.begin(), _inRange.end(), o);
    if (it != _inRange.end()) _inRange.erase(it);
}

void SkillAttackRange::OnTriggerBegin(const qf::TriggerContact& contact) {
    if (qf::Object* o = contact.otherObject.tryGet()) Enter(*o);
}

void SkillAttackRange::OnTriggerEnd(const qf::TriggerContact& contact) { Exit(contact.otherObject); }
