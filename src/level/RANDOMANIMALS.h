#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace fh {

// Shows one of three alternative objects, the next one each time it is shown.
// Its first showing (enable and start) moves two on: entry 2, then 0, 1, 2, ...
class RANDOMANIMALS : public Behaviour {
public:
    std::vector<Ref<GameObject>> animals;       // kept with the scene data; nothing reads it
    std::vector<Ref<GameObject>> currentPoint;  // the alternatives, entries 0 to 2
    int index = 0;                              // the entry shown

    void OnEnable() override;
    void Start() override;

private:
    void ShowNext();
};

}  // namespace fh
