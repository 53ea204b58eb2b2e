#pragma once
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace fh {

// Weak handle to an object or component: reads empty once the target is destroyed,
// never dangles. This is what designer fields and stored references hold.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { reset(other.get()); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        weak_ = target ? std::weak_ptr<const Object>(static_cast<const Object*>(target)->weak_from_this())
                       : std::weak_ptr<const Object>();
    }

    // The target, or null when it was never set or has been destroyed.
    T* get() const {
        if (!ptr_ || weak_.expired() || static_cast<const Object*>(ptr_)->destroyed()) return nullptr;
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const Object> weak_;
};

// Strong handle: a null test reads "absent" once the target is destroyed, like Ref,
// but the memory stays, so a reader that must go on reading fields of a component
// whose scene has gone (a last-created controller) can do so through peek().
template <class T>
class Held {
public:
    Held() = default;
    Held(std::nullptr_t) {}
    Held(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        if (!target) {
            strong_.reset();
            return;
        }
        auto base = static_cast<Object*>(target)->shared_from_this();
        strong_ = std::shared_ptr<T>(base, target);
    }
    T* get() const { return strong_ && !strong_->destroyed() ? strong_.get() : nullptr; }
    // The target even after destruction (fields stay readable); null if never set.
    T* peek() const { return strong_.get(); }
    T* operator->() const { return peek(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<T> strong_;
};

}  // namespace fh
