// The menu's music: the player with the menu's playlist, and the music window a
// button of the main menu opens over it. The window shows the track playing and
// how far in it is, the player's controls and volume, and the visualiser: two
// circles over a backdrop that pulse and colour with the top of the music's
// spectrum, under three sliders for its colour. A button beside them steps
// through the game's jingles on a speaker of its own.
//
// Laid out inside 680 x 600 units about the centre, so it fits wide and tall screens.
#include <string>

#include "ads/BAnnershowhide.h"
#include "content/menu/MenuParts.h"
#include "content/sound/Music.h"
#include "content/sound/SceneSounds.h"
#include "content/sound/SoundBank.h"
#include "menu/MainMenuController.h"
#include "music/BarVisulization.h"
#include "music/MusicVisulizer.h"
#include "music/NowPlaying.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace fh::content::menu::detail {

namespace {

using ui::At;
using ui::Centre;
using ui::Fill;

constexpr Vector2 kFrame{680, 600};
// The visualiser's square on the left of the window.
constexpr Vector2 kScreenAt{-170, 62};
constexpr float kScreenSide = 300;
constexpr float kBigCircle = 200, kSmallCircle = 110;
// The circles' scale at silence: room inside the square for the loudest pulses.
constexpr float kCircleSize = 0.8f;
// The visualiser reads the very top of the spectrum, where only the hats and the
// shaker reach: this gain makes their shimmer a pulse one can see.
constexpr float kSpectrumGain = 70;
// The colour sliders start on a sea green, fairly bright.
constexpr float kHue = 0.45f, kSaturation = 0.7f, kBrightness = 0.9f;
constexpr Color kClear{0, 0, 0, 0};

// A slider on a see-through picture that takes the pointer; the slider draws its own track.
Slider* AddSlider(GameObject* parent, std::string name, const ui::Box& box, float value, bool interactable = true) {
    GameObject* go = ui::AddImage(parent, std::move(name), box, kClear)->gameObject();
    auto* slider = go->AddComponent<Slider>();
    slider->set_value(value);
    slider->set_interactable(interactable);
    return slider;
}

Slider* LabelledSlider(GameObject* parent, std::string name, const char* label, float y, float value) {
    ui::AddText(parent, name + "Label", label, Centre({170, y + 24}, {300, 28}), {20, ui::kTextMuted, TextAnchor::MiddleLeft});
    return AddSlider(parent, std::move(name), Centre({170, y - 6}, {300, 30}), value);
}

void BuildVisualiser(MusicVisulizer& viz, GameObject* window) {
    Image* backdrop = ui::AddImage(window, "VisualiserBackground", Centre(kScreenAt, {kScreenSide, kScreenSide}),
                                   ui::kTrack);
    viz.background = backdrop;
    viz.bg = ui::AddImage(backdrop->gameObject(), "Backdrop", Fill(8), ui::kPanel);
    viz.upperPanel = ui::AddImage(backdrop->gameObject(), "UpperPanel", At({0.5f, 1}, {0, -8}, {284, 14}), ui::kShade);
    viz.lowerPanel = ui::AddImage(backdrop->gameObject(), "LowerPanel", At({0.5f, 0}, {0, 8}, {284, 14}), ui::kShade);
    viz.bigCircle = ui::AddImage(backdrop->gameObject(), "BigCircle", Centre({}, {kBigCircle, kBigCircle}), ui::kText);
    viz.smallCircle =
        ui::AddImage(backdrop->gameObject(), "SmallCircle", Centre({}, {kSmallCircle, kSmallCircle}), ui::kGold);
    viz.bigCircleTransform = viz.bigCircle->gameObject();
    viz.smallCircleTransform = viz.smallCircle->gameObject();
    viz.speed = kSpectrumGain;
    viz.size = kCircleSize;
    viz.colorSlider = LabelledSlider(window, "HueSlider", "Colour", 180, kHue);
    viz.sValueSlider = LabelledSlider(window, "SaturationSlider", "Saturation", 110, kSaturation);
    viz.vValueSlider = LabelledSlider(window, "BrightnessSlider", "Brightness", 40, kBrightness);
}

// The game's jingles, one per press, on the window's own speaker.
void BuildJingles(MenuBuild& b, GameObject* window) {
    Button* button =
        ui::AddButton(window, "BarsButton", "Jingles", Centre({170, -32}, {220, 56}), ui::Look::Secondary, 24);
    GameObject* speaker = b.Obj("JingleSpeaker", window);
    auto* source = speaker->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
    auto* bars = speaker->AddComponent<BarVisulization>();
    for (sound::Sound s : {sound::Sound::Chime, sound::Sound::Coin, sound::Sound::Win})
        bars->clips.push_back(sound::Get(s));
    Bind(b, button, bars, "ChangeSound");
}

// The track line, its progress, and the player's controls under the visualiser.
void BuildControls(MenuBuild& b, MusicPlayer& player, GameObject* window) {
    auto* display = window->AddComponent<NowPlaying>();
    display->nowPlayingText =
        ui::AddText(window, "NowPlayingText", NowPlaying::kNoTrack, Centre({0, -122}, {640, 36}), {24, ui::kText});
    Slider* progress = AddSlider(window, "MusicLength", Centre({0, -156}, {600, 20}), 0, false);
    // The first track's length from the start, so its time shows from the first frame.
    if (!player.playlist.empty() && player.playlist.front())
        progress->set_maxValue(static_cast<float>(player.playlist.front()->length()));
    display->musicLength = progress;
    struct Control {
        const char* name;
        const char* label;
        const char* operation;
        float x, width;
    };
    for (const Control& c : {Control{"PreviousButton", "<<", "Previous", -260, 100},
                             Control{"PlayPauseButton", "Play/Pause", "PlayPause", -125, 150},
                             Control{"NextTrackButton", ">>", "Next", 10, 100}})
        sound::AddClick(Bind(b, ui::AddButton(window, c.name, c.label, Centre({c.x, -204}, {c.width, 56}), ui::Look::Primary, 22),
                    &player, c.operation));
    ui::AddText(window, "VolumeLabel", "Volume", Centre({132, -204}, {96, 30}), {20, ui::kTextMuted, TextAnchor::MiddleLeft});
    Slider* volume = AddSlider(window, "VolumeSlider", Centre({250, -204}, {140, 30}), player.volume());
    Ref<MusicPlayer> live(&player);
    volume->AddListener([live](float v) {
        if (MusicPlayer* p = live.get()) p->set_volume(v);
    });
}

}  // namespace

void BuildMusicPanel(MenuBuild& b) {
    MusicPlayer* player = sound::AddMusicPlayer(b.scene, b.root, sound::MenuPlaylist());
    GameObject* music = player->gameObject();
    auto* viz = music->AddComponent<MusicVisulizer>();

    GameObject* window = ui::AddWindow(b.canvas, "MusicWindow", kFrame, true);
    window->AddComponent<BAnnershowhide>();
    ui::AddText(window, "Title", "Music", Centre({0, 262}, {400, 52}), ui::kHeading);
    BuildVisualiser(*viz, window);
    BuildJingles(b, window);
    BuildControls(b, *player, window);
    Ref<GameObject> shown(window);
    ui::AddButton(window, "CloseButton", "Close", Centre({0, -266}, {200, 52}), ui::Look::Secondary, 24)
        ->AddListener([shown] {
            if (GameObject* go = shown.get()) go->SetActive(false);
        });

    GameObject* main = b.menu->MainMenuWindow.get();
    if (!main) {
        b.faults.push_back("menu: no main menu for the music button");
        return;
    }
    // Under the top bar's badges on the right, clear of the column of buttons on a tall screen.
    sound::AddClick(ui::AddButton(main, "MusicButton", "Music", At({1, 1}, {-kEdge, -84}, {150, 54}), ui::Look::Secondary, 22))
        ->AddListener([shown] {
            if (GameObject* go = shown.get()) go->SetActive(true);
        });
}

}  // namespace fh::content::menu::detail
