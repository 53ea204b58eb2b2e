#pragma once
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;
class RectTransform;
class Text;
class Transform;

// A header that scrolls towards `target1` and starts over at `target2`, its
// rectangles sized to its text (11 units per character). The header, `target1` and
// `target2` are UI elements of one parent rectangle with the same anchors: the
// header's place is its anchored position, as the UI lays it out.
class moveAnimation : public Behaviour {
public:
    static constexpr float kUnitsPerCharacter = 11;
    static constexpr const char* kTextObjectName = "textObj";

    float width = 110;
    float height = 43;
    Ref<Text> headerText;
    std::string myText;
    Ref<GameObject> textObject;  // found by name at start
    Ref<RectTransform> rTransform;
    Ref<RectTransform> rTransform2;
    Ref<Transform> target1;  // where the scroll ends
    Ref<Transform> target2;  // where it starts over
    float speed = 100;       // units per second
    Vector3 initial;

    void Start() override;
    void Update() override;

    // The first object below `canvas`, hidden ones included, named `nameOfImage`;
    // null when there is none (or no canvas).
    static GameObject* getLoaderFromCanvas(GameObject* canvas, std::string_view nameOfImage);

    // Characters of a UTF-8 text, as the player reads them.
    static int CharacterCount(std::string_view text);

private:
    // What is missing for the scroll, or empty when everything is there.
    std::string Missing() const;
    void Stop(const std::string& missing);

    bool running_ = false;
};

}  // namespace fh
