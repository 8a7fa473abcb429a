#pragma once
// A named marker that a program holds while it runs: a file of that name in
// the user's runtime folder, held by a shared lock until the process ends.
// It refuses nobody; it only tells whether another process holds it too.
#include <string>

namespace platform {

struct InstanceMarker {
    int descriptor = -1; // -1 when the marker could not be made
    bool heldByAnother = false;
};

// The name may hold letters, digits, "_" and "-" only; another name gives no marker.
InstanceMarker CreateInstanceMarker(const std::string& name);
// Whether a process holds the marker of that name now.
bool IsInstanceMarkerHeld(const std::string& name);

} // namespace platform
