/*
 * Moves a bad text aside in the current store, writing the copy before the original key is
 * deleted.
 */
#include "core/framework/stored_document.h"

#include "engine/base/log.h"
#include "engine/content/kv_store.h"

void SetAsideUnreadableDocument(const std::string& key, const std::string& text) {
    qf::Log::Error(key + ": stored value unreadable, reset to default");
    auto& store = qf::Store::current();
    store.SetString(key + ".corrupt", text);
    store.DeleteKey(key);
}
