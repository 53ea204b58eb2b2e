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

// A road-notice zone: while the player passes, the notice panel shows the
// picture and text of the zone's first set flag; 3 s after the player has left
// the notice is hidden and the zone is gone for the rest of the level.
class NotificationGame : public Behaviour {
public:
    static constexpr float kHideDelay = 3.0f;
    static constexpr int kNoticeCount = 19;

    bool isAnimalsarea = false, Isreducedspeed = false, Issaveanimals = false, helliareaahead = false,
         theifareaahead = false, landslidingarea = false, checkpostahead = false, bumpyroadahead = false,
         constructionarea = false, farmerfieldsahead = false, pertolpumpahead = false, snowarea = false,
         rainarea = false, trafficahead = false, parkingarea = false, aungrymoodcow = false, happymoodcow = false,
         happymoodgoat = false, aungrymoodgoat = false;
    Ref<Image> nodtificationimage;             // the notice panel's picture
    Ref<Text> notificationtext;                // the notice panel's text
    std::vector<Sprite> spritesnotifications;  // by notice, 0 to 18
    std::vector<AudioClipPtr> soundsnotifications;  // scene data only
    Ref<AudioSource> notificationsaudiosource;      // scene data only
    Ref<GameObject> isactivee;                 // shown from the entry until the notice is hidden
    bool isonece = false;                      // scene data only

    // One notice: the flag that chooses it, its picture index and its text.
    struct Notice {
        std::string_view name;  // the flag's
        bool NotificationGame::*flag;
        int picture;
        std::string_view text;
    };
    // In the order the flags are tested; the first one set decides.
    static const std::array<Notice, kNoticeCount>& Notices();
    // The notice the flags choose, or null when none is set.
    const Notice* Chosen() const;

    NotificationGame();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // Notice hidden, zone object deactivated.
    void ArroowHide();
    // Hides `isactivee` (for a control or an animation event of the scene).
    void Objectactive();
};

}  // namespace fh
