#include "app/shell/GameResources.h"

namespace {

platform::DialogItemTemplate Item(const char* className, const char* text, int id, std::uint32_t style, int x, int y,
                                  int cx, int cy)
{
    return {className, text, id, style, 0, {x, y, x + cx, y + cy}};
}

platform::ResourceModule MakeGameResources()
{
    using namespace platform::styles;
    using namespace game_resources;
    platform::ResourceModule m;
    m.name = "Halberd";
    platform::DialogTemplate runUntil;
    runUntil.id = kRunUntilDialog;
    runUntil.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT;
    runUntil.caption = "Run Until...";
    runUntil.box = {0, 0, 186, 58};
    runUntil.fontName = "Microsoft Sans Serif";
    runUntil.pointSize = 8;
    const std::uint32_t label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    const std::uint32_t button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    runUntil.items = {
        Item("STATIC", "Run until the following time", -1, label, 3, 3, 86, 10),
        Item("BUTTON", "+1 Hour", kPlusOneHour, button, 20, 15, 33, 11),
        Item("BUTTON", "+10 Mins", kPlusTenMinutes, button, 54, 15, 33, 11),
        Item("BUTTON", "+1 Min", kPlusOneMinute, button, 88, 15, 33, 11),
        Item("STATIC", "-", kRunUntilTime, label, 23, 28, 93, 11),
        Item("BUTTON", "-1 Hour", kMinusOneHour, button, 20, 42, 33, 11),
        Item("BUTTON", "-10 Mins", kMinusTenMinutes, button, 54, 42, 33, 11),
        Item("BUTTON", "-1 Min", kMinusOneMinute, button, 88, 42, 33, 11),
        Item("BUTTON", "OK", 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 129, 14, 50, 14),
        Item("BUTTON", "Cancel", 2, button, 129, 34, 50, 14),
    };
    m.dialogs.emplace(runUntil.id, runUntil);
    return m;
}

} // namespace

const platform::ResourceModule& GameResources()
{
    static const platform::ResourceModule module = MakeGameResources();
    return module;
}

void RegisterGameResources() { platform::RegisterResourceModule(&GameResources()); }
