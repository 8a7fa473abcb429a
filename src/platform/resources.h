#pragma once
// Resources as C++ tables: dialog templates, string tables, bitmaps and cursors,
// found by id in a chain of modules (the program first, then the libraries it
// loaded). Pictures are drawn by code when they are asked for.
#include "platform/geom.h"
#include "platform/image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// Style bits of dialog templates and their controls.
namespace styles {
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_CHILD = 0x40000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_DISABLED = 0x08000000u;
constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
constexpr std::uint32_t WS_BORDER = 0x00800000u;
constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
constexpr std::uint32_t WS_THICKFRAME = 0x00040000u;
constexpr std::uint32_t WS_TABSTOP = 0x00010000u;
constexpr std::uint32_t WS_GROUP = 0x00020000u;
constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000u; // on a top-level window: the same bit as WS_GROUP
constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000u; // on a top-level window: the same bit as WS_TABSTOP
constexpr std::uint32_t WS_VSCROLL = 0x00200000u;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080u;
constexpr std::uint32_t DS_3DLOOK = 0x0004u;
constexpr std::uint32_t DS_SETFONT = 0x0040u;
constexpr std::uint32_t DS_MODALFRAME = 0x0080u;
constexpr std::uint32_t DS_CENTER = 0x0800u;
constexpr std::uint32_t SS_LEFT = 0x0000u;
constexpr std::uint32_t SS_CENTER = 0x0001u;
constexpr std::uint32_t SS_RIGHT = 0x0002u;
constexpr std::uint32_t SS_ICON = 0x0003u;
constexpr std::uint32_t SS_BITMAP = 0x000Eu;
constexpr std::uint32_t SS_TYPEMASK = 0x001Fu;
constexpr std::uint32_t SS_NOPREFIX = 0x0080u;
constexpr std::uint32_t SS_SUNKEN = 0x1000u;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0000u;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001u;
constexpr std::uint32_t BS_CHECKBOX = 0x0002u;
constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003u;
constexpr std::uint32_t BS_RADIOBUTTON = 0x0004u;
constexpr std::uint32_t BS_OWNERDRAW = 0x000Bu;
constexpr std::uint32_t BS_GROUPBOX = 0x0007u;
constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x0009u;
constexpr std::uint32_t BS_TYPEMASK = 0x000Fu;
// An edit field over the list, whose text need not be one of the rows.
constexpr std::uint32_t CBS_DROPDOWN = 0x0002u;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003u;
constexpr std::uint32_t CBS_OWNERDRAWFIXED = 0x0010u;
constexpr std::uint32_t CBS_OWNERDRAWVARIABLE = 0x0020u;
constexpr std::uint32_t CBS_HASSTRINGS = 0x0200u;
constexpr std::uint32_t LVS_REPORT = 0x0001u;
constexpr std::uint32_t LVS_SINGLESEL = 0x0004u;
constexpr std::uint32_t LVS_SHOWSELALWAYS = 0x0008u;
constexpr std::uint32_t SBS_VERT = 0x0001u;
constexpr std::uint32_t ES_MULTILINE = 0x0004u;
constexpr std::uint32_t ES_RIGHT = 0x0002u;
constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040u;
constexpr std::uint32_t ES_READONLY = 0x0800u;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080u;
constexpr std::uint32_t ES_WANTRETURN = 0x1000u;
// Typed characters other than digits are refused with the beep.
constexpr std::uint32_t ES_NUMBER = 0x2000u;
constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x00000001u;
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008u;
// Takes files dropped from the desktop (msg::DropFiles).
constexpr std::uint32_t WS_EX_ACCEPTFILES = 0x00000010u;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200u;
// A top-level window that a click does not give the focus.
constexpr std::uint32_t WS_EX_NOACTIVATE = 0x08000000u;
} // namespace styles

struct DialogItemTemplate {
    std::string className; // "STATIC", "BUTTON", "EDIT", "LISTBOX", "COMBOBOX", ... or a class name
    std::string text;      // Windows-1252
    std::int32_t id = -1;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect box; // dialog units: left, top, right, bottom
};

struct DialogTemplate {
    std::int32_t id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string caption;
    Rect box; // dialog units
    std::string fontName;
    std::int32_t pointSize = 8;
    std::vector<DialogItemTemplate> items;
    // The lists of combo boxes, in order, by control id.
    std::map<std::int32_t, std::vector<std::string>> listStrings;
};

// Dialog units to pixels with fixed base units (6 x 13 pixels for 8 points), so
// layouts do not depend on the fonts installed.
// A template's item: a visible child with the given style added.
DialogItemTemplate DialogItem(const char* className, const std::string& text, std::int32_t id, std::uint32_t style,
                              Rect box);
// A modal-framed, centred dialog's template in the editors' dialog font, without items.
DialogTemplate ModalDialogTemplate(std::int32_t id, const std::string& caption, Rect box);

Size DialogBaseUnits(std::int32_t pointSize);
Rect DialogUnitsToPixels(const Rect& box, std::int32_t pointSize);

// A bitmap resource: its size and stored depth, and the code that draws it into
// an image of that size (black at first).
struct BitmapResource {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 24;
    std::function<void(Image&)> draw;
};

// A cursor resource: the hot spot and the code that draws its 32 x 32 picture
// and mask.
struct CursorResource {
    Point hotSpot;
    // Draws the picture and the mask, both 32 x 32 and black at first.
    std::function<void(Image& picture, Image& mask)> draw;
};

// An icon resource: the code that draws its picture and mask at a size (32 x 32
// for the big icon, 16 x 16 for the small one), both black at first; the mask is
// white where the screen shows through.
struct IconResource {
    std::function<void(Image& picture, Image& mask)> draw;
};

// A menu from a resource: its top items, each a command or a pop-up of items.
// A text's "&" marks the mnemonic, and after a tab comes the shortcut shown on
// the right; an item with an empty text is a separator.
struct MenuItemTemplate {
    std::string text;
    std::int32_t id = 0;
    std::vector<MenuItemTemplate> items; // a pop-up's items; empty for a command
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
};

// A tool bar from a resource: its buttons' size and their commands in order
// (0 for a separator), and the code that draws a command's picture.
struct ToolBarTemplate {
    std::int32_t buttonWidth = 16;
    std::int32_t buttonHeight = 15;
    std::vector<std::int32_t> commands;
    std::function<void(std::int32_t command, Image& picture)> draw;
};

enum class ResourceModuleKind {
    Program, // searched first, whatever the order of registration
    Library, // an extension library, after every program module
};

struct ResourceModule {
    std::string name;
    ResourceModuleKind kind = ResourceModuleKind::Program;
    std::map<std::int32_t, DialogTemplate> dialogs;
    std::map<std::int32_t, std::string> strings;
    std::map<std::int32_t, BitmapResource> bitmaps;
    // Named bitmaps; names are matched without regard to ASCII letter case.
    std::map<std::string, BitmapResource> namedBitmaps;
    std::map<std::int32_t, CursorResource> cursors;
    std::map<std::int32_t, IconResource> icons;
    std::map<std::int32_t, MenuTemplate> menus;
    std::map<std::int32_t, ToolBarTemplate> toolBars;
};

// Adds a module to the search chain: program modules in their order of
// registration, then library modules in theirs. A library registers when it is
// loaded, before the program's main, yet the program's resources win.
// The module must outlive its registration.
void RegisterResourceModule(const ResourceModule* module);
void UnregisterResourceModule(const ResourceModule* module);

// The chain as it is searched, first module first (without the foundation's
// own module, which ends every chain).
std::vector<const ResourceModule*> ResourceModuleOrder();

// Puts a module at the head of the chain for the guard's life, as a library
// that runs its own dialogs inside another program needs; a module that was not
// registered is registered for that time. The order before comes back when the
// guard ends (modules registered or unregistered meanwhile stay so).
class ResourceModuleFirst {
public:
    explicit ResourceModuleFirst(const ResourceModule* module);
    ~ResourceModuleFirst();
    ResourceModuleFirst(const ResourceModuleFirst&) = delete;
    ResourceModuleFirst& operator=(const ResourceModuleFirst&) = delete;

private:
    const ResourceModule* module;
    std::vector<const ResourceModule*> before;
    bool wasRegistered = false;
};

// Draws the first bitmap of that id or name in the chain into `out` (an image of
// its size) and fills `info` when given; false, leaving both, when none has it.
bool LoadBitmapResource(std::int32_t id, Image& out, BitmapInfo* info = nullptr);
bool LoadBitmapResource(const std::string& name, Image& out, BitmapInfo* info = nullptr);

constexpr std::int32_t kCursorSize = 32;
struct LoadedCursor {
    Point hotSpot;
    Image picture;
    Image mask; // white where the screen shows through
};
// The first cursor of that id in the chain; false when none has it.
bool LoadCursorResource(std::int32_t id, LoadedCursor& out);

struct LoadedIcon {
    Image picture;
    Image mask; // white where the screen shows through
};
// An icon as windows hold it (0: none): the first module in the chain with the
// id draws it at that size once; the same module, id and size give the same handle.
using IconHandle = std::intptr_t;
IconHandle LoadIcon(std::int32_t id, std::int32_t size);
// The picture of a loaded icon; null for 0 and unknown handles.
const LoadedIcon* GetIconPicture(IconHandle icon);

const DialogTemplate* FindDialogTemplate(std::int32_t id);
// The first menu of that id in the chain, or null.
const MenuTemplate* FindMenuTemplate(std::int32_t id);
// The first tool bar of that id in the chain, or null.
const ToolBarTemplate* FindToolBarTemplate(std::int32_t id);
// The string of that id, or false.
bool LoadResourceString(std::int32_t id, std::string& text);

// The templates that the foundation's own windows use (the working window, 1991).
const ResourceModule& FoundationResources();

} // namespace platform
