/*
 * Plain value types for cell positions and sizes: zero by default, compared component by
 * component, and handing each component with its name to the visitor given to Describe.
 */
#pragma once
// Integer cell vectors of the battlefield's grid and layout.
#include <cstdint>

struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
    template <class V>
    void Describe(V& v) {
        v("x", x);
        v("y", y);
    }
};

struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    friend bool operator==(const Vector3Int&, const Vector3Int&) = default;
    template <class V>
    void Describe(V& v) {
        v("x", x);
        v("y", y);
        v("z", z);
    }
};
