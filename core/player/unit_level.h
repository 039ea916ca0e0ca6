#pragma once
// A unit's grade and level as one pair, written "grade,level".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class UnitLevel {
public:
    static constexpr std::string_view kTypeName = "UnitLevel";

    UnitLevel(int32_t grade, int32_t level) : Grade(grade), Level(level) {}

    const int32_t Grade;
    const int32_t Level;

    // Shared instances (0, 0) and (1, 1).
    static const std::shared_ptr<const UnitLevel>& Zero();
    static const std::shared_ptr<const UnitLevel>& One();

    // The shared instance for (0, 0) and (1, 1), a new pair otherwise.
    static std::shared_ptr<const UnitLevel> Create(int32_t grade, int32_t level);
    static std::shared_ptr<const UnitLevel> OnlyLevel(int32_t level) { return Create(0, level); }
    // Grade + 1 and level + 1 (OverflowError past the 32-bit range).
    std::shared_ptr<const UnitLevel> Next() const;

    std::string ToString() const;
    // Zero for absent or empty text; otherwise "grade[,level]" with level 1 when there is no second part.
    // FormatError / OverflowError for a part that is not a 32-bit integer.
    static std::shared_ptr<const UnitLevel> FromString(const std::optional<std::string>& text);
    static std::shared_ptr<const UnitLevel> FromString(std::string_view text) {
        return FromString(std::optional<std::string>(std::string(text)));
    }
    static std::shared_ptr<const UnitLevel> FromString(const char* text) {
        return text ? FromString(std::string_view(text)) : FromString(std::optional<std::string>());
    }

    friend bool operator==(const UnitLevel& a, const UnitLevel& b) { return a.Grade == b.Grade && a.Level == b.Level; }
};
