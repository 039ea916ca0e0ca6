#pragma once
// Badges: per dot id a condition that says whether the dot shows. A condition that throws counts as false and is
// logged with "[RedDotManager] 红点条件执行异常: " and the exception.
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "engine/object/component.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"

template <class T>
class RedDotManager;

// A badge view: the dot object it switches on and off for one dot id of its manager.
template <class T>
class RedDotView : public qf::Component {
public:
    T id{};
    // A separate object (typically a child), so switching the dot never disables the view itself.
    qf::Ref<qf::Object> redDotView;

    virtual RedDotManager<T>* GetManager() = 0;
    void SetRedDotVisible(bool visible) {
        if (qf::Object* dot = redDotView.tryGet()) dot->SetActive(visible);
    }
    void OnEnabled() override {
        if (RedDotManager<T>* m = GetManager()) m->RegisterView(id, *this);
    }
    void OnDisabled() override {
        if (RedDotManager<T>* m = GetManager()) m->UnRegisterView(id, *this);
    }
};

template <class T>
class RedDotManager : public qf::Component {
public:
    using Condition = std::function<bool(const T& id)>;
    static constexpr float kRefreshSeconds = 1;

    // Sets the view of `id` (the last one registered wins) and shows or hides its dot at once.
    void RegisterView(const T& id, RedDotView<T>& view) {
        _views[id] = qf::Ref<RedDotView<T>>(&view);
        view.SetRedDotVisible(CanShow(id));
    }
    // Takes the id's registration away only while `view` is the registered one, so a view that leaves never
    // unregisters the view that took its id over.
    void UnRegisterView(const T& id, const RedDotView<T>& view) {
        auto it = _views.find(id);
        if (it != _views.end() && it->second.tryGet() == &view) _views.erase(it);
    }
    // Sets every registered view's dot by its condition.
    void UpdateAll() {
        for (auto it = _views.begin(); it != _views.end();) {
            RedDotView<T>* v = it->second.tryGet();
            if (!v) {
                it = _views.erase(it);
                continue;
            }
            v->SetRedDotVisible(CanShow(it->first));
            ++it;
        }
    }
    size_t ViewCount() const { return _views.size(); }
    RedDotView<T>* ViewOf(const T& id) const {
        auto it = _views.find(id);
        return it == _views.end() ? nullptr : it->second.tryGet();
    }

    // About once a second, the first time in the first frame; the remainder below 0 is dropped.
    void OnUpdate() override {
        dynamicRedDotUpdateCd -= qf::Time::delta();
        if (dynamicRedDotUpdateCd < 0) {
            dynamicRedDotUpdateCd = kRefreshSeconds;
            UpdateAll();
        }
    }
    float dynamicRedDotUpdateCd = 0;

    // Sets the condition of `id`, replacing an earlier one.
    void Register(const T& id, Condition condition) { _showConditions[id] = std::move(condition); }

    bool HasCondition(const T& id) const { return _showConditions.count(id) != 0; }

    // False without a condition; otherwise the condition's answer.
    bool CanShow(const T& id) const {
        auto it = _showConditions.find(id);
        if (it == _showConditions.end() || !it->second) return false;
        try {
            return it->second(id);
        } catch (const std::exception& e) {
            qf::Log::Error("[RedDotManager] 红点条件执行异常: " + qf::ExceptionText(e));
            return false;
        }
    }

    size_t ConditionCount() const { return _showConditions.size(); }

private:
    std::map<T, Condition> _showConditions;
    std::map<T, qf::Ref<RedDotView<T>>> _views;
};
