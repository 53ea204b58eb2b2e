#pragma once
#include <string>

#include "platform/core/Behaviour.h"

namespace fh {

// Reports that its object came into view: the event LogName, each time it is enabled.
class SceneLogRegister : public Behaviour {
public:
    SceneLogRegister();

    std::string LogName;

    void OnEnable() override;
};

}  // namespace fh
