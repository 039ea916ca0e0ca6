#pragma once
// A multicast event whose subscriber list is an immutable snapshot behind a shared pointer.
//
// Subscribe and Unsubscribe build a new list and compare-and-swap it in (safe from any thread, no lock). A raise
// loads one snapshot and calls its handlers in subscription order; a handler added or removed during a raise takes
// effect from the next raise. Duplicates are allowed and run twice; Unsubscribe removes the last occurrence. A
// handler that throws stops the raise and the exception reaches the raiser.
//
// std::function has no equality, so a handler is identified by an explicit key: its target object and the name of
// the operation.
#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct AdHandlerKey {
    const void* target = nullptr;
    std::string_view operation;
    bool operator==(const AdHandlerKey& o) const { return target == o.target && operation == o.operation; }
};

template <class... Args>
class AdEvent {
public:
    using Fn = std::function<void(const Args&...)>;

    void Subscribe(AdHandlerKey key, Fn fn) {
        Update([&](const List& old) {
            auto next = std::make_shared<List>(old);
            next->push_back({key, fn});
            return next;
        });
    }

    void Unsubscribe(AdHandlerKey key) {
        Update([&](const List& old) -> std::shared_ptr<List> {
            for (size_t i = old.size(); i-- > 0;) {
                if (old[i].key == key) {
                    auto next = std::make_shared<List>(old);
                    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                    return next;
                }
            }
            return nullptr;  // not there: nothing changes
        });
    }

    void Raise(const Args&... args) const {
        std::shared_ptr<const List> snapshot = std::atomic_load(&list_);
        if (!snapshot) return;
        for (const auto& h : *snapshot) h.fn(args...);
    }

    size_t count() const {
        auto snapshot = std::atomic_load(&list_);
        return snapshot ? snapshot->size() : 0;
    }
    size_t Count(AdHandlerKey key) const {
        auto snapshot = std::atomic_load(&list_);
        size_t n = 0;
        if (snapshot)
            for (const auto& h : *snapshot) n += h.key == key;
        return n;
    }

    void Clear() { std::atomic_store(&list_, std::shared_ptr<const List>()); }

private:
    struct Handler {
        AdHandlerKey key;
        Fn fn;
    };
    using List = std::vector<Handler>;

    template <class Make>
    void Update(Make make) {
        std::shared_ptr<const List> current = std::atomic_load(&list_);
        for (;;) {
            static const List kEmpty;
            std::shared_ptr<List> next = make(current ? *current : kEmpty);
            if (!next) return;
            std::shared_ptr<const List> desired = std::move(next);
            if (std::atomic_compare_exchange_weak(&list_, &current, desired)) return;
        }
    }

    std::shared_ptr<const List> list_;
};
