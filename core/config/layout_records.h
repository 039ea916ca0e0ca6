#pragma once
// In-memory form of the two level layout files: the obstacle block (BarrierInfo) and the enemy's strokes with the
// size of the drawing areas (LineInfo). Member names are the files' member names; a fresh record has absent
// strings, empty lists and zero numbers. Loaded layouts are shared through the configuration cache and never
// changed by their users.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One obstacle: its kind as decimal text and its offsets (world units) from the block's left-bottom corner.
struct BarrierItem {
    static constexpr std::string_view kTypeName = "BarrierItem";
    std::optional<std::string> barrierType;
    double x = 0;
    double y = 0;
    double z = 0;
    float yRotation = 0;  // degrees about the vertical axis

    template <class V>
    void Describe(V& v) {
        v("barrierType", barrierType);
        v("x", x);
        v("y", y);
        v("z", z);
        v("yRotation", yRotation);
    }
};

struct BarrierInfo {
    static constexpr std::string_view kTypeName = "BarrierInfo";
    std::optional<std::string> id;
    int32_t row = 0;
    int32_t column = 0;
    std::vector<BarrierItem> barrierItems;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("row", row);
        v("column", column);
        v("barrierItems", barrierItems);
    }
};

// One stroke sample: offsets (world units) from the enemy drawing area's left-bottom corner.
struct PointItem {
    static constexpr std::string_view kTypeName = "PointItem";
    double x = 0;
    double y = 0;
    double z = 0;

    template <class V>
    void Describe(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};

struct LineItem {
    static constexpr std::string_view kTypeName = "LineItem";
    std::optional<std::string> id;
    std::vector<PointItem> pointItems;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("pointItems", pointItems);
    }
};

struct LineInfo {
    static constexpr std::string_view kTypeName = "LineInfo";
    std::optional<std::string> id;  // replaced on reading by the id the file was asked for
    int32_t row = 0;                // rows of one side's drawing area
    int32_t column = 0;             // columns of a drawing area
    std::vector<LineItem> lineItems;

    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("row", row);
        v("column", column);
        v("lineItems", lineItems);
    }
};
