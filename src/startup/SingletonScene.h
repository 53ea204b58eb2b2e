#pragma once
#include "startup/Singleton.h"

namespace fh {

// A scene-scoped T: the first one created is the instance until its scene goes;
// later ones are left alone and nothing survives a scene load.
template <class T>
class SingletonScene : public Singleton<T> {
public:
    void Awake() override { singleton::ClaimIfAbsent(Singleton<T>::instance, static_cast<T*>(this)); }
};

}  // namespace fh
