#pragma once
#include "common/SingletonCore.h"
#include "platform/core/Behaviour.h"

namespace fh {

// One process-wide T that survives scene loads, made on the first Instance read
// when no scene provides one. A T created while another lives destroys its object.
template <class T>
class Singleton : public singleton::Surviving<T, Behaviour> {};

}  // namespace fh
