/*
 * Makes the first live holder of the shared route corners available through Instance.
 */
#include "navigation/NavMeshPathCreator.h"

#include "common/SingletonCore.h"

namespace fh {

NavMeshPathCreator* NavMeshPathCreator::Instance() { return singleton::Live<NavMeshPathCreator>(); }

void NavMeshPathCreator::Awake() { singleton::ClaimIfAbsent(*this); }

}  // namespace fh
