/*
 * Wraps the nlohmann parser and writer in stricter rules and reports their faults as JsonError.
 * ParseJson refuses deep nesting and repeated member names from a callback, while the tree is
 * still being built. Both dump functions go through Dump, which checks the whole tree before it
 * writes any text. The detail helpers supply the field paths and number values used by the record
 * templates in the header.
 */
#include "engine/base/json.h"

#include <charconv>
#include <unordered_set>

namespace qf {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest names the fault and its place.
std::string CleanMessage(const char* what) {
    std::string_view s(what);
    if (s.starts_with("[json.exception.")) {
        size_t close = s.find("] ");
        if (close != std::string_view::npos) s.remove_prefix(close + 2);
    }
    return std::string(s);
}

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
    return true;
}

struct DuplicateMember {
    std::string name;
};
struct TooDeep {};

// nlohmann writes NaN and infinity as null without an error, so the tree is walked beforehand to
// refuse them.
void CheckFinite(const Json& j) {
    switch (j.type()) {
        case Json::value_t::number_float:
            if (!std::isfinite(j.get<double>())) throw JsonError("cannot write a non-finite number");
            break;
        case Json::value_t::object:
        case Json::value_t::array:
            for (const auto& child : j) CheckFinite(child);
            break;
        default:
            break;
    }
}

std::string Dump(const Json& value, int indent) {
    CheckFinite(value);
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(CleanMessage(e.what()));
    }
}

}  // namespace

Json ParseJson(std::string_view text) {
    if (IsBlank(text)) return Json();
    // One set of member names per open object; a name seen twice in one object is a fault.
    std::vector<std::unordered_set<std::string>> open;
    auto callback = [&open](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
                // Depth counts the containers already open, 0 for the outermost, so 512 levels
                // pass and opening a 513th stops the parse.
                if (depth >= kMaxJsonDepth) throw TooDeep{};
                open.emplace_back();
                break;
            case Json::parse_event_t::array_start:
                if (depth >= kMaxJsonDepth) throw TooDeep{};
                break;
            case Json::parse_event_t::object_end:
                if (!open.empty()) open.pop_back();
                break;
            case Json::parse_event_t::key: {
                const auto& name = parsed.get_ref<const std::string&>();
                // Without this check the parser would accept the repeat and keep only the last
                // value.
                if (!open.empty() && !open.back().insert(name).second) throw DuplicateMember{name};
                break;
            }
            default:
                break;
        }
        return true;
    };
    try {
        // The last two arguments make syntax faults throw and make comments in the text count as
        // such faults.
        return Json::parse(text.begin(), text.end(), callback, true, false);
    } catch (const DuplicateMember& d) {
        throw JsonError("duplicate member '" + d.name + "' in an object");
    } catch (const TooDeep&) {
        throw JsonError("arrays and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep");
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(CleanMessage(e.what()));
    }
}

std::string DumpJson(const Json& value) {
    return Dump(value, -1);
}
std::string DumpJsonPretty(const Json& value) {
    return Dump(value, 2);
}

namespace detail {

void ThrowFieldError(const std::string& path, std::string_view what) {
    if (path.empty()) throw JsonError(std::string(what));
    throw JsonError("field '" + path + "': " + std::string(what));
}

// The root path is empty and adds no dot: "type" stays "type", while "rows[2]" and "type" give
// "rows[2].type".
std::string JoinPath(const std::string& path, std::string_view name) {
    if (path.empty()) return std::string(name);
    std::string out = path;
    out.push_back('.');
    out.append(name);
    return out;
}

std::string IndexPath(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Widening 0.1f directly would be written as 0.10000000149011612. Formatting it as the shortest
// float text, "0.1", and parsing that as a double gives a number that is written as 0.1.
Json FloatToJson(float value) {
    if (!std::isfinite(value)) return Json(static_cast<double>(value));  // refused when the document is written
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, end, d);
    (void)ec;
    return Json(d);
}

Json DoubleToJson(double value) {
    return Json(value);
}

}  // namespace detail

}  // namespace qf
