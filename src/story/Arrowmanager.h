#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace fh {

class AudioSource;
class Image;
class Text;

// A direction zone: on entry the arrow panel shows the zone's turn and its voice
// clip plays (unless one is still playing); 5 s after the player has left the
// arrow is hidden. The zone stays and shows its arrow on every later entry.
class Arrowmanager : public Behaviour {
public:
    static constexpr float kHideDelay = 5.0f;
    static constexpr int kArrowCount = 4;

    bool IsLeft = false, IsRight = false, Isstraight = false, Iswrongtrurn = false;
    Ref<Image> arrows;                   // the arrow panel's picture
    Ref<Text> textturn;                  // the arrow panel's text
    std::vector<Sprite> spritesarrows;   // by direction, 0 to 3
    std::vector<AudioClipPtr> soundsarrows;  // by direction, 0 to 3
    Ref<AudioSource> arrowaudiosource;   // plays the direction clips
    bool isonece = false;                // scene data only

    struct Direction {
        std::string_view name;  // the flag's
        bool Arrowmanager::*flag;
        int index;
        std::string_view text;
    };
    // In the order the flags are tested; the first one set decides.
    static const std::array<Direction, kArrowCount>& Directions();
    const Direction* Chosen() const;

    Arrowmanager();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // Arrow hidden, text emptied.
    void ArroowHide();

private:
    void PlayClip(int index);
};

}  // namespace fh
