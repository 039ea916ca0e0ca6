#pragma once
// The exception guard around every engine-invoked call (engine sources only).
#include "engine/base/log.h"

namespace qf::detail {

// Runs f with the exception guard: an escaping exception is logged and swallowed.
template <class F>
void Isolated(F&& f) {
    try {
        f();
    } catch (...) {
        LogCurrentException();
    }
}

}  // namespace qf::detail
