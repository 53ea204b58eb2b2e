/*
 * Extends a row of copies along world x, one per primary press. Start checks the parts through
 * Missing and seeds the row with the template's transform. Update repeats that check on each
 * press, measures from the transform Last returns and appends the new copy. A failed check clears
 * running_, which only Start sets, so later presses are ignored.
 */
#include "common/NewBehaviourScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/Input.h"

namespace fh {

std::string NewBehaviourScript::Missing() const {
    GameObject* spawn = _spawnTemplate.get();
    if (!spawn) return "no template";
    if (!spawn->GetComponent<Renderer>()) return "the template \"" + spawn->HierarchyPath() + "\" has no renderer";
    if (!_spawnCopy) return "nothing to build a copy of the template";
    return {};
}

Transform* NewBehaviourScript::Last() const {
    // Searches from the end past entries that are gone: with A, B and C laid and C destroyed, the
    // next copy goes beside B.
    for (auto it = _targets.rbegin(); it != _targets.rend(); ++it)
        if (Transform* t = it->get()) return t;
    return nullptr;
}

void NewBehaviourScript::Start() {
    if (std::string missing = Missing(); !missing.empty()) {
        Debug::LogWarning("NewBehaviourScript \"" + HierarchyPath() + "\": " + missing + "; taps lay nothing");
        return;
    }
    _targets.emplace_back(_spawnTemplate->transform());
    running_ = true;
}

void NewBehaviourScript::Update() {
    if (!running_ || !Input::GetMouseButtonDown(0)) return;
    std::string missing = Missing();
    Transform* last = Last();
    if (missing.empty() && !last) missing = "the row is gone";
    if (!missing.empty()) {
        running_ = false;
        Debug::LogWarning("NewBehaviourScript \"" + HierarchyPath() + "\": " + missing + "; taps lay nothing more");
        return;
    }
    // The width is read at each press: with the last at x 4 and a width of 2, the copy lands at x
    // 6.
    const float step = _spawnTemplate->GetComponent<Renderer>()->bounds().size().x;
    const Vector3 at = last->position() + Vector3{step, 0, 0};
    if (GameObject* copy = Instantiate(_spawnCopy, at, Quaternion::identity())) _targets.emplace_back(copy->transform());
}

}  // namespace fh
