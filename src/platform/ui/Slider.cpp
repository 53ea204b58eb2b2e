/*
 * Holds a number within a range and tells listeners when it changes. The setters refuse values
 * that are not finite, then go through Apply, which constrains the number, stores it and notifies.
 * Range and rounding changes run the current value through Apply again, so it follows the new
 * rules.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace fh {

namespace {
// Returns true when the value must be dropped, so callers return at once.
bool Refuse(const std::string& who, const char* what, float v) {
    if (std::isfinite(v)) return false;
    Debug::LogError("Slider \"" + who + "\": " + what + " is not a number; kept");
    return true;
}
}  // namespace

float Slider::Constrain(float v) const {
    v = Mathf::Clamp(v, min_, max_);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Apply(float v, bool notify) {
    float next = Constrain(v);
    // An unchanged result stops here, so a listener that sets the same value again does not
    // recurse.
    if (next == value_) return;
    value_ = next;
    if (!notify) return;
    auto listeners = listeners_;  // a listener may add or clear listeners...
    auto keep = shared_from_this();  // ...or tear this slider's scene down at once
    for (auto& fn : listeners) {
        try {
            // Passes the current member: if an earlier listener changed the value, later ones
            // receive the newer number.
            fn(value_);
        } catch (const std::exception& e) {
            Debug::LogError("Slider \"" + name() + "\": a listener failed: " + e.what());
        }
    }
}

void Slider::set_value(float v) {
    if (Refuse(name(), "value", v)) return;
    Apply(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    if (Refuse(name(), "value", v)) return;
    Apply(v, false);
}

void Slider::set_minValue(float v) {
    if (Refuse(name(), "minimum", v)) return;
    if (v > max_) {
        Debug::LogError("Slider \"" + name() + "\": minimum " + std::to_string(v) + " above maximum " +
                        std::to_string(max_) + "; kept");
        return;
    }
    min_ = v;
    // Raising the minimum from 0 to 5 while the value is 3 moves it to 5 and notifies.
    Apply(value_, true);
}

void Slider::set_maxValue(float v) {
    if (Refuse(name(), "maximum", v)) return;
    if (v < min_) {
        Debug::LogError("Slider \"" + name() + "\": maximum " + std::to_string(v) + " below minimum " +
                        std::to_string(min_) + "; kept");
        return;
    }
    max_ = v;
    Apply(value_, true);
}

void Slider::set_wholeNumbers(bool on) {
    wholeNumbers_ = on;
    // Switching on at 2.4 in a range of 0 to 10 gives 2.
    Apply(value_, true);
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(min_, max_, value_); }

void Slider::set_normalizedValue(float t) {
    if (Refuse(name(), "normalized value", t)) return;
    set_value(Mathf::Lerp(min_, max_, t));
}

void Slider::AddListener(Listener fn) {
    if (!fn) {
        Debug::LogError("Slider \"" + name() + "\": an empty listener was not added");
        return;
    }
    listeners_.push_back(std::move(fn));
}

}  // namespace fh
