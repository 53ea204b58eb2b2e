/*
 * Compares the wanted sprite name with the last one each frame and switches the children only when
 * it changes.
 */
#include "common/SpriteChoice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"

namespace fh {

void SpriteChoice::LateUpdate() {
    const Image* picture = GetComponent<Image>();
    const std::string wanted = picture && picture->enabled() ? picture->sprite().name : std::string();
    // Without chosen_, an empty first name would match the initial shown_ and leave the children
    // untouched.
    if (chosen_ && wanted == shown_) return;
    chosen_ = true;
    shown_ = wanted;
    for (Transform* child : transform()->children()) {
        GameObject* part = child->gameObject();
        part->SetActive(!wanted.empty() && part->name() == wanted);
    }
}

}  // namespace fh
