#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace fh {

// A slider: a value kept inside minValue..maxValue. Listeners hear every change
// of the value, whether the player dragged it or code set it.
class Slider : public Component {
public:
    using Listener = std::function<void(float)>;

    float value() const { return value_; }
    void set_value(float v);
    // Sets the value without telling the listeners (code syncing the display).
    void SetValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // A bound that would cross the other one, or is not a number, is refused
    // with an error line. The value is clamped into the new range.
    void set_minValue(float v);
    void set_maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool on);
    // 0..1 between the bounds.
    float normalizedValue() const;
    void set_normalizedValue(float t);
    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }

    void AddListener(Listener fn);
    void RemoveAllListeners() { listeners_.clear(); }

private:
    float Constrain(float v) const;
    void Apply(float v, bool notify);

    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    std::vector<Listener> listeners_;
};

}  // namespace fh
