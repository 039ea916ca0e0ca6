/*
 * Loads behaviour trees from JSON and supplies the built-in blackboard tasks.
 * InstallBehaviourTreeModule registers the tasks and the asset loader; the loader calls
 * BehaviourTree::Parse, which walks the document recursively through ReadNode and looks up each
 * task by name. A task must therefore be registered before a tree that names it is parsed.
 * Structure and parameters are checked during the load, and a mistake raises JsonError with the
 * path of the node at fault.
 */
#include "engine/ai/behaviour_tree.h"

#include <algorithm>
#include <map>

#include "engine/ai/tree_owner.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/template.h"

namespace qf {

// ======================= tasks =======================

void TreeTask::WarnOnce(const std::string& key, const std::string& text) const {
    // insert reports true only for a key not seen before, so a task that runs at every tick logs a
    // problem once. ErrorOnce uses the same set: a key already spent on a warning also silences an
    // error under that key.
    if (warned_.insert(key).second) Log::Warning(text);
}

void TreeTask::ErrorOnce(const std::string& key, const std::string& text) const {
    if (warned_.insert(key).second) Log::Error(text);
}

namespace {

// A static inside the function is built at first use, so tasks can be registered during static
// initialisation. std::less<> lets Find search with a string_view without making a string.
std::map<std::string, TreeTasks::Entry, std::less<>>& TaskTable() {
    static std::map<std::string, TreeTasks::Entry, std::less<>> table;
    return table;
}

}  // namespace

const TreeTasks::Entry* TreeTasks::Find(std::string_view name) {
    auto& t = TaskTable();
    auto it = t.find(name);
    // The pointer stays valid while further tasks are added, because std::map does not move its
    // nodes; parsed nodes keep it in their definition.
    return it == t.end() ? nullptr : &it->second;
}

void TreeTasks::Add(Entry e) {
    std::string name = e.name;
    // A name registered again replaces the entry in place, so nodes that already point to it see
    // the new one.
    TaskTable()[name] = std::move(e);
}

namespace detail {

// Compares the component's own type name, so asking for a base class does not find a derived
// component. Destroyed components are passed over, and the first match in component order wins.
Component* FindComponentByTypeName(const Object& object, std::string_view typeName) {
    for (int i = 0; i < object.componentCount(); ++i) {
        Component& c = object.GetComponentAt(i);
        if (!c.destroyed() && c.typeName() == typeName) return &c;
    }
    return nullptr;
}

void TreeParamReader::Fail(const std::string& path, const std::string& what) {
    throw JsonError(path + ": " + what);
}

// Works on the names collected while reading, so it must run after the task has read its
// parameters; earlier, every parameter would count as unknown.
void TreeParamReader::CheckUnknown() const {
    for (auto it = params_->begin(); it != params_->end(); ++it)
        if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end())
            Fail(path_ + ".params", "unknown parameter '" + it.key() + "'");
}

// An integer is taken as the mask itself, while a list of names is combined bit by bit. An empty
// list gives 0, a mask with no layers.
uint32_t TreeParamReader::ReadLayerMask(const Json& j, const std::string& path) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        uint32_t bits = 0;
        try {
            detail::ReadValue(j, bits, path);
        } catch (const JsonError& e) {
            Fail(path, e.what());
        }
        return bits;
    }
    if (!j.is_array()) Fail(path, "expected a layer mask (an integer or a list of layer names)");
    uint32_t bits = 0;
    for (const auto& name : j) {
        if (!name.is_string()) Fail(path, "expected a layer name");
        int layer = Layers::NameToLayer(name.get<std::string>());
        if (layer < 0) Fail(path, "unknown layer \"" + name.get<std::string>() + "\"");
        bits |= Layers::Bit(layer);
    }
    return bits;
}

}  // namespace detail

// ======================= built-in tasks =======================

namespace {

// True when the text variable equals the value.
class CompareText : public TreeCondition<> {
public:
    TreeParam<std::string> var;  // the variable's name
    TreeParam<std::string> value;
    template <class V>
    void Describe(V& v) {
        v("var", var);
        v("value", value);
    }
    // A missing or non-text variable makes the condition false. The warning key holds the
    // variable's name, so each missing variable is reported once.
    bool Check() override {
        Blackboard* board = blackboard();
        std::string name = var.Get();
        std::string current;
        if (!board || !board->TryGet(name, current)) {
            WarnOnce("var:" + name, "behaviour-tree task CompareText: blackboard variable '" + name +
                                        "' is missing or not text");
            return false;
        }
        return current == value.Get();
    }
    std::string Description() const override { return "Compare: " + var.Get() + " == " + value.Get(); }
};

// Writes a text variable (creating it when absent).
class SetText : public TreeAction<> {
public:
    TreeParam<std::string> var;
    TreeParam<std::string> value;
    template <class V>
    void Describe(V& v) {
        v("var", var);
        v("value", value);
    }
    // A write the blackboard refuses becomes Failure, so a Sequence can react to it.
    TaskStatus Run() override {
        Blackboard* board = blackboard();
        if (!board) {
            ErrorOnce("board", "behaviour-tree task SetText: the owner has no blackboard");
            return TaskStatus::Failure;
        }
        return board->Set<std::string>(var.Get(), value.Get()) ? TaskStatus::Success : TaskStatus::Failure;
    }
};

// True for a live object, a non-empty list or a non-empty text (any other kind: set at all).
class IsSet : public TreeCondition<> {
public:
    TreeParam<std::string> var;
    template <class V>
    void Describe(V& v) {
        v("var", var);
    }
    bool Check() override {
        Blackboard* board = blackboard();
        std::string name = var.Get();
        BlackboardKind kind;
        // Unlike CompareText this logs nothing, since an absent variable is an ordinary answer
        // here.
        if (!board || !board->KindOf(name, kind)) return false;
        switch (kind) {
            case BlackboardKind::Text: return !board->Get<std::string>(name).empty();
            case BlackboardKind::Object: return board->Get<Ref<Object>>(name).alive();
            case BlackboardKind::Component: return board->Get<Ref<Component>>(name).alive();
            // Only the length counts: a list whose objects have all been destroyed is still set.
            case BlackboardKind::Objects: return !board->Get<std::vector<Ref<Object>>>(name).empty();
            default: return true;
        }
    }
};

// ======================= loading =======================

using Kind = TreeNodeDef::Kind;

const std::pair<std::string_view, Kind> kNodeNames[] = {
    {"Sequence", Kind::Sequence}, {"Selector", Kind::Selector},   {"Not", Kind::Not},
    {"Succeed", Kind::Succeed},   {"Condition", Kind::Condition}, {"Action", Kind::Action},
    {"SwitchText", Kind::SwitchText},
};

// Does not return, and the callers depend on it: ReadNode uses its search result right after this
// check without another branch.
[[noreturn]] void Bad(const std::string& path, const std::string& what) {
    throw JsonError(path + ": " + what);
}

// `j` must already be known to be an object, because key() fails on other JSON iterators. A "note"
// member is accepted in every node as a free remark.
void CheckMembers(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "note") continue;
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            Bad(path, "unknown member '" + it.key() + "'");
    }
}

// Declared ahead because ReadChildren and ReadNode call each other.
TreeNodeDef ReadNode(const Json& j, const std::string& path);

std::vector<TreeNodeDef> ReadChildren(const Json& j, const std::string& path) {
    std::vector<TreeNodeDef> out;
    // A missing list means no children, so an empty Sequence or Selector loads without an error.
    if (!j.contains("children")) return out;
    const Json& list = j["children"];
    if (!list.is_array()) Bad(path + ".children", "expected an array of nodes");
    for (size_t i = 0; i < list.size(); ++i)
        out.push_back(ReadNode(list[i], path + ".children[" + std::to_string(i) + "]"));
    return out;
}

// The path grows with each level, so an error deep in the tree names its place, for example
// "<path>.root.children[1].cases.idle".
TreeNodeDef ReadNode(const Json& j, const std::string& path) {
    if (!j.is_object()) Bad(path, "expected a node object");
    if (!j.contains("node") || !j["node"].is_string()) Bad(path, "expected a \"node\" name");
    std::string name = j["node"].get<std::string>();
    TreeNodeDef def;
    def.path = path;
    auto found = std::find_if(std::begin(kNodeNames), std::end(kNodeNames),
                              [&](const auto& p) { return p.first == name; });
    if (found == std::end(kNodeNames)) Bad(path, "unknown node \"" + name + "\"");
    def.kind = found->second;
    switch (def.kind) {
        case Kind::Sequence:
        case Kind::Selector:
            CheckMembers(j, {"node", "children"}, path);
            def.children = ReadChildren(j, path);
            break;
        case Kind::Not:
        case Kind::Succeed:
            CheckMembers(j, {"node", "children"}, path);
            def.children = ReadChildren(j, path);
            if (def.kind == Kind::Not && def.children.size() != 1) Bad(path, "Not takes exactly one child");
            // A Not with two children has already failed above, so only Succeed can reach this
            // message.
            if (def.children.size() > 1) Bad(path, "Succeed takes one child or none");
            break;
        case Kind::Condition:
        case Kind::Action: {
            bool condition = def.kind == Kind::Condition;
            if (condition)
                CheckMembers(j, {"node", "task", "params", "not"}, path);
            else
                CheckMembers(j, {"node", "task", "params"}, path);
            if (!j.contains("task") || !j["task"].is_string()) Bad(path, "expected a \"task\" name");
            std::string task = j["task"].get<std::string>();
            def.task = TreeTasks::Find(task);
            if (!def.task) Bad(path, "unknown task \"" + task + "\"");
            // The node kind and the registered task must agree, so a condition cannot stand in an
            // Action node or the reverse.
            if (def.task->condition != condition)
                Bad(path, "task \"" + task + "\" is " + (def.task->condition ? "a condition" : "an action"));
            def.params = j.contains("params") ? j["params"] : Json::object();
            if (!def.params.is_object()) Bad(path + ".params", "expected an object");
            // Only a Condition gets this far with "not"; CheckMembers has rejected it for an
            // Action.
            if (j.contains("not")) {
                if (!j["not"].is_boolean()) Bad(path + ".not", "expected boolean");
                def.negate = j["not"].get<bool>();
            }
            // Read once into a throw-away instance so every parameter is checked now, not at the first tick.
            auto probe = def.task->create();
            detail::TreeParamReader reader(def.params, path, probe.get());
            // A task without a read function takes no parameters, so the check that follows
            // rejects whatever was given.
            if (def.task->read) def.task->read(*probe, reader);
            reader.CheckUnknown();
            break;
        }
        case Kind::SwitchText: {
            CheckMembers(j, {"node", "var", "cases", "default"}, path);
            if (!j.contains("var") || !j["var"].is_string() || j["var"].get<std::string>().empty())
                Bad(path, "expected a \"var\" name");
            def.var = j["var"].get<std::string>();
            if (!j.contains("cases") || !j["cases"].is_object()) Bad(path + ".cases", "expected an object");
            for (auto it = j["cases"].begin(); it != j["cases"].end(); ++it) {
                // caseValues[i] belongs to children[i], so both must grow together.
                def.caseValues.push_back(it.key());
                def.children.push_back(ReadNode(it.value(), path + ".cases." + it.key()));
            }
            if (j.contains("default")) {
                // The default has no entry in caseValues and goes in last: two cases and a default
                // give two values and three children, with the default at index 2.
                def.hasDefault = true;
                def.children.push_back(ReadNode(j["default"], path + ".default"));
            }
            break;
        }
    }
    return def;
}

}  // namespace

std::shared_ptr<BehaviourTree> BehaviourTree::Parse(const Json& doc, const std::string& path) {
    if (!doc.is_object()) Bad(path, "expected an object");
    // "type" is accepted but its value is not compared with anything here.
    CheckMembers(doc, {"type", "root"}, path);
    if (!doc.contains("root")) Bad(path, "expected a \"root\" node");
    auto tree = std::make_shared<BehaviourTree>();
    tree->root_ = ReadNode(doc["root"], path + ".root");
    return tree;
}

void InstallBehaviourTreeModule() {
    static bool installed = false;
    // Later calls do nothing, so several start-up paths may call this without registering the
    // module twice.
    if (installed) return;
    installed = true;
    TreeTasks::Register<CompareText>("CompareText");
    TreeTasks::Register<SetText>("SetText");
    TreeTasks::Register<IsSet>("IsSet");
    Components::Register<Blackboard>();
    Components::Register<TreeOwner>();
    // The loader passes the asset's path on to Parse, which makes it the start of every error path
    // in that tree.
    Resources::RegisterKind("BehaviourTree", [](const Json& doc, const std::string& path) {
        return std::shared_ptr<Asset>(BehaviourTree::Parse(doc, path));
    });
}

}  // namespace qf
