/*
 * Scrolls a header across its parent rectangle in a loop. Start looks up the rectangles and gives
 * two of them a first size; Update then resizes them to the text each frame, steps the header
 * towards target1 and, on arrival, puts it at target2. Missing names the first absent piece, and
 * both Start and Update stop the scroll when it finds one.
 */
#include "common/moveAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fh {

namespace {

RectTransform* RectOf(const Ref<Transform>& t) {
    Transform* target = t.get();
    return target ? target->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector3 Place(const RectTransform& rect) {
    Vector2 p = rect.anchoredPosition();
    return {p.x, p.y, 0};
}

// Depth first: a child's whole subtree is searched before its next sibling, and the parent itself
// is not matched.
GameObject* FirstNamed(const GameObject& parent, std::string_view name) {
    for (Transform* child : parent.transform()->children()) {
        GameObject* go = child->gameObject();
        if (go->name() == name) return go;
        if (GameObject* below = FirstNamed(*go, name)) return below;
    }
    return nullptr;
}

}  // namespace

// An "é" is two bytes, 11000011 10101001; only the first is counted, so the result is 1.
int moveAnimation::CharacterCount(std::string_view text) {
    int count = 0;
    // Continuation bytes (10xxxxxx) belong to the character before them.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

GameObject* moveAnimation::getLoaderFromCanvas(GameObject* canvas, std::string_view nameOfImage) {
    return canvas ? FirstNamed(*canvas, nameOfImage) : nullptr;
}

std::string moveAnimation::Missing() const {
    if (!textObject) return std::string("no object named \"") + kTextObjectName + "\"";
    if (!rTransform) return std::string("\"") + kTextObjectName + "\" has no rectangle";
    if (!RectOf(target1)) return "target1 is not a UI element";
    if (!rTransform2) return "target2 is not a UI element";
    if (!GetComponent<RectTransform>()) return "the header is not a UI element";
    if (!headerText) return "no header text";
    return {};
}

// Only Start sets running_ again, so the warning comes once and not every frame.
void moveAnimation::Stop(const std::string& missing) {
    running_ = false;
    Debug::LogWarning("moveAnimation \"" + HierarchyPath() + "\": " + missing + "; the header stays still");
}

void moveAnimation::Start() {
    textObject = GameObject::Find(kTextObjectName);
    rTransform = textObject ? textObject->GetComponent<RectTransform>() : nullptr;
    rTransform2 = RectOf(target2);
    if (std::string missing = Missing(); !missing.empty()) {
        Stop(missing);
        return;
    }
    rTransform->set_sizeDelta({width, height});
    rTransform2->set_sizeDelta({width, height});
    running_ = true;
}

void moveAnimation::Update() {
    if (!running_) return;
    // Checked again each frame because the pieces can go away mid-scroll; the lines below use them
    // without null tests.
    if (std::string missing = Missing(); !missing.empty()) {
        Stop(missing);
        return;
    }
    myText = headerText->text();
    // Five characters make a width of 55 units.
    const Vector2 size{kUnitsPerCharacter * static_cast<float>(CharacterCount(myText)), height};
    rTransform->set_sizeDelta(size);
    rTransform2->set_pivot({1, 0});
    rTransform2->set_sizeDelta(size);

    auto* own = GetComponent<RectTransform>();
    const Vector3 end = Place(*RectOf(target1));
    // At speed 100 and a frame of 0.02 seconds the step is 2 units; the last step lands on the end
    // itself, so the comparison below can be met.
    const Vector3 next = Vector3::MoveTowards(Place(*own), end, speed * Time::deltaTime());
    own->set_anchoredPosition({next.x, next.y});
    if (next != end) return;
    own->set_anchoredPosition(rTransform2->anchoredPosition());
    rTransform2->set_pivot({0, 0});
}

}  // namespace fh
