#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace fh {

// What a start cutscene leaves shown when it ends, as the scene records it: the
// game's root and the dialogue screen. It holds them; nothing acts on them here.
class Startingcutscen : public Component {
public:
    Startingcutscen();

    Ref<GameObject> maingame;
    Ref<GameObject> Daillogscreen;
};

}  // namespace fh
