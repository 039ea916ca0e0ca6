// Readable names of C++ types for components that declare none.
#include "engine/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace qf::detail {

std::string ReadableTypeName(const std::type_info& t) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && demangled) ? demangled : t.name();
    std::free(demangled);
    // Drop namespace and enclosing-class qualifiers outside template arguments: "qf::Foo<int>" -> "Foo<int>".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char ch = full[i];
        if (ch == '<')
            ++depth;
        else if (ch == '>')
            --depth;
        else if (depth == 0 && ch == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2, ++i;
    }
    return full.substr(start);
}

}  // namespace qf::detail
