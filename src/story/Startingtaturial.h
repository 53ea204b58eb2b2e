#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace fh {

class Text;

// The opening camera tour: every 6 s the next tutorial camera comes on with its
// caption, and after the fifth shot the tour's root goes and the gameplay root
// comes. Shot 0 is on screen when the tour starts; the scene starts it.
class Startingtaturial : public Behaviour {
public:
    static constexpr double kShotSeconds = 6.0;
    static constexpr int kLastShot = 5;

    Startingtaturial();

    std::vector<Ref<GameObject>> CAM;     // the tour's cameras; 1 to 5 come on in turn
    int index = 0;                        // the shot reached; never reset
    Ref<GameObject> taturioal;            // the tour's root, hidden at the end
    Ref<GameObject> Gmeplay;              // the gameplay root, shown at the end
    Ref<GameObject> ENV;                  // carried by the scene; nothing reads it
    Ref<GameObject> CutsceneSubtitleBox;
    Ref<Text> CutsceneSubtitleText;
    std::vector<std::string> CutsceneSubtitle;  // one caption a shot, indexed like CAM

    // Starts the tour from the shot reached (bound as "StartTour"). A tour that
    // has already ended ends again at once.
    void StartTour();

private:
    // One shot of the tour; each run starts the next.
    Sequence AllDAILOG();
    void ShowShot();
};

}  // namespace fh
