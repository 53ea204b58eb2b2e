#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"

namespace fh {

namespace {

// Enabled canvases in the order they were enabled; the front-end and the pointer
// ask for them every frame, so the world is not walked for them.
std::vector<Ref<Canvas>>& Enabled() {
    static ProcessWide<std::vector<Ref<Canvas>>> canvases;
    return canvases.get();
}

}  // namespace

std::vector<Canvas*> Canvas::allCanvases() {
    std::vector<Canvas*> out;
    for (auto& ref : Enabled())
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::OnEnable() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
    list.emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

}  // namespace fh
