#pragma once
#include "common/ROL.h"
#include "common/SingletonCore.h"

namespace fh {

// Singleton<T> on the ROL base: one process-wide T, surviving scene loads, made on demand.
template <class T>
class SingletonPro : public singleton::Surviving<T, ROL> {};

}  // namespace fh
