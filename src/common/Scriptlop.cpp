/*
 * Copies the prefab on waking, and again whenever TTD is called.
 */
#include "common/Scriptlop.h"

namespace fh {

Scriptlop::Scriptlop() { Operation("TTD", [this] { TTD(); }); }

void Scriptlop::Awake() { TTD(); }

void Scriptlop::TTD() { Instantiate(ischeckenviornment); }

}  // namespace fh
