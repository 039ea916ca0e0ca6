/*
 * Turns an exception into one "kind: message" text, taking the kind from the project's own errors
 * or finding it by dynamic_cast for standard ones.
 */
#include "engine/base/errors.h"

#include <typeinfo>

namespace qf {

std::string ExceptionText(const std::exception& e) {
    if (auto* err = dynamic_cast<const Error*>(&e)) return std::string(err->TypeName()) + ": " + err->what();
    // Standard exceptions: a readable kind without relying on mangled names.
    const char* kind = "Exception";
    // std::out_of_range and std::invalid_argument derive from std::logic_error, so they must be
    // tested before it.
    if (dynamic_cast<const std::out_of_range*>(&e))
        kind = "OutOfRange";
    else if (dynamic_cast<const std::invalid_argument*>(&e))
        kind = "InvalidArgument";
    else if (dynamic_cast<const std::bad_alloc*>(&e))
        kind = "OutOfMemory";
    else if (dynamic_cast<const std::logic_error*>(&e))
        kind = "LogicError";
    else if (dynamic_cast<const std::runtime_error*>(&e))
        kind = "RuntimeError";
    return std::string(kind) + ": " + e.what();
}

}  // namespace qf
