/*
 * Keeps variables in a vector searched by name, each carrying its kind as text. The header's typed
 * TryGet and Set come here for the lookup and kind check, then touch the member for that kind. One
 * table converts kinds between enum and text.
 */
#include "engine/ai/blackboard.h"

#include <optional>

#include "engine/base/log.h"

namespace qf {

namespace {

// Indexed by BlackboardKind value, so the order must match the enum: "flag" at index 3 is Flag.
constexpr std::string_view kKindNames[] = {"text", "float", "int", "flag", "object", "component", "objects"};

std::optional<BlackboardKind> ParseKind(std::string_view text) {
    for (size_t i = 0; i < std::size(kKindNames); ++i)
        if (kKindNames[i] == text) return static_cast<BlackboardKind>(i);
    return std::nullopt;
}

}  // namespace

std::string_view BlackboardKindName(BlackboardKind kind) {
    return kKindNames[static_cast<size_t>(kind)];
}

const BlackboardVariable* Blackboard::Find(std::string_view name) const {
    // With duplicate names the first one wins; later ones are not reached by name.
    for (const auto& v : variables)
        if (v.name == name) return &v;
    return nullptr;
}

bool Blackboard::IsKind(const BlackboardVariable& v, BlackboardKind kind) {
    return v.kind == BlackboardKindName(kind);
}

void Blackboard::OnCreate() {
    // An unknown kind is only logged: the variable stays, so Has finds it while KindOf and typed
    // reads fail.
    for (const auto& v : variables)
        if (!ParseKind(v.kind))
            Log::Error("blackboard variable '" + v.name + "' has an unknown kind \"" + v.kind + "\"");
}

bool Blackboard::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

bool Blackboard::KindOf(std::string_view name, BlackboardKind& out) const {
    const BlackboardVariable* v = Find(name);
    if (!v) return false;
    auto kind = ParseKind(v->kind);
    if (!kind) return false;
    out = *kind;
    return true;
}

BlackboardVariable* Blackboard::Prepare(std::string_view name, BlackboardKind kind) {
    if (const BlackboardVariable* found = Find(name)) {
        auto* v = const_cast<BlackboardVariable*>(found);
        if (IsKind(*v, kind)) return v;
        Log::Warning("blackboard variable '" + std::string(name) + "' is " + v->kind + ", not " +
                     std::string(BlackboardKindName(kind)) + ": not changed");
        return nullptr;
    }
    BlackboardVariable v;
    v.name = std::string(name);
    v.kind = std::string(BlackboardKindName(kind));
    variables.push_back(std::move(v));
    // Valid only until variables next grows; Set writes through it at once.
    return &variables.back();
}

}  // namespace qf
