/*
 * Imitates the Java side of a bridge: objects are constructed and methods called by name, and the
 * calls land in factories and functions registered through JavaDesktop. A call is recorded before
 * it is dispatched, so the log also shows calls that then fail. One mutex guards the class table
 * and the log. It is released before a factory or method runs, so those may use the bridge
 * themselves.
 */
#include "engine/platform/java_bridge.h"

#include <deque>
#include <mutex>

namespace qf {

namespace {

struct FakeClass {
    JavaDesktop::Factory factory;
    std::map<std::string, JavaDesktop::Static> statics;
};

struct Registry {
    std::mutex mutex;
    // Shared ownership lets a call in progress keep its class while another thread unregisters or
    // replaces it.
    std::map<std::string, std::shared_ptr<const FakeClass>> classes;
    std::deque<JavaCall> calls;  // the latest kMaxRecordedCalls
};

Registry& R() {
    static Registry r;
    return r;
}

std::shared_ptr<const FakeClass> FindClass(const std::string& name) {
    std::lock_guard<std::mutex> guard(R().mutex);
    auto it = R().classes.find(name);
    if (it == R().classes.end()) throw JavaException("ClassNotFoundException: " + name);
    return it->second;
}

void Record(const std::string& className, const std::string& method, bool isStatic, const JavaArgs& args) {
    std::lock_guard<std::mutex> guard(R().mutex);
    R().calls.push_back({className, method, isStatic, args});
    // One entry is added per call, so dropping one from the front is enough to hold the limit.
    if (R().calls.size() > JavaDesktop::kMaxRecordedCalls) R().calls.pop_front();
}

// Escapes quotes and backslashes so the end of a string stays recognisable: a"b becomes "a\"b".
// Other characters, line breaks included, pass unchanged.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

const char* KindName(JavaValue::Kind k) {
    switch (k) {
        case JavaValue::Kind::String:
            return "String";
        case JavaValue::Kind::Int:
            return "int";
        case JavaValue::Kind::Bool:
            return "boolean";
        case JavaValue::Kind::StringArray:
            return "String[]";
        case JavaValue::Kind::Proxy:
            return "proxy";
    }
    return "?";
}

}  // namespace

// Kinds must match exactly, with no conversion: AsInt on a Bool throws "ClassCastException:
// boolean is not int".
void JavaValue::Require(Kind k) const {
    if (kind_ != k)
        throw JavaException(std::string("ClassCastException: ") + KindName(kind_) + " is not " + KindName(k));
}

// A null string still has kind String, so it passes the check and comes back as an empty optional.
const std::optional<std::string>& JavaValue::AsString() const {
    Require(Kind::String);
    return string_;
}
int32_t JavaValue::AsInt() const {
    Require(Kind::Int);
    return int_;
}
bool JavaValue::AsBool() const {
    Require(Kind::Bool);
    return bool_;
}
const JavaStringArray& JavaValue::AsStringArray() const {
    Require(Kind::StringArray);
    return array_;
}
const std::shared_ptr<JavaProxy>& JavaValue::AsProxy() const {
    Require(Kind::Proxy);
    return proxy_;
}

std::string JavaValue::Text() const {
    switch (kind_) {
        case Kind::String:
            return string_ ? Quoted(*string_) : "null";
        case Kind::Int:
            return std::to_string(int_);
        case Kind::Bool:
            return bool_ ? "true" : "false";
        case Kind::StringArray: {
            // A null array prints as null, an empty one as [].
            if (!array_) return "null";
            std::string out = "[";
            for (size_t i = 0; i < array_->size(); ++i) out += (i ? ", " : "") + Quoted((*array_)[i]);
            return out + "]";
        }
        case Kind::Proxy:
            return proxy_ ? "<proxy " + proxy_->interfaceName() + ">" : "null";
    }
    return "";
}

// A static method show with the arguments 3 and true gives "static show(3, true)". The class name
// is left out.
std::string JavaCall::Text() const {
    std::string out = (isStatic ? "static " : "") + method + "(";
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].Text();
    return out + ")";
}

JavaObject::JavaObject(std::string className) : className_(std::move(className)) {
    // An unregistered class throws here, before anything is recorded.
    auto cls = FindClass(className_);
    Record(className_, "<init>", false, {});
    instance_ = cls->factory ? cls->factory() : nullptr;
    // A missing factory and a factory returning null end alike. No object exists without an
    // instance, which is why CallWith does not test for one.
    if (!instance_) throw JavaException("InstantiationException: " + className_);
}

void JavaObject::CallWith(const std::string& method, const JavaArgs& args) {
    Record(className_, method, false, args);
    // The instance reports an unknown method by returning false.
    if (!instance_->Call(method, args)) throw JavaException("NoSuchMethodError: " + className_ + "." + method);
}

void JavaObject::CallStaticWith(const std::string& className, const std::string& method, const JavaArgs& args) {
    auto cls = FindClass(className);
    Record(className, method, true, args);
    auto it = cls->statics.find(method);
    if (it == cls->statics.end()) throw JavaException("NoSuchMethodError: " + className + "." + method);
    // `cls` keeps the function alive while it runs, even if it unregisters its own class.
    it->second(args);
}

void JavaDesktop::RegisterClass(std::string name, Factory factory, std::map<std::string, Static> statics) {
    auto cls = std::make_shared<FakeClass>(FakeClass{std::move(factory), std::move(statics)});
    std::lock_guard<std::mutex> guard(R().mutex);
    // Registering a name again replaces the class for later lookups; objects already constructed
    // keep their instance.
    R().classes[std::move(name)] = std::move(cls);
}

void JavaDesktop::UnregisterClass(const std::string& name) {
    std::lock_guard<std::mutex> guard(R().mutex);
    R().classes.erase(name);
}

bool JavaDesktop::IsRegistered(const std::string& name) {
    std::lock_guard<std::mutex> guard(R().mutex);
    return R().classes.count(name) != 0;
}

void JavaDesktop::ClearClasses() {
    std::lock_guard<std::mutex> guard(R().mutex);
    R().classes.clear();
}

std::vector<JavaCall> JavaDesktop::Calls() {
    std::lock_guard<std::mutex> guard(R().mutex);
    // A copy made under the lock, so callers can walk it while new calls are being recorded.
    return std::vector<JavaCall>(R().calls.begin(), R().calls.end());
}

std::vector<std::string> JavaDesktop::CallTexts(const std::string& className) {
    std::vector<std::string> out;
    for (const auto& c : Calls())
        if (c.className == className) out.push_back(c.Text());
    return out;
}

void JavaDesktop::ClearCalls() {
    std::lock_guard<std::mutex> guard(R().mutex);
    R().calls.clear();
}

}  // namespace qf
