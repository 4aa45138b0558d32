// The player's volume: 10 is the sound as it was made, sample for sample; each level below
// scales the whole mix by the level squared, as a listener hears steps alike; 0 is silence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound.h"

namespace {

std::vector<int16_t> Chime(float volume) {
    Mixer m;
    m.SetVolume(volume);
    m.Play(Sound::AtomChime);
    std::vector<int16_t> out(2 * 8820);
    m.Render(out.data(), 8820);
    return out;
}

double Rms(const std::vector<int16_t>& out) {
    double sum = 0.0;
    for (int16_t v : out) sum += (double)v * v;
    return std::sqrt(sum / (double)out.size());
}

TEST(Volume, TenIsTheSoundAsMadeAndEachLevelTheSquareOfItsShare) {
    Mixer plain;
    plain.Play(Sound::AtomChime);
    std::vector<int16_t> made(2 * 8820);
    plain.Render(made.data(), 8820);
    EXPECT_EQ(Chime(SoundVolumeFactor(10)), made) << "volume 10 changes no sample";
    const double full = Rms(made);
    ASSERT_GT(full, 100.0);
    struct Case {
        int level;
        double share;
    };
    const Case cases[] = {{9, 0.81}, {7, 0.49}, {5, 0.25}, {1, 0.01}, {0, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Rms(Chime(SoundVolumeFactor(c.level))) / full, c.share, 0.01)
            << "volume " << c.level;
    EXPECT_EQ(SoundVolumeFactor(-3), 0.0f);
    EXPECT_EQ(SoundVolumeFactor(12), 1.0f);
}

}  // namespace
