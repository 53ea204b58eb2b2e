/*
 * Passes enabling to HideBanner and disabling to ShowSmartBanner, keeping no state.
 */
#include "ads/BAnnershowhide.h"

#include "ads/AdService.h"

namespace fh {

void BAnnershowhide::OnEnable() { AdService::HideBanner(); }

void BAnnershowhide::OnDisable() { AdService::ShowSmartBanner(); }

}  // namespace fh
