#pragma once
// The start-up options: the screen resolution the game runs at, from the
// command line or chosen by the player, kept in the profile's "Video" section.
#include <cstdint>

class GameStartupOptionsDialog {
public:
    static constexpr int kMatchCurrent = 1167;

    GameStartupOptionsDialog() = default;
    // OK or cancel; a resolution from the command line is taken without
    // asking. OK stores the choice as "ScreenWidth" and "ScreenHeight".
    bool DoModal();
    int32_t GetChosenWidth() const { return m_width; }
    int32_t GetChosenHeight() const { return m_height; }

private:
    int32_t m_width = -1;
    int32_t m_height = -1;
};
