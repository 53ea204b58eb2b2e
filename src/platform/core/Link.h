#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace fh {

// A designer reference to a component through one of its interfaces (the route
// line builder, the map screen): reads empty once the component is destroyed,
// like Ref, without the holder knowing the component's class.
template <class I>
class Link {
public:
    Link() = default;
    Link(std::nullptr_t) {}
    template <class C, class = std::enable_if_t<std::is_base_of_v<Object, C> && std::is_convertible_v<C*, I*>>>
    Link(C* target) : owner_(static_cast<Object*>(target)), iface_(target) {}

    I* get() const { return owner_ ? iface_ : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Ref<Object> owner_;
    I* iface_ = nullptr;
};

}  // namespace fh
