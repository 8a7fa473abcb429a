#pragma once
// The frames of the scenario's and the game's map views.
#include <cstdint>
#include <string>

#include "display/map/Win32MapViewFrame.h"

// The frame of a scenario's map view; its title is the current scenario
// document's.
class Win32ScenarioViewFrame : public Win32MapViewFrame {
public:
    void GetTitle(std::string& title) override;
};

// The frame of a game's map view: a child without caption or border.
class Win32GameViewFrame : public Win32ScenarioViewFrame {
public:
    Win32ScenarioView* CreateView() override;
    bool PreCreateWindow(std::uint32_t& style, std::uint32_t& exStyle) override;
};
