#pragma once
// Sound sets of the tests' own below a temporary folder that stands for
// "Sounds/InGame", the headless back end on the manual clock, a seeded
// generator, and the log read back as what started and stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "display/media/sound/DirectSound.h"
#include "platform/Profile.h"
#include "platform/clock.h"
#include "platform/crt_random.h"
#include "platform/sound.h"
#include "platform/wave.h"
#include "support/TemporaryFolder.h"

namespace soundtest {

// One line of the log: "play" or "stop", the file below the sound folder, and
// for a start its volume and frequency.
struct Logged {
    std::string what;
    std::string file;
    int volume = 0;
    unsigned frequency = 0;
    bool operator==(const Logged&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Logged& l)
{
    return out << l.what << " " << l.file << " " << l.volume << " " << l.frequency;
}

class SoundFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kRate = 10000;

    void SetUp() override
    {
        ASSERT_FALSE(folder.path.empty());
        platform::SetSoundBackend(platform::SoundBackend::Headless);
        ASSERT_TRUE(DirectSound::GetInstance().Create());
        platform::GetApplicationProfile().SetPath(folder.path + "/profile");
        platform::SeedRand(1);
    }
    void TearDown() override { platform::SetSoundBackend(platform::SoundBackend::Headless); }

    // A sound of the length, 16-bit mono at 10000 Hz, below the sound folder.
    std::string Add(const std::string& relative, std::uint32_t milliseconds = 100)
    {
        platform::WaveData wave;
        wave.sampleRate = kRate;
        wave.samples.assign(std::size_t(kRate) * milliseconds / 1000 * 2, 0x10);
        const std::filesystem::path path = std::filesystem::path(Sounds()) / relative;
        std::filesystem::create_directories(path.parent_path());
        EXPECT_TRUE(platform::WriteWaveFile(wave, path.string()));
        return relative;
    }
    std::string Sounds() const { return folder.path + "/InGame"; }

    // What the log says since the last look, files relative to the sound folder.
    std::vector<Logged> Log()
    {
        std::vector<Logged> lines;
        const std::string prefix = Sounds() + "/";
        for (const std::string& line : platform::TakeSoundLog()) {
            std::istringstream in(line);
            Logged l;
            std::string key;
            in >> l.what >> l.file;
            if (l.what == "play")
                in >> key >> l.volume >> key >> l.frequency;
            if (l.file.rfind(prefix, 0) == 0)
                l.file = l.file.substr(prefix.size());
            lines.push_back(l);
        }
        return lines;
    }
    // The files started since the last look.
    std::vector<std::string> Started()
    {
        std::vector<std::string> files;
        for (const Logged& l : Log())
            if (l.what == "play")
                files.push_back(l.file);
        return files;
    }

    platform::ManualClock clock{1000};
    platform::ScopedClock scopedClock{clock};
    testsupport::TemporaryFolder folder{"sounds"};
};

} // namespace soundtest
