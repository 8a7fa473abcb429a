#pragma once
// A force list file read into a side: its units become new units under the
// side's top unit, nested as in the file, with their establishment, holdings,
// levels and commanders as the file gives them.
#include <string>

#include "platform/xml.h"

class CPodDatabase;
class ScenRealForce;
class ScenSide;
namespace platform {
class Window;
}

// Asks for a file, reads it into the side and says how it went; true when units were added.
bool ImportForceList(platform::Window* owner, ScenSide& side, CPodDatabase& estabDatabase);
// The same for a chosen file. A file that does not parse, names another side,
// holds no unit, or nests or holds more units than a scenario may is refused
// before anything changes.
bool ImportForceListFile(const std::string& path, ScenSide& side, CPodDatabase& estabDatabase);

// The new unit for the element under the parent, and its subordinates in document order.
ScenRealForce* ReadForceListUnit(const platform::XmlNode& element, ScenRealForce& parent, ScenSide& side,
                                 CPodDatabase& estabDatabase);

// The value readers, each of the first node the path selects from the element.
std::string ReadForceListText(const platform::XmlNode& element, const char* xpath);
// Optional spaces, an optional "-", digits, optional spaces; anything else, or no node, is 0.
int32_t ReadForceListInteger(const platform::XmlNode& element, const char* xpath);
// The integer over 100 in fixed point; one the fixed point cannot hold is a bad value, 0.
class CPodFloat;
CPodFloat ReadForceListPercent(const platform::XmlNode& element, const char* xpath);
// True only for the text "True".
bool ReadForceListBool(const platform::XmlNode& element, const char* xpath);
