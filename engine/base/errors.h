#pragma once
// Error kinds thrown by the engine and by game code for impossible cases and configuration faults.
// Expected failures never throw: they return a neutral result and log.
#include <stdexcept>
#include <string>

namespace qf {

// Base of every error the project throws on purpose; `TypeName()` names the kind in exception texts.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* TypeName() const noexcept { return "Error"; }
};

#define QF_DEFINE_ERROR(Name)                                            \
    class Name : public Error {                                          \
    public:                                                              \
        using Error::Error;                                              \
        const char* TypeName() const noexcept override { return #Name; } \
    }

QF_DEFINE_ERROR(KeyNotFoundError);       // a table key, dictionary key or named entry that must exist
QF_DEFINE_ERROR(InvalidCastError);       // a boxed value read as a type it does not hold
QF_DEFINE_ERROR(FormatError);            // text that does not parse
QF_DEFINE_ERROR(OverflowError);          // a checked integer conversion or sum out of range
QF_DEFINE_ERROR(MissingReferenceError);  // a handle whose object has been destroyed
QF_DEFINE_ERROR(InvalidOperationError);  // a call made in a state where it cannot be done
QF_DEFINE_ERROR(IOError);                // a file that cannot be read or written
QF_DEFINE_ERROR(JsonError);              // a JSON document or value that does not fit its record
QF_DEFINE_ERROR(ConfigError);            // a configuration fault with a fixed message
QF_DEFINE_ERROR(ArgumentError);          // an argument outside what the call accepts

#undef QF_DEFINE_ERROR

// "<TypeName>: <message>" for any exception; used by every log line that reports an exception.
std::string ExceptionText(const std::exception& e);

}  // namespace qf
