#pragma once

namespace fh {
class GameObject;
}

namespace fh::content {

// Puts the consent screen's canvas, rectangles, colours and font sizes on the
// objects under `canvas` (a centred card: title, message, the two answers and the
// policy link), unless the canvas has a layout of its own already.
void LayOutConsentScreen(GameObject& canvas);

}  // namespace fh::content
