// What the game's sound costs: making each synthesised clip (it runs while a scene
// is built), the music players' songs, mixing one 60 Hz frame of the level's
// sources for the device, and one frame of the music window's visualiser.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/sound/Music.h"
#include "content/sound/SoundBank.h"
#include "music/MusicVisulizer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/boot/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

using namespace fh;
namespace sound = fh::content::sound;

namespace {

std::unique_ptr<Engine> QuietEngine(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string("farmhaul-bench-") + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlatformOptions o;
    o.engine.dataDir = dir;
    o.setupLog = [](Logger& l) { l.SetSink([](const LogRecord&) {}); };
    return CreateEngine(o);
}

void BM_MakeSound(benchmark::State& state) {
    const auto id = static_cast<sound::Sound>(state.range(0));
    state.SetLabel(sound::Name(id));
    for (auto _ : state) benchmark::DoNotOptimize(sound::Make(id));
}
BENCHMARK(BM_MakeSound)->DenseRange(0, sound::kSoundCount - 1)->Unit(benchmark::kMillisecond);

void BM_MakeEverySound(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < sound::kSoundCount; ++i) benchmark::DoNotOptimize(sound::Make(static_cast<sound::Sound>(i)));
}
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond);

AudioSource* Speaker(Scene& scene, sound::Sound id, float volume, float pitch, bool loop) {
    auto* source = scene.CreateGameObject(sound::Name(id))->AddComponent<AudioSource>();
    source->set_clip(sound::Get(id));
    source->set_loop(loop);
    source->set_volume(volume);
    source->set_pitch(pitch);
    if (loop) source->Play();
    return source;
}

// The level as the player hears it while driving: five engines of which one is
// driven, the helicopter's rotor parked (silent), the music, and a click, a chime
// and two footsteps ringing over them. Then the device's side takes the frame.
void BM_MixLevelFrame(benchmark::State& state) {
    auto engine = QuietEngine("sound");
    Scene& scene = engine->CreateEmptyScene();
    Speaker(scene, sound::Sound::EngineHum, 0.8f, 1.3f, true);
    for (int i = 0; i < 4; ++i) Speaker(scene, sound::Sound::EngineHum, 0.0f, 0.7f, true);
    Speaker(scene, sound::Sound::HeliRotor, 0.0f, 0.1f, true);
    Speaker(scene, sound::Sound::LevelTrack, 0.35f, 1.0f, true);
    AudioSource* shots = Speaker(scene, sound::Sound::Click, 1.0f, 1.0f, false);
    AudioSystem& audio = *engine->GetService<AudioSystem>();
    audio.OpenOutput(48000);
    engine->Step();
    std::vector<float> device(1024);
    for (auto _ : state) {
        if (shots->oneShotCount() == 0) {
            shots->PlayOneShot(sound::Get(sound::Sound::Click));
            shots->PlayOneShot(sound::Get(sound::Sound::Chime));
            shots->PlayOneShot(sound::Get(sound::Sound::LeftFoot));
            shots->PlayOneShot(sound::Get(sound::Sound::RightFoot));
        }
        audio.Draw();  // the frame's mix: 800 samples at 48 kHz
        benchmark::DoNotOptimize(audio.Mix(device.data(), 800, 48000));
    }
    state.counters["sources"] = static_cast<double>(audio.sourceCount());
}
BENCHMARK(BM_MixLevelFrame)->Unit(benchmark::kMicrosecond);

// One song of the music players at their rate (a scene with a player makes four).
void BM_MakeSong(benchmark::State& state) {
    const sound::SongPlan& plan = *sound::Songs()[static_cast<size_t>(state.range(0))];
    state.SetLabel(plan.title);
    for (auto _ : state) benchmark::DoNotOptimize(sound::RenderSong(plan, sound::kSongRate));
}
BENCHMARK(BM_MakeSong)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The visualiser's frame over a playing song: the spectrum of its source, then
// every bin from 2 to 62 colouring the circles and the backdrop and scaling the circles.
void BM_VisualiserFrame(benchmark::State& state) {
    auto engine = QuietEngine("visualiser");
    Scene& scene = engine->CreateEmptyScene();
    GameObject* music = scene.CreateGameObject("Music");
    auto* source = music->AddComponent<AudioSource>();
    source->set_clip(sound::SongClip(sound::MenuSong()));
    source->set_volume(0.35f);
    source->Play();
    auto* viz = music->AddComponent<MusicVisulizer>();
    viz->bigCircle = scene.CreateGameObject("BigCircle")->AddComponent<Image>();
    viz->smallCircle = scene.CreateGameObject("SmallCircle")->AddComponent<Image>();
    viz->bg = scene.CreateGameObject("Backdrop")->AddComponent<Image>();
    viz->bigCircleTransform = viz->bigCircle->gameObject();
    viz->smallCircleTransform = viz->smallCircle->gameObject();
    viz->speed = 70;
    engine->Step();
    for (auto _ : state) viz->Visulization();
}
BENCHMARK(BM_VisualiserFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
