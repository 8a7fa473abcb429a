#pragma once
// The program's own version: the about box and the command line's usage show it.
namespace GameVersion {
constexpr int kMajor = 0;
constexpr int kMinor = 1;
constexpr int kPatch = 0;
constexpr const char* kText = "0.1.0";
} // namespace GameVersion
