#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Wipes the store whenever the installed version changes, so that no value of an
// older build is read by a newer one.
class DeletePreviousData : public Behaviour {
public:
    DeletePreviousData();

    void OnEnable() override;
};

}  // namespace fh
