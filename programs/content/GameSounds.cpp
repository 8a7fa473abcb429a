// The game's sounds, generated at build time below the program folder, the
// same bytes every build: the interface's short tones in "Sounds/UI", and the
// battle's shots, bursts and blasts in one folder per sound class below
// "Sounds/InGame", with a light, a medium and a heavy form of each, in 8 and
// 16 bits, mono and stereo, at 22050 and 44100 Hz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/wave.h"

namespace {

// One tone of a tune. A frequency of 0 is a rest: it keeps its length but carries only the tune's
// hiss, so it is silent when the noise is 0.
struct Note {
    double frequency;
    int milliseconds;
};

// Plays the notes one after another into a single wave. `noise`, 0 to 1, is the share of hiss
// mixed into the tones. Only the rate is set here, so WaveData's defaults have to describe one
// channel of 16 bits, which is what the loop writes.
platform::WaveData Tune(const std::vector<Note>& notes, double noise)
{
    constexpr std::uint32_t kRate = 22050;
    platform::WaveData wave;
    wave.sampleRate = kRate;
    std::uint32_t seed = 12345;
    for (const Note& note : notes) {
        // Samples in this note, rounded down: 90 ms gives 22050 * 90 / 1000 = 1984.
        const int count = static_cast<int>(kRate * note.milliseconds / 1000);
        for (int i = 0; i < count; ++i) {
            // A ramp of 150 samples, about 7 ms, at either end of the note. Each note starts its
            // sine at phase 0 again, and without the ramps the joins would click.
            const double envelope = std::min(1.0, std::min(i, count - i) / 150.0);
            // A fixed generator instead of the library's random numbers keeps the bytes equal in
            // every build. The unsigned product wraps by definition, and the seed runs on from
            // note to note.
            seed = seed * 1103515245u + 12345u;
            // Fifteen bits of the seed, 0 to 32767, become -1 to just under 1.
            const double hiss = noise * ((seed >> 16 & 0x7FFF) / 16384.0 - 1.0);
            // The tone gives up the share that the hiss takes, so the sum stays within -1 to 1 and
            // the peak of 9000 fits 16 bits.
            const double value =
                note.frequency > 0 ? std::sin(2.0 * M_PI * note.frequency * i / kRate) * (1.0 - noise) + hiss : hiss;
            const auto sample = static_cast<std::int16_t>(9000.0 * envelope * value);
            // Low byte first, as 16-bit wave samples are stored.
            wave.samples.push_back(static_cast<std::uint8_t>(sample & 0xFF));
            wave.samples.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
        }
    }
    return wave;
}

// A shot, burst or blast: a crack of noise that decays, darker for heavier
// weapons, over a low thump, with the fire repeated for automatic weapons.
struct Blast {
    int milliseconds;
    double decayMs;       // the noise's time to fall to a third
    double darkness;      // 0 bright to 0.98 dull: a one-pole low-pass
    double thumpHz;       // 0: none
    // The thump's weight in the mix, 0 to 1; the crack and roar get the rest.
    double thumpShare;
    int repeats;          // rounds in a burst
    double roar;          // a long rumble under the crack (flame, rockets), 0 to 1
};

// The layout of one file. Synthesize keeps filter state for two channels, so `channels` may not
// exceed 2, and it writes 8-bit samples for any `bits` other than 16.
struct Format {
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
};

// Adds up crack, roar and thump frame by frame and writes one sample per channel. The result
// depends on the arguments alone, so the same seed gives the same bytes.
platform::WaveData Synthesize(const Blast& blast, const Format& format, std::uint32_t seed)
{
    platform::WaveData wave;
    wave.channels = format.channels;
    wave.sampleRate = format.rate;
    wave.bitsPerSample = format.bits;
    const int count = static_cast<int>(format.rate * blast.milliseconds / 1000);
    // Frames per round. This must not come to 0, since it is a divisor below; the shortest burst
    // here, 280 ms at 22050 Hz in 3 rounds, has 6174 / 3 = 2058.
    const int roundLength = count / std::max(1, blast.repeats);
    double filtered[2] = {0.0, 0.0};
    for (int i = 0; i < count; ++i) {
        const int inRound = blast.repeats > 1 ? i % roundLength : i;
        // Two clocks in milliseconds: `t` starts again with each round and shapes the crack, while
        // `whole` runs through the entire sound for the thump and the roar.
        const double t = 1000.0 * inRound / format.rate;
        const double whole = 1000.0 * i / format.rate;
        // The crack rises over 2 ms rather than jumping to full strength.
        const double attack = std::min(1.0, t / 2.0);
        const double crack = attack * std::exp(-t / blast.decayMs);
        // The last 10 ms fade out, so that a sound still decaying at its end does not stop with a
        // click.
        const double release = std::min(1.0, double(count - i) / (format.rate / 100.0));
        const double thump = blast.thumpHz > 0 ? std::sin(2.0 * M_PI * blast.thumpHz * whole / 1000.0) *
                                                     std::exp(-whole / (blast.decayMs * 2.0))
                                               : 0.0;
        for (std::uint16_t c = 0; c < format.channels; ++c) {
            // The generator advances for every channel, so the two sides of a stereo file get
            // different noise.
            seed = seed * 1103515245u + 12345u;
            const double noise = (seed >> 16 & 0x7FFF) / 16384.0 - 1.0;
            // The low-pass keeps its own state per channel. It also shrinks the noise by the
            // square root of (1 - d) / (1 + d), which the next step divides out: for d = 0.82 that
            // is about 0.31. Darkness must stay below 1, or that divisor becomes 0.
            filtered[c] = filtered[c] * blast.darkness + noise * (1.0 - blast.darkness);
            // Darker noise is quieter: bring it back up.
            const double body = filtered[c] / std::sqrt((1.0 - blast.darkness) / (1.0 + blast.darkness));
            // The roar swells over the first 30 ms, then falls in a straight line to nothing at
            // the end.
            const double roar = blast.roar * std::min(1.0, whole / 30.0) * (1.0 - whole / blast.milliseconds);
            const double value = release * ((crack + roar * 0.5) * body * (1.0 - blast.thumpShare) +
                                            thump * blast.thumpShare);
            // Bringing dark noise back up can push single peaks past full scale, so the value is
            // clamped before it becomes an integer, where it would otherwise wrap round.
            const double clipped = std::clamp(value * 0.6, -1.0, 1.0);
            if (format.bits == 16) {
                const auto sample = static_cast<std::int16_t>(clipped * 30000.0);
                wave.samples.push_back(static_cast<std::uint8_t>(sample & 0xFF));
                wave.samples.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
            } else {
                // 8-bit wave samples are unsigned with silence at 128, so these run from 8 to 248.
                wave.samples.push_back(static_cast<std::uint8_t>(128 + std::lround(clipped * 120.0)));
            }
        }
    }
    return wave;
}

// The light form of each class; medium and heavy ones are longer and darker.
struct SoundClass {
    const char* folder;
    const char* name;
    Blast light;
};

// The order matters: WriteBattleSounds hands out formats and seeds as it walks the table, so an
// entry put in the middle changes the bytes of every sound after it.
const SoundClass kClasses[] = {
    {"Weapons/SmlArms", "Rifle", {260, 18, 0.30, 0, 0.0, 3, 0.0}},
    {"Weapons/RPG", "Rocket", {420, 60, 0.55, 70, 0.3, 1, 0.4}},
    {"Weapons/AntiTank", "Gun", {380, 45, 0.50, 90, 0.35, 1, 0.0}},
    {"Weapons/Mortar", "Mortar", {520, 70, 0.70, 60, 0.4, 1, 0.0}},
    {"Weapons/SmlCan", "Cannon", {360, 40, 0.55, 80, 0.3, 2, 0.0}},
    {"Weapons/MedCan", "Cannon", {560, 80, 0.72, 55, 0.4, 1, 0.0}},
    {"Weapons/LrgCan", "Cannon", {760, 120, 0.82, 40, 0.45, 1, 0.0}},
    {"Weapons/Rocket", "Salvo", {900, 90, 0.65, 50, 0.3, 4, 0.6}},
    {"Weapons/Flame", "Flame", {800, 400, 0.80, 0, 0.0, 1, 1.0}},
    {"Events/Bridge", "Blast", {1400, 300, 0.88, 35, 0.5, 1, 0.3}},
    {"Events/Strike", "Bomb", {1200, 220, 0.85, 38, 0.5, 2, 0.2}},
};

// Each combination of channels, rate and bits appears once. Successive files take successive
// entries.
const Format kFormats[] = {
    {1, 22050, 16}, {2, 44100, 16}, {1, 44100, 8}, {2, 22050, 8},
    {2, 22050, 16}, {1, 44100, 16}, {1, 22050, 8}, {2, 44100, 8},
};

// Writes two variants of each size of each class, and stops at the first file that fails, leaving
// the earlier ones in place.
bool WriteBattleSounds(const std::filesystem::path& inGame)
{
    static const char* const kSizes[3] = {"Light", "Medium", "Heavy"};
    std::size_t made = 0;
    std::uint32_t seed = 777;
    for (const SoundClass& soundClass : kClasses)
        for (int size = 0; size < 3; ++size) {
            const std::filesystem::path folder = inGame / soundClass.folder / kSizes[size];
            std::filesystem::create_directories(folder);
            for (int variant = 1; variant <= 2; ++variant) {
                Blast blast = soundClass.light;
                // Medium is 5/4 and heavy 6/4 of the light length, plus 20 or 40 ms by variant:
                // the rifle's 260 ms becomes 280 and 300 when light, 410 and 430 when heavy.
                blast.milliseconds = blast.milliseconds * (4 + size) / 4 + variant * 20;
                blast.decayMs *= 1.0 + 0.35 * size;
                // The cap is needed: the bridge blast's 0.88 + 0.12 would reach 1.0 when heavy,
                // and Synthesize would divide by zero.
                blast.darkness = std::min(0.95, blast.darkness + 0.06 * size);
                blast.thumpHz *= 1.0 - 0.15 * size;
                // `made` counts across all classes, so the formats rotate through the whole set
                // and not within one folder. The seed likewise differs for each file.
                const Format& format = kFormats[made++ % std::size(kFormats)];
                const std::string name = std::string(soundClass.name) + std::to_string(variant) + ".wav";
                if (!platform::WriteWaveFile(Synthesize(blast, format, seed++), (folder / name).string())) {
                    std::fprintf(stderr, "game-sounds: cannot write %s\n", (folder / name).string().c_str());
                    return false;
                }
            }
        }
    return true;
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
    // The tunes are all made while this table is initialised, before the first file is written.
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
    // The battle sounds follow only when every interface sound was written. The exit code is 1 for
    // a failed write and 2 for wrong arguments.
    return WriteBattleSounds(std::filesystem::path(argv[1]) / "Sounds" / "InGame") ? 0 : 1;
}
