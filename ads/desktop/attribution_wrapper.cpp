/*
 * Creates the component on demand and keeps the text of the calls made on it in a file-level list
 * guarded by one mutex. The recording methods format their arguments and hand them to Record, and
 * Calls returns a copy taken under the same lock. The list lives outside the component, so
 * replacing the object does not lose it.
 */
#include "ads/desktop/attribution_wrapper.h"

#include <mutex>
#include <random>

#include "ads/kit/kit_reset.h"
#include "engine/content/kv_store.h"
#include "engine/content/scene.h"
#include "engine/object/object.h"

namespace {
std::mutex gMutex;
std::vector<std::string> gCalls;
}  // namespace

AttributionWrapper& AttributionWrapper::Instance() {
    EnsureKitReset();
    // An object already marked for destruction counts as gone, so a caller never gets a component
    // that is about to disappear; a new one is made instead.
    if (AttributionWrapper* live = s_instance.tryGet(); live && !live->pendingDestroy()) return *live;
    qf::Object& o = qf::Object::Create("AttributionWrapper");
    AttributionWrapper& w = o.AddComponent<AttributionWrapper>();
    s_instance = qf::Ref<AttributionWrapper>(w);
    qf::MarkSurviveLoads(o);
    return w;
}

void AttributionWrapper::Record(std::string call) {
    std::lock_guard<std::mutex> guard(gMutex);
    gCalls.push_back(std::move(call));
}

std::vector<std::string> AttributionWrapper::Calls() {
    std::lock_guard<std::mutex> guard(gMutex);
    return gCalls;
}

void AttributionWrapper::ResetForTests() {
    std::lock_guard<std::mutex> guard(gMutex);
    gCalls.clear();
    s_instance.reset();
}

// The application key is a deployment secret: it reaches the SDK and is not written to the record.
void AttributionWrapper::SetPrintLog(bool on) {
    Record(std::string("SetPrintLog(") + (on ? "true" : "false") + ")");
}

void AttributionWrapper::Init(const std::string& /*appKey*/, const std::string& channel) {
    Record("Init(<key>, " + channel + ")");
}

void AttributionWrapper::Register(const std::string& account) {
    Record("Register(" + account + ")");
}

void AttributionWrapper::Login(const std::string& account) {
    Record("Login(" + account + ")");
}

void AttributionWrapper::SetEvent(const std::string& name) {
    Record("SetEvent(" + name + ")");
}

std::string AttributionWrapper::GetDeviceId() {
    auto& store = qf::Store::current();
    const std::string key(kDeviceIdKey);
    std::string id = store.GetString(key, std::string()).value_or("");
    // Only the length is checked: a missing id or one of another length is replaced, and a stored
    // one of 32 characters is returned unchanged.
    if (id.size() == 32) return id;
    // Drawn from the system's source, not the game's seeded one, whose later draws it would shift.
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    id.clear();
    // Each digit carries 4 bits, 128 in all; 16 divides the generator's range evenly, so no digit
    // is favoured.
    for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
    store.SetString(key, id);
    return id;
}
