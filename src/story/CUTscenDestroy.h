#pragma once
#include "platform/core/Component.h"

namespace fh {

// The seconds a cutscene object is meant to last, as the scene records it on the
// object; the timeline that plays it decides when it goes.
class CUTscenDestroy : public Component {
public:
    CUTscenDestroy();

    float CutscendestroyTime = 0;
};

}  // namespace fh
