#pragma once
// The exception guard around every engine-invoked call (engine sources only).
#include <exception>

#include "engine/base/log.h"

namespace qf::detail {

// Logs an exception escaping an engine-invoked call.
inline void LogEscaped(const std::exception& e) {
    Log::Exception(e);
}
inline void LogEscapedUnknown() {
    Log::Error("Exception: unknown exception");
}

// Runs f with the exception guard.
template <class F>
void Isolated(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogEscaped(e);
    } catch (...) {
        LogEscapedUnknown();
    }
}

}  // namespace qf::detail
