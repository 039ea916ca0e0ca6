#pragma once
// A stand-in for the install-attribution SDK's published wrapper: a single-instance component on the object
// "AttributionWrapper" (made on first use, survives scene loads) that records every call in order. Its device id is
// 32 hex characters made once and kept in the store.
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/component.h"

class AttributionWrapper : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "AttributionWrapper";
    static constexpr bool kCopyable = false;
    static constexpr std::string_view kDeviceIdKey = "AttributionWrapper.DeviceId";

    static AttributionWrapper& Instance();

    void SetPrintLog(bool on);
    void Init(const std::string& appKey, const std::string& channel);
    void Register(const std::string& account);
    void Login(const std::string& account);
    void SetEvent(const std::string& name);
    std::string GetDeviceId();

    // Every call so far as text ("SetEvent(event_2)"), oldest first; kept across resets of the object.
    static std::vector<std::string> Calls();
    static void ResetForTests();

private:
    static void Record(std::string call);
    static inline qf::Ref<AttributionWrapper> s_instance;
};
