// Graph documents: parameters, states, transitions and handler prototypes, all checked at load.
#include "engine/animation/anim_graph.h"

#include <map>

#include "engine/content/asset_json.h"

namespace qf {

using detail::AssetFail;

namespace {
// The table is a function-local static, so it exists by the time the first Add or Find runs, even
// from a static initialiser elsewhere. It is allocated once and never deleted, which keeps it
// usable during shutdown. std::less<> lets find() take a string_view without building a string.
std::map<std::string, AnimStateHandlers::Entry, std::less<>>& HandlerTable() {
    static auto* t = new std::map<std::string, AnimStateHandlers::Entry, std::less<>>();
    return *t;
}
}  // namespace

// The returned pointer stays good while other entries are added, because std::map does not move
// its nodes. Graphs depend on this: each HandlerPrototype keeps the pointer for later clone calls.
const AnimStateHandlers::Entry* AnimStateHandlers::Find(std::string_view name) {
    auto& t = HandlerTable();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

// Adding a name that already exists overwrites the entry in its node, so graphs holding a pointer
// to it use the new functions from then on.
void AnimStateHandlers::Add(Entry e) {
    std::string name = e.name;
    HandlerTable()[name] = std::move(e);
}

// Linear scan. At most one parameter can match, since Read rejects two names that hash to the same
// id.
int AnimGraph::FindParameter(int32_t id) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id) return static_cast<int>(i);
    return -1;
}

int AnimGraph::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The order is fixed: parameters, then states, then transitions, because each step turns names
// into indexes of what was read before it. AssetFail must not return; the code after each check,
// and findParam's missing return value, rely on that.
std::shared_ptr<AnimGraph> AnimGraph::Read(const Json& j, const std::string& path) {
    detail::CheckMembers(j, {"type", "parameters", "default", "states", "transitions"}, path);
    auto g = std::make_shared<AnimGraph>();

    const Json& params = detail::ReadArray(j, "parameters", path);
    for (size_t i = 0; i < params.size(); ++i) {
        std::string p = detail::At(path, "parameters", i);
        detail::CheckMembers(params[i], {"name", "kind", "default"}, p);
        Parameter prm;
        prm.name = detail::ReadString(params[i], "name", p, true);
        if (prm.name.empty()) AssetFail(p + ".name", "must not be empty");
        prm.id = AnimNameHash(prm.name);
        // Two different names can hash to one id. Setters look parameters up by id, so such a pair
        // would make the second unreachable and is refused here.
        for (auto& other : g->parameters_) {
            if (other.name == prm.name) AssetFail(p, "duplicate parameter \"" + prm.name + "\"");
            if (other.id == prm.id)
                AssetFail(p, "parameters \"" + other.name + "\" and \"" + prm.name + "\" have the same id");
        }
        std::string kind = detail::ReadString(params[i], "kind", p, true);
        if (kind == "float") {
            prm.kind = AnimParamKind::Float;
            prm.defaultFloat = detail::ReadFloat(params[i], "default", 0, p);
        } else if (kind == "flag") {
            prm.kind = AnimParamKind::Flag;
            prm.defaultFlag = detail::ReadBool(params[i], "default", false, p);
        } else if (kind == "trigger") {
            prm.kind = AnimParamKind::Trigger;
            // Triggers start unset on every reset, so a default would have no effect and is
            // reported instead of ignored.
            if (params[i].contains("default")) AssetFail(p + ".default", "a trigger has no default");
        } else {
            AssetFail(p + ".kind", "expected \"float\", \"flag\" or \"trigger\"");
        }
        g->parameters_.push_back(std::move(prm));
    }
    // Resolves a name to its index in parameters_; p is only the document position used in the
    // error text.
    auto findParam = [&](const std::string& name, const std::string& p) {
        for (size_t i = 0; i < g->parameters_.size(); ++i)
            if (g->parameters_[i].name == name) return static_cast<int>(i);
        AssetFail(p, "unknown parameter \"" + name + "\"");
    };

    const Json& states = detail::ReadArray(j, "states", path);
    // default_ starts at 0 and animators index states() with it, so index 0 has to exist.
    if (states.empty()) AssetFail(path + ".states", "a graph needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string p = detail::At(path, "states", i);
        detail::CheckMembers(states[i], {"name", "clip", "speed", "speedParam", "handlers"}, p);
        State st;
        st.name = detail::ReadString(states[i], "name", p, true);
        if (st.name.empty()) AssetFail(p + ".name", "must not be empty");
        // The current state is pushed at the end of the loop, so this compares only with earlier
        // ones.
        if (g->FindState(st.name) >= 0) AssetFail(p, "duplicate state \"" + st.name + "\"");
        st.id = AnimNameHash(st.name);
        std::string clip = detail::ReadString(states[i], "clip", p, true);
        st.clip = Resources::Load<AnimClip>(clip);
        if (!st.clip) AssetFail(p + ".clip", "no clip at \"" + clip + "\"");
        st.speed = detail::ReadFloat(states[i], "speed", 1, p);
        if (states[i].contains("speedParam")) {
            std::string sp = detail::ReadString(states[i], "speedParam", p, true);
            st.speedParam = findParam(sp, p + ".speedParam");
            // The animator multiplies the clip rate by this parameter's slot in its float array,
            // so a flag or trigger would give a meaningless factor. Without "speedParam" the index
            // stays -1 and only "speed" counts.
            if (g->parameters_[static_cast<size_t>(st.speedParam)].kind != AnimParamKind::Float)
                AssetFail(p + ".speedParam", "\"" + sp + "\" is not a float parameter");
        }
        const Json& handlers = detail::ReadArray(states[i], "handlers", p);
        for (size_t h = 0; h < handlers.size(); ++h) {
            std::string hp = detail::At(p, "handlers", h);
            detail::CheckMembers(handlers[h], {"type", "fields"}, hp);
            std::string type = detail::ReadString(handlers[h], "type", hp, true);
            const AnimStateHandlers::Entry* e = AnimStateHandlers::Find(type);
            if (!e) AssetFail(hp + ".type", "unknown state handler type \"" + type + "\"");
            Json fields = handlers[h].value("fields", Json::object());
            if (!fields.is_object()) AssetFail(hp + ".fields", "expected an object");
            // One prototype is built and filled per handler in the document, so bad fields fail at
            // load and not when an animator is created. Animators later copy it through e->clone.
            std::unique_ptr<AnimStateHandler> proto = e->create();
            TemplateReader reader(fields, hp + "." + type, false);
            // read is empty for handler classes without a suitable Describe, hence the test before
            // the call.
            if (e->read) e->read(*proto, reader);
            reader.CheckUnknown(type);
            if (!reader.refTargets().empty()) AssetFail(hp, "$ref is only allowed inside templates");
            st.handlers.push_back({std::shared_ptr<const AnimStateHandler>(std::move(proto)), e});
        }
        // States may share a clip. Comparing pointers keeps each clip once, at the position of the
        // first state using it.
        bool seen = false;
        for (auto& c : g->clips_) seen = seen || c == st.clip;
        if (!seen) g->clips_.push_back(st.clip);
        g->states_.push_back(std::move(st));
    }
    // Gives every state a list, empty or not, so transitionsFrom() can index by any state and the
    // pushes below stay in range.
    g->from_.resize(g->states_.size());
    // When "default" is absent, default_ stays 0 and the first state in the document is the
    // default.
    if (j.contains("default")) {
        std::string d = detail::ReadString(j, "default", path, true);
        g->default_ = g->FindState(d);
        if (g->default_ < 0) AssetFail(path + ".default", "unknown state \"" + d + "\"");
    }

    const Json& transitions = detail::ReadArray(j, "transitions", path);
    for (size_t i = 0; i < transitions.size(); ++i) {
        std::string p = detail::At(path, "transitions", i);
        const Json& tj = transitions[i];
        detail::CheckMembers(tj, {"from", "to", "when", "exitTime", "toSelf"}, p);
        Transition t;
        std::string from = detail::ReadString(tj, "from", p, true);
        if (from == "*") {
            t.from = -1;
        } else {
            t.from = g->FindState(from);
            if (t.from < 0) AssetFail(p + ".from", "unknown state \"" + from + "\"");
        }
        std::string to = detail::ReadString(tj, "to", p, true);
        t.to = g->FindState(to);
        if (t.to < 0) AssetFail(p + ".to", "unknown state \"" + to + "\"");
        if (tj.contains("exitTime")) {
            // Measured in normalised time with loops counted, so values above 1 are valid: 2.5
            // means two and a half passes through the clip.
            float e = detail::ReadFloat(tj, "exitTime", 0, p);
            if (e < 0) AssetFail(p + ".exitTime", "must not be negative");
            t.exitTime = e;
        }
        t.toSelf = detail::ReadBool(tj, "toSelf", false, p);
        // The animator consults toSelf only for any-state transitions. A state restarts itself
        // without it by naming itself in both "from" and "to".
        if (t.toSelf && t.from != -1) AssetFail(p + ".toSelf", "only for transitions from \"*\"");
        const Json& when = detail::ReadArray(tj, "when", p);
        for (size_t n = 0; n < when.size(); ++n) {
            std::string cp = detail::At(p, "when", n);
            const Json& cj = when[n];
            detail::CheckMembers(cj, {"param", "greater", "less", "is"}, cp);
            Condition c;
            std::string name = detail::ReadString(cj, "param", cp, true);
            c.param = findParam(name, cp + ".param");
            // Counts the comparisons present. {"greater": 0.1, "less": 0.5} gives 2 and is
            // refused; a range takes two entries in "when", which must both hold.
            const int ops = static_cast<int>(cj.contains("greater")) + static_cast<int>(cj.contains("less")) +
                            static_cast<int>(cj.contains("is"));
            if (ops > 1) AssetFail(cp, "one of \"greater\", \"less\" and \"is\" per condition");
            switch (g->parameters_[static_cast<size_t>(c.param)].kind) {
            case AnimParamKind::Float:
                if (cj.contains("greater")) {
                    c.op = Condition::Op::Greater;
                    c.value = detail::ReadFloat(cj, "greater", 0, cp);
                } else if (cj.contains("less")) {
                    c.op = Condition::Op::Less;
                    c.value = detail::ReadFloat(cj, "less", 0, cp);
                } else {
                    // Also reached when a float is given "is", since that passes the count above.
                    AssetFail(cp, "the float \"" + name + "\" needs \"greater\" or \"less\"");
                }
                break;
            case AnimParamKind::Flag:
                if (!cj.contains("is")) AssetFail(cp, "the flag \"" + name + "\" needs \"is\"");
                c.op = Condition::Op::Is;
                c.flag = detail::ReadBool(cj, "is", false, cp);
                break;
            case AnimParamKind::Trigger:
                if (ops != 0) AssetFail(cp, "the trigger \"" + name + "\" takes no comparison");
                c.op = Condition::Op::Set;
                break;
            }
            t.when.push_back(c);
        }
        // Appending keeps document order within each list, and that order is the priority: the
        // first transition that holds is taken.
        if (t.from < 0)
            g->any_.push_back(std::move(t));
        else
            g->from_[static_cast<size_t>(t.from)].push_back(std::move(t));
    }
    return g;
}

}  // namespace qf
