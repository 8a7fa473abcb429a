// The start window's sounds, generated at build time below the program folder:
// five radio crackles with a few tones in them and two switch clicks, the same
// bytes every build.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wave.h"

namespace {

// A frequency of 0 gives no tone, only hiss. noise runs from 0 to 1 and is the share of hiss in
// the mix; the tone gets the rest.
struct Note {
    double frequency;
    int milliseconds;
    double noise;
};

// Renders the notes one after another. seed is carried on from note to note, so the same notes and
// seed give the same samples.
platform::WaveData Tune(const std::vector<Note>& notes, std::uint32_t seed)
{
    constexpr std::uint32_t kRate = 22050;
    platform::WaveData wave;
    wave.sampleRate = kRate;
    for (const Note& note : notes) {
        // Rounded down to whole samples: 12 ms gives 264.
        const int count = static_cast<int>(kRate * note.milliseconds / 1000);
        for (int i = 0; i < count; ++i) {
            // Fades each note in and out over 120 samples, so that it does not start or end with a
            // jump.
            const double envelope = std::min(1.0, std::min(i, count - i) / 120.0);
            seed = seed * 1103515245u + 12345u;
            // The 15 bits taken from seed map to -1 up to just below 1, so tone and hiss together
            // stay within 8000 either way.
            const double hiss = note.noise * ((seed >> 16 & 0x7FFF) / 16384.0 - 1.0);
            const double tone = note.frequency > 0 ? std::sin(2.0 * M_PI * note.frequency * i / kRate) : 0.0;
            const auto sample = static_cast<std::int16_t>(8000.0 * envelope * (tone * (1.0 - note.noise) + hiss));
            // Low byte first, the order a WAVE file uses.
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
        std::fprintf(stderr, "usage: startup-sounds <program folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Sounds" / "Startup";
    std::filesystem::create_directories(folder);
    std::vector<std::pair<std::string, platform::WaveData>> sounds;
    for (int radio = 1; radio <= 5; ++radio) {
        std::vector<Note> notes;
        // Radio 1 gets 4 bursts of 90, 115, 140 and 165 ms; the odd ones carry a tone of 790 Hz.
        for (int burst = 0; burst < 3 + radio; ++burst)
            notes.push_back({burst % 2 ? 700.0 + 90.0 * radio : 0.0, 90 + 25 * ((burst * radio) % 4), 0.6});
        sounds.emplace_back("Radio" + std::to_string(radio) + ".wav", Tune(notes, 1000u + static_cast<unsigned>(radio)));
    }
    sounds.emplace_back("Switch1.wav", Tune({{1800, 12, 0.7}, {0, 20, 0.2}}, 7));
    sounds.emplace_back("Switch2.wav", Tune({{1200, 18, 0.8}, {0, 10, 0.0}, {900, 25, 0.8}}, 9));
    for (const auto& [name, wave] : sounds)
        if (!platform::WriteWaveFile(wave, (folder / name).string())) {
            std::fprintf(stderr, "startup-sounds: cannot write %s\n", name.c_str());
            return 1;
        }
    return 0;
}
