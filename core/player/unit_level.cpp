/*
 * Builds immutable grade and level pairs and converts them to and from text; Next and FromString
 * go through Create, which hands out the shared instances for the two commonest constants.
 */
#include "core/player/unit_level.h"

#include "engine/base/text.h"

const std::shared_ptr<const UnitLevel>& UnitLevel::Zero() {
    static const std::shared_ptr<const UnitLevel> zero = std::make_shared<const UnitLevel>(0, 0);
    return zero;
}

const std::shared_ptr<const UnitLevel>& UnitLevel::One() {
    static const std::shared_ptr<const UnitLevel> one = std::make_shared<const UnitLevel>(1, 1);
    return one;
}

std::shared_ptr<const UnitLevel> UnitLevel::Create(int32_t grade, int32_t level) {
    if (grade == 0 && level == 0) return Zero();
    if (grade == 1 && level == 1) return One();
    return std::make_shared<const UnitLevel>(grade, level);
}

// Leaves this pair as it is. Both parts rise together: (0, 0) gives the shared (1, 1), and (2, 5)
// gives (3, 6).
std::shared_ptr<const UnitLevel> UnitLevel::Next() const {
    return Create(qf::CheckedAdd(Grade, 1), qf::CheckedAdd(Level, 1));
}

std::string UnitLevel::ToString() const {
    return std::to_string(Grade) + "," + std::to_string(Level);
}

std::shared_ptr<const UnitLevel> UnitLevel::FromString(const std::optional<std::string>& text) {
    if (!text || text->empty()) return Zero();
    const std::vector<std::string> parts = qf::Split(*text, ',');
    const int32_t grade = qf::ParseInt32(parts[0]);
    // "3" gives (3, 1) and "3,7" gives (3, 7); parts after the second are ignored.
    const int32_t level = parts.size() > 1 ? qf::ParseInt32(parts[1]) : 1;
    return Create(grade, level);
}
