/*
 * Runs a short countdown in a text each time the object is enabled, then clears that text and
 * hides one object.
 */
#include "level/Pickupanimal.h"

#include "common/Placement.h"
#include "level/CountSequence.h"

namespace fh {

void Pickupanimal::OnEnable() { StartCoroutine(Count()); }

void Pickupanimal::OnDisable() { Place::Show(continuebutton, false); }

Sequence Pickupanimal::Count() {
    co_await CountDown(isnumber, CountWaits{0, {0, 1, 1, 0}});
    if (Text* t = isnumber.get()) t->set_text("");
    Place::Show(continuebuttonaaa, false);
}

}  // namespace fh
