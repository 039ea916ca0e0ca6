/*
 * Turns a text of timed input events, one JSON object per line, into ScriptedInput records and
 * queues them on Input. LoadInputScript reads the file, ParseInputScript splits it into lines, and
 * ParseLine checks each object through a LineReader and appends one or more records. A line that
 * fails a check throws JsonError with the script's name and line number. Scheduling is a separate
 * step after parsing, so a bad script queues nothing.
 */
#include "app/input_script.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "engine/base/enum_info.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"

namespace qf::app {

namespace {

// Checked access to the members of one line's object. It refers to the Json rather than owning it,
// so it must not outlive the object; ParseInputScript builds one just for the call to ParseLine.
struct LineReader {
    const Json& j;
    std::string where;  // "<name>:<line>"

    [[noreturn]] void Fail(const std::string& what) const { throw JsonError(where + ": " + what); }

    const Json& Need(const char* member) const {
        auto it = j.find(member);
        if (it == j.end()) Fail(std::string("needs \"") + member + "\"");
        return *it;
    }
    float Number(const Json& v, const char* member) const {
        if (!v.is_number()) Fail(std::string("\"") + member + "\" must be a number");
        // The range is tested as a double because converting a value beyond float's range is
        // undefined behaviour: 1e39 is refused here, as float ends near 3.4e38.
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            Fail(std::string("\"") + member + "\" is out of range");
        return static_cast<float>(d);
    }
    float Number(const char* member) const { return Number(Need(member), member); }
    Vector2 Point(const char* member) const {
        const Json& v = Need(member);
        if (!v.is_array() || v.size() != 2) Fail(std::string("\"") + member + "\" must be [x, y]");
        return {Number(v[0], member), Number(v[1], member)};
    }
    int64_t Integer(const char* member, int64_t lo, int64_t hi) const {
        const Json& v = Need(member);
        // A number written with a fraction is refused even when it is whole, so 3 passes and 3.0
        // does not.
        if (!v.is_number_integer()) Fail(std::string("\"") + member + "\" must be a whole number");
        // Values above the int64_t range are held as unsigned and would turn negative in the
        // conversion below, so they are compared first. The cast of `hi` needs it to be zero or
        // more, as it is for both callers.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(hi))
            Fail(std::string("\"") + member + "\" is out of range");
        int64_t n = v.get<int64_t>();
        if (n < lo || n > hi) Fail(std::string("\"") + member + "\" is out of range");
        return n;
    }
    template <class E>
    E Named(const char* member) const {
        const Json& v = Need(member);
        if (!v.is_string()) Fail(std::string("\"") + member + "\" must be a name");
        auto parsed = EnumInfo<E>::Parse(v.get<std::string>());
        if (!parsed) Fail(std::string("unknown ") + member + " \"" + v.get<std::string>() + "\"");
        return *parsed;
    }
    // Without this a misspelt optional member, such as "buton", would be ignored and the default
    // button used.
    void OnlyMembers(std::initializer_list<const char*> allowed) const {
        std::set<std::string, std::less<>> ok(allowed.begin(), allowed.end());
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!ok.count(it.key())) Fail("unknown member \"" + it.key() + "\"");
    }
};

void ParseLine(const LineReader& r, std::vector<ScriptedInput>& out) {
    if (!r.j.is_object()) r.Fail("expected one JSON object per line");
    ScriptedInput base;
    const bool hasFrame = r.j.contains("frame"), hasTime = r.j.contains("time");
    // Equal flags mean both stamps or neither, so one comparison rejects both cases.
    if (hasFrame == hasTime) r.Fail("needs exactly one of \"frame\" and \"time\"");
    if (hasFrame) {
        base.frame = r.Integer("frame", 1, std::numeric_limits<int32_t>::max());
    } else {
        base.byTime = true;
        base.time = r.Number("time");
        if (base.time < 0) r.Fail("\"time\" must be 0 or more");
    }
    const Json& ev = r.Need("event");
    if (!ev.is_string()) r.Fail("\"event\" must be a name");
    const std::string kind = ev.get<std::string>();
    const char* stamp = hasFrame ? "frame" : "time";
    using K = InputEvent::Kind;

    // The event starts as a copy of `base`, which carries the stamp, and is appended only after
    // its members have passed. Without "button" the event keeps its default one.
    auto pointer = [&](K k) {
        r.OnlyMembers({stamp, "event", "x", "y", "button"});
        ScriptedInput s = base;
        s.event.kind = k;
        s.event.position = {r.Number("x"), r.Number("y")};
        if (r.j.contains("button")) s.event.button = r.Named<PointerButton>("button");
        out.push_back(s);
    };
    auto key = [&](K k) {
        r.OnlyMembers({stamp, "event", "key"});
        ScriptedInput s = base;
        s.event.kind = k;
        s.event.key = r.Named<Key>("key");
        // Named accepts whatever EnumInfo can parse, so the two enum values that stand for no real
        // key are turned away here.
        if (s.event.key == Key::None || s.event.key == Key::Count) r.Fail("unknown key \"" + EnumName(s.event.key) + "\"");
        out.push_back(s);
    };

    if (kind == "pointer_down") {
        pointer(K::PointerDown);
    } else if (kind == "pointer_move") {
        pointer(K::PointerMove);
    } else if (kind == "pointer_up") {
        pointer(K::PointerUp);
    } else if (kind == "key_down") {
        key(K::KeyDown);
    } else if (kind == "key_up") {
        key(K::KeyUp);
    } else if (kind == "wheel") {
        r.OnlyMembers({stamp, "event", "amount"});
        ScriptedInput s = base;
        s.event.kind = K::Wheel;
        s.event.wheel = r.Number("amount");
        out.push_back(s);
    } else if (kind == "drag") {
        // Press at "from", one move per frame for "frames" frames ending at "to", then the release at "to".
        r.OnlyMembers({stamp, "event", "from", "to", "frames", "button"});
        const Vector2 from = r.Point("from"), to = r.Point("to");
        // The upper limit makes the cast to int lossless and bounds how many events one line can
        // create.
        const int frames = static_cast<int>(r.Integer("frames", 1, 100000));
        PointerButton button = r.j.contains("button") ? r.Named<PointerButton>("button") : PointerButton::Primary;
        // Yields frames + 2 events: the press, the moves and the release. The numbering loop below
        // counts back by that amount to find the first of them in `out`, so the two must agree.
        for (const InputEvent& e : Input::DragEvents(from, to, frames, button)) {
            ScriptedInput s = base;
            s.event = e;
            out.push_back(s);
        }
        // DragEvents lists one event per frame, from the stamp's frame on.
        for (size_t i = out.size() - (frames + 2), k = 0; i < out.size(); ++i, ++k) {
            // With frame 10 and 3 frames, the press gets frame 10, the moves 11 to 13 and the
            // release 14. With a time stamp the starting frame is not known yet, so the events
            // share one time and carry offsets 0 to 4.
            if (hasFrame)
                out[i].frame = base.frame + static_cast<int64_t>(k);
            else
                out[i].framesAfter = static_cast<int>(k);
        }
    } else {
        r.Fail("unknown event \"" + kind + "\"");
    }
}

}  // namespace

std::vector<ScriptedInput> ParseInputScript(std::string_view text, std::string_view name) {
    std::vector<ScriptedInput> out;
    size_t lineNo = 0, pos = 0;
    // The last line sets `pos` to one past the size, which ends the loop. Empty text, or text
    // ending in a newline, yields one more empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and "#" lines are skipped, so the number in an error matches the
        // file.
        ++lineNo;
        // The file is read in binary, so CRLF endings still have their carriage return here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::string where = std::string(name) + ":" + std::to_string(lineNo);
        Json j;
        try {
            j = ParseJson(line);
        } catch (const JsonError& e) {
            throw JsonError(where + ": " + e.what());
        }
        ParseLine(LineReader{j, where}, out);
    }
    return out;
}

std::vector<ScriptedInput> LoadInputScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOError("cannot read " + path);
    std::stringstream ss;
    // For an empty file this sets the fail state on `ss`, not on `in`, so the result is an empty
    // script rather than an error.
    ss << in.rdbuf();
    if (in.bad()) throw IOError("cannot read " + path);
    return ParseInputScript(ss.str(), path);
}

void ScheduleInputScript(const std::vector<ScriptedInput>& events) {
    for (const auto& s : events) {
        // For time stamps the frame offset is passed on separately. For frame stamps ParseLine has
        // already added a drag's offset to `frame` and leaves framesAfter untouched.
        if (s.byTime)
            Input::ScriptAtTime(s.time, s.event, s.framesAfter);
        else
            Input::ScriptAt(s.frame + s.framesAfter, s.event);
    }
}

}  // namespace qf::app
