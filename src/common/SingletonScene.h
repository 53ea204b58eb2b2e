#pragma once
#include "common/Singleton.h"

namespace fh {

// A scene-scoped T: the first one created is the instance until its scene goes;
// later ones are left alone and nothing survives a scene load.
template <class T>
class SingletonScene : public Singleton<T> {
public:
    void Awake() override { singleton::ClaimIfAbsent(static_cast<T&>(*this)); }
};

}  // namespace fh
