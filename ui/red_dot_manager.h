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

template <class T>
class RedDotManager : public qf::Component {
public:
    using Condition = std::function<bool(const T& id)>;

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
};
