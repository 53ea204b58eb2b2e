#include "common/ChainContainer.h"

#include "platform/core/Log.h"

namespace fh {

ChainContainer::ChainContainer() { Operation("UpdateRotation", [this] { UpdateRotation(); }); }

void ChainContainer::UpdateRotation() {
    if (Links.size() < 2) return;
    for (std::size_t k = 0; k + 1 < Links.size(); ++k) {
        Transform* link = Links[k].get();
        Transform* next = Links[k + 1].get();
        // A link gone from the chain breaks it there; the rest stays as it was.
        if (!link || !next) {
            Debug::LogWarning(HierarchyPath() + ": ChainContainer.Links[" + std::to_string(link ? k + 1 : k) +
                              "] is missing; the chain is aligned up to it");
            return;
        }
        link->LookAt(*next);
        next->set_rotation(link->rotation());
    }
}

}  // namespace fh
