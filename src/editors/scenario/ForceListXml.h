#pragma once
// A force list: one unit of a scenario, with or without its subordinates, as
// an XML file that another scenario can take the units from.
#include <memory>
#include <string>

#include "platform/xml.h"

class ScenRealForce;
namespace platform {
class Window;
}

// The force list file dialog, for saving or for opening, in "Force Lists"
// below the program folder; true with the full path on OK.
bool ChooseForceListFile(bool save, std::string& path);

// The force list of the unit built in memory and indented one element a line.
std::unique_ptr<platform::XmlDocument> BuildForceList(const ScenRealForce& unit, bool withSubordinates);
// Tabs before the node for its depth, its children indented one deeper, and
// line feeds after its opening tag (when it has element children) and after it.
void IndentForceListNode(platform::XmlNode node, int depth);
// The file's bytes: the document as UTF-8, which a file without an encoding declaration means.
std::string ForceListFileText(const platform::XmlDocument& document);

// Asks for a file and writes the unit's force list to it whole or not at all;
// a failure shows a box naming the file, and any file there stays as it was.
void ExportForceList(platform::Window* owner, const ScenRealForce& unit, bool withSubordinates);
