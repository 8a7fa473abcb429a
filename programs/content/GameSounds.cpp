// The game's interface sounds, generated at build time below the program
// folder: short tones, the same bytes every build.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wave.h"

namespace {

struct Note {
    double frequency;
    int milliseconds;
};

platform::WaveData Tune(const std::vector<Note>& notes, double noise)
{
    constexpr std::uint32_t kRate = 22050;
    platform::WaveData wave;
    wave.sampleRate = kRate;
    std::uint32_t seed = 12345;
    for (const Note& note : notes) {
        const int count = static_cast<int>(kRate * note.milliseconds / 1000);
        for (int i = 0; i < count; ++i) {
            const double envelope = std::min(1.0, std::min(i, count - i) / 150.0);
            seed = seed * 1103515245u + 12345u;
            const double hiss = noise * ((seed >> 16 & 0x7FFF) / 16384.0 - 1.0);
            const double value =
                note.frequency > 0 ? std::sin(2.0 * M_PI * note.frequency * i / kRate) * (1.0 - noise) + hiss : hiss;
            const auto sample = static_cast<std::int16_t>(9000.0 * envelope * value);
            wave.samples.push_back(static_cast<std::uint8_t>(sample & 0xFF));
            wave.samples.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
        }
    }
    return wave;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: game-sounds <program folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Sounds" / "UI";
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        platform::WaveData wave;
    } sounds[] = {
        {"Message.wav", Tune({{660, 90}, {880, 120}}, 0.0)},
        {"StrikeRp.wav", Tune({{440, 80}, {0, 40}, {440, 80}, {0, 40}, {330, 160}}, 0.1)},
        {"ChatMsg.wav", Tune({{988, 60}, {1319, 90}}, 0.0)},
        {"Stamp.wav", Tune({{90, 40}, {0, 180}}, 0.85)},
    };
    for (const auto& sound : sounds)
        if (!platform::WriteWaveFile(sound.wave, (folder / sound.name).string())) {
            std::fprintf(stderr, "game-sounds: cannot write %s\n", sound.name);
            return 1;
        }
    return 0;
}
