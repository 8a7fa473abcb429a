/*
 * Plays sound files by relative path, keeping one Win32DirectXSound per name in the animation's
 * map. The first Play finds and loads the file; later ones reuse the buffer or the remembered
 * failure.
 */
#include "display/sound/Win32DirectXSound.h"

#include <optional>

#include "platform/system.h"

bool Win32DirectXSound::Play(int32_t volume)
{
    if (!m_tried) {
        m_tried = true;
        // Only a relative path below the program folder.
        const bool relative = !m_file.empty() && !platform::IsPathSeparator(m_file.front()) &&
                              m_file.find(':') == std::string::npos;
        const std::optional<std::string> path =
            relative ? platform::FindCaseInsensitive(platform::ProgramFolder(), m_file) : std::nullopt;
        m_loaded = path && m_buffer.Load(*path);
    }
    if (!m_loaded)
        return false;
    m_buffer.SetVolume(volume);
    // Each file has a single buffer, so a repeated request interrupts the sound instead of
    // overlapping it.
    m_buffer.Stop();
    return m_buffer.Play();
}

void Win32DirectXAnimation::PlayWave(const std::string& file)
{
    std::unique_ptr<Win32DirectXSound>& sound = m_sounds[file];
    if (!sound) {
        sound = std::make_unique<Win32DirectXSound>();
        sound->SetFileName(file);
    }
    sound->Play(GetVolume());
}

int32_t Win32DirectXAnimation::GetVolume()
{
    const int32_t notch = GetVolumeLevel();
    // Notch 3 gives -(5 - 3) * 600 = -1200, 12 dB below full.
    if (notch <= 0)
        return -10000;
    // Each notch below the top takes 6 dB off.
    return notch >= 5 ? 0 : -(5 - notch) * 600;
}

void InstallDirectXAnimationFactory() { FPAnimation::SetInstance(std::make_unique<Win32DirectXAnimation>()); }
