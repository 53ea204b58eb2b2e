#pragma once
#include "platform/core/Object.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"

namespace fh {

// The process-wide registration of the one live implementation of I: the last
// registered wins, and it counts as gone once its owner is destroyed, so a stale
// registration is never called. A component that registers itself when it wakes
// declares Component::kPublisherOrder, so the rest of its scene finds it.
template <class I>
class Registration {
public:
    static void Register(Object& owner, I& iface) { slot() = Entry{Ref<Object>(&owner), &iface}; }
    static void Unregister(const I& iface) {
        if (slot().get().iface == &iface) slot() = Entry{};
    }
    static I* Get() {
        const Entry& e = slot().get();
        return e.owner ? e.iface : nullptr;
    }

private:
    struct Entry {
        Ref<Object> owner;
        I* iface = nullptr;
    };
    static ProcessWide<Entry>& slot() {
        static ProcessWide<Entry> current;
        return current;
    }
};

}  // namespace fh
