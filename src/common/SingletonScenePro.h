#pragma once
#include "common/SingletonPro.h"

namespace fh {

// SingletonScene<T> on the ROL base.
template <class T>
class SingletonScenePro : public SingletonPro<T> {
public:
    void Awake() override { singleton::ClaimIfAbsent(static_cast<T&>(*this)); }
};

}  // namespace fh
