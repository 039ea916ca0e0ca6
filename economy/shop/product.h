#pragma once
// A shop product: a title that names its stored shop entries, its cycle timer and its analytics label, a picture and
// a price. Products are told apart by object, not by title: the shop's tables are keyed by the product itself.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/player/currency.h"

class Product {
public:
    static constexpr std::string_view kTypeName = "Product";

    explicit Product(std::string title_) : title(std::move(title_)) {}

    std::string title;
    std::string image;  // sprite name; empty when the product has no picture
    Currency cost;      // zero unless set; stays zero for ad products
};

using ProductRef = std::shared_ptr<Product>;

// What the shop's registrations take: product -> value, keyed by the product object.
template <class V>
using ProductTable = std::map<ProductRef, V>;
