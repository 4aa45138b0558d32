/*
 * Keeps one global sound system, a synthesizer and a wave-out stream, created by OpenSound and
 * deleted by CloseSound. The playing entry points do nothing while it is absent or its stream is
 * closed. Each UpdateSound passes the mute and the volume into the synthesizer, lets it follow the
 * game and then tops up the device. Mute and volume live in globals, so they hold even without a
 * device.
 */
#include "audio/sound.h"

#include <cstdio>
#include <string>

#include "audio/game_sound.h"
#include "audio/wave_out_stream.h"
#include "game/frame_driver.h"
#include "game/world.h"

namespace {

struct SoundSystem {
    GameSound sound;
    WaveOutStream stream;
};

SoundSystem* g_sound = nullptr;
// The player's choice outlives a device that failed: M works (and says so) either way.
bool g_muted = false;
float g_volume = 1.0f;

void GiveUp(const std::string& why) {
    std::fprintf(stderr, "Orvendale: no sound: %s; playing on in silence.\n", why.c_str());
    std::fflush(stderr);
}

void Follow(SoundSystem& s) {
    s.sound.SetMuted(g_muted);
    s.sound.mixer().SetVolume(g_volume);
    s.sound.Follow(game, landscape, s.stream.Latency());
}

void Refill(SoundSystem& s) {
    std::string why;
    if (!s.stream.TopUp(s.sound.mixer(), &why)) GiveUp(why);
}

// The Game Over box holds the loop, so the fall goes to the device whole before it shows.
void BeforeGameOverBox() {
    if (g_sound == nullptr || !g_sound->stream.IsOpen()) return;
    Follow(*g_sound);
    Refill(*g_sound);
    std::string why;
    if (!g_sound->stream.PlayOut(g_sound->sound.mixer(), &why)) GiveUp(why);
}

}  // namespace

void OpenSound(bool wanted) {
    if (!wanted || g_sound != nullptr) return;
    // g_sound is set only after the stream opens. A failed open deletes the system and leaves
    // g_sound null, so a later OpenSound can try again.
    SoundSystem* s = new SoundSystem();
    std::string why;
    if (!s->stream.Open(&why)) {
        GiveUp(why);
        delete s;
        return;
    }
    g_sound = s;
    beforeGameOverBox = BeforeGameOverBox;
}

void UpdateSound() {
    if (g_sound == nullptr || !g_sound->stream.IsOpen()) return;
    Follow(*g_sound);
    Refill(*g_sound);
}

void RestartSound() {
    if (g_sound == nullptr || !g_sound->stream.IsOpen()) return;
    g_sound->sound.Restart();
}

void PlayNewBestFigure() {
    // The figure goes straight to the mixer without Follow, which is where the mute reaches the
    // synthesizer, so the mute is checked here.
    if (g_sound == nullptr || !g_sound->stream.IsOpen() || g_muted) return;
    Mixer& mixer = g_sound->sound.mixer();
    PlayNewBestFigure(mixer);
    std::string why;
    if (!g_sound->stream.PlayOut(mixer, &why)) GiveUp(why);
}

float SoundVolumeFactor(int level) {
    // Level 5 gives 0.25 and level 3 gives 0.09; levels outside 0 to 10 are clamped.
    if (level <= 0) return 0.0f;
    if (level >= 10) return 1.0f;
    const float f = (float)level / 10.0f;
    return f * f;
}

void SetSoundVolume(int level) {
    g_volume = SoundVolumeFactor(level);
    if (g_sound != nullptr) g_sound->sound.mixer().SetVolume(g_volume);
}

void ToggleSoundMute() {
    g_muted = !g_muted;
}

bool SoundMuted() { return g_muted; }

void CloseSound() {
    if (g_sound == nullptr) return;
    // The hook is cleared before the delete, so the Game Over box cannot reach a freed system.
    beforeGameOverBox = nullptr;
    delete g_sound;
    g_sound = nullptr;
}
