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
    allCanvases(out);
    return out;
}

void Canvas::allCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (auto& ref : Enabled())
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // Insertion keeps equal orders as enabled and, unlike a library stable sort,
    // needs no scratch memory: the list is a handful long and asked for every frame.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k]->sortingOrder < out[k - 1]->sortingOrder; --k) std::swap(out[k], out[k - 1]);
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
