#pragma once
// The Java bridge: how game code reaches Java classes on a device, and how Java calls back into game code.
//
// - JavaObject(className) constructs an object with no arguments; Call makes void instance calls on it and
//   CallStatic static calls on its class (also available by class name).
// - Arguments are JavaValues: a nullable string, an int32, a bool, a nullable string array, or a proxy.
// - A JavaProxy implements a Java interface in C++: the Java side calls HandleCall, from any thread, with the
//   method name and the string arguments (a Java null arrives as an empty optional).
// - Failures reach the caller as JavaException: "ClassNotFoundException: <class>",
//   "NoSuchMethodError: <class>.<method>", or whatever the Java side threw.
//
// This build has no Java virtual machine: the desktop backend is a registry of fake Java classes written in C++
// (JavaDesktop::RegisterClass). Every call is recorded (JavaDesktop::Calls) so tests can assert the wire.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/errors.h"

namespace qf {

class JavaException : public Error {
public:
    using Error::Error;
    const char* TypeName() const noexcept override { return "JavaException"; }
};

class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    const std::string& interfaceName() const { return interfaceName_; }
    // Called by the Java side on any thread. Throws JavaException for a method the interface does not have.
    virtual void HandleCall(const std::string& method, std::vector<std::optional<std::string>> args) = 0;

private:
    std::string interfaceName_;
};

// A Java String[] that may be null; an empty array stays empty.
using JavaStringArray = std::optional<std::vector<std::string>>;

class JavaValue {
public:
    enum class Kind { String, Int, Bool, StringArray, Proxy };
    JavaValue(const char* s) : kind_(Kind::String), string_(std::string(s)) {}
    JavaValue(std::string s) : kind_(Kind::String), string_(std::move(s)) {}
    JavaValue(std::optional<std::string> s) : kind_(Kind::String), string_(std::move(s)) {}
    JavaValue(std::nullopt_t) : kind_(Kind::String) {}
    JavaValue(int32_t i) : kind_(Kind::Int), int_(i) {}
    JavaValue(bool b) : kind_(Kind::Bool), bool_(b) {}
    JavaValue(JavaStringArray a) : kind_(Kind::StringArray), array_(std::move(a)) {}
    JavaValue(std::shared_ptr<JavaProxy> p) : kind_(Kind::Proxy), proxy_(std::move(p)) {}
    template <class P, class = std::enable_if_t<std::is_base_of_v<JavaProxy, P> && !std::is_same_v<P, JavaProxy>>>
    JavaValue(std::shared_ptr<P> p) : JavaValue(std::shared_ptr<JavaProxy>(std::move(p))) {}

    Kind kind() const { return kind_; }
    // Each accessor throws JavaException when the value is of another kind.
    const std::optional<std::string>& AsString() const;
    int32_t AsInt() const;
    bool AsBool() const;
    const JavaStringArray& AsStringArray() const;
    const std::shared_ptr<JavaProxy>& AsProxy() const;

    // Java-like text: "k", null, 7, false, ["a", "b"], <proxy com.example.Callbacks>.
    std::string Text() const;

private:
    void Require(Kind k) const;
    Kind kind_;
    std::optional<std::string> string_;
    int32_t int_ = 0;
    bool bool_ = false;
    JavaStringArray array_;
    std::shared_ptr<JavaProxy> proxy_;
};

using JavaArgs = std::vector<JavaValue>;

// One recorded call. Constructions are recorded with the method "<init>".
struct JavaCall {
    std::string className;
    std::string method;
    bool isStatic = false;
    JavaArgs args;
    // "Method(arg, arg)"; a static call is prefixed with "static ".
    std::string Text() const;
};

// An instance of a fake Java class. Call answers false for a method the class does not have.
class JavaFakeInstance {
public:
    virtual ~JavaFakeInstance() = default;
    virtual bool Call(const std::string& method, const JavaArgs& args) = 0;
};

class JavaObject {
public:
    // Constructs an instance of the class; JavaException "ClassNotFoundException: <class>" when there is none.
    explicit JavaObject(std::string className);
    const std::string& className() const { return className_; }

    template <class... A>
    void Call(const std::string& method, A&&... args) {
        CallWith(method, JavaArgs{JavaValue(std::forward<A>(args))...});
    }
    template <class... A>
    void CallStatic(const std::string& method, A&&... args) {
        CallStaticWith(className_, method, JavaArgs{JavaValue(std::forward<A>(args))...});
    }
    // The same static call by class name, without an object.
    template <class... A>
    static void CallStaticOn(const std::string& className, const std::string& method, A&&... args) {
        CallStaticWith(className, method, JavaArgs{JavaValue(std::forward<A>(args))...});
    }

    void CallWith(const std::string& method, const JavaArgs& args);
    static void CallStaticWith(const std::string& className, const std::string& method, const JavaArgs& args);

private:
    std::string className_;
    std::shared_ptr<JavaFakeInstance> instance_;
};

// The desktop backend: fake classes and the call record. Thread-safe.
class JavaDesktop {
public:
    using Factory = std::function<std::shared_ptr<JavaFakeInstance>()>;
    using Static = std::function<void(const JavaArgs&)>;
    // Registers (or replaces) a class by name.
    static void RegisterClass(std::string name, Factory factory, std::map<std::string, Static> statics = {});
    static void UnregisterClass(const std::string& name);
    static bool IsRegistered(const std::string& name);
    static void ClearClasses();

    // The record keeps the latest calls only, so a long desktop run does not grow without bound.
    static constexpr size_t kMaxRecordedCalls = 20000;
    static std::vector<JavaCall> Calls();
    // The calls made on one class, as text.
    static std::vector<std::string> CallTexts(const std::string& className);
    static void ClearCalls();
};

}  // namespace qf
