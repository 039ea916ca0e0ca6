/*
 * Keeps one shared product per title, so asking twice for a title gives the same object and the
 * same shop table entries.
 */
#include "economy/store/store_products.h"

#include <map>

#include "core/framework/singleton_registry.h"

namespace {
struct Catalogue {
    std::map<std::string, ProductRef> byTitle;
};
}  // namespace

ProductRef StoreProducts::Get(const std::string& title) {
    auto& catalogue = SingletonSlot<Catalogue>::Get([] { return new Catalogue(); });
    auto& slot = catalogue.byTitle[title];
    if (!slot) slot = std::make_shared<Product>(title);
    return slot;
}
