#pragma once
// A clamped quantity embedded by value in its owner: blood (64-bit) and stamina (float). `min` comes from the unit
// template and is never written by code; `max` is not a ceiling: only SetMax fills up to it.
#include <cstdint>
#include <limits>
#include <type_traits>

template <class T>
struct Property {
    T _current{};
    T max{};
    T min{};

    T current() const { return _current; }
    operator T() const { return _current; }

    // Sets the maximum; with `fillCurrent` the current value becomes it too.
    void SetMax(T value, bool fillCurrent) {
        max = value;
        if (fillCurrent) _current = value;
    }

    // Takes `value` off the current value. Already at or below the minimum: false. A result below the minimum is
    // refused (false, unchanged) unless `consumingRemaining`, which takes what is left down to the minimum (true).
    // A negative value adds and is not capped at `max`.
    bool Consume(T value, bool consumingRemaining) {
        if (_current <= min) return false;
        T next = Minus(_current, value);
        if (next < min) {
            if (!consumingRemaining) return false;
            _current = min;
            return true;
        }
        _current = next;
        return true;
    }

    // a - b in T's own arithmetic; other types give T's default value. Integer overflow saturates instead of
    // wrapping (a huge hit on a small pool must still end at the minimum, never wrap to full health).
    static T Minus(T a, T b) {
        if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
            T r{};
            if (__builtin_sub_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<T>::min()
                                                               : std::numeric_limits<T>::max();
            return r;
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
            return a - b;
        } else {
            return T{};
        }
    }

    template <class V>
    void Describe(V& v) {
        v("_current", _current);
        v("max", max);
        v("min", min);
    }
};
