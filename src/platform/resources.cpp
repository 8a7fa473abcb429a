#include "platform/resources.h"

#include <algorithm>
#include <mutex>

namespace platform {

namespace {

std::mutex moduleMutex;
std::vector<const ResourceModule*> modules;

std::int32_t MulDiv(std::int32_t value, std::int32_t mul, std::int32_t div)
{
    std::int64_t p = static_cast<std::int64_t>(value) * mul;
    // rounded half away from zero
    return static_cast<std::int32_t>(p >= 0 ? (p + div / 2) / div : (p - div / 2) / div);
}

ResourceModule MakeFoundationResources()
{
    using namespace styles;
    ResourceModule m;
    m.name = "foundation";
    DialogTemplate working;
    working.id = 1991;
    working.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_3DLOOK | DS_CENTER | WS_VISIBLE | DS_SETFONT;
    working.caption = "Halberd";
    working.box = {0, 0, 174, 42};
    working.fontName = "Microsoft Sans Serif";
    working.pointSize = 8;
    working.items.push_back({"STATIC", "Please wait", 1569, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, {1, 3, 1 + 165, 3 + 17}});
    working.items.push_back({"STATIC", "Working...", 1570, WS_CHILD | SS_CENTER, 0, {4, 24, 4 + 165, 24 + 14}});
    m.dialogs.emplace(working.id, working);
    return m;
}

} // namespace

Size DialogBaseUnits(std::int32_t pointSize)
{
    if (pointSize <= 0)
        pointSize = 8;
    return {MulDiv(6, pointSize, 8), MulDiv(13, pointSize, 8)};
}

Rect DialogUnitsToPixels(const Rect& box, std::int32_t pointSize)
{
    Size base = DialogBaseUnits(pointSize);
    return {MulDiv(box.left, base.cx, 4), MulDiv(box.top, base.cy, 8), MulDiv(box.right, base.cx, 4),
            MulDiv(box.bottom, base.cy, 8)};
}

void RegisterResourceModule(const ResourceModule* module)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    if (std::find(modules.begin(), modules.end(), module) == modules.end())
        modules.push_back(module);
}

void UnregisterResourceModule(const ResourceModule* module)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    modules.erase(std::remove(modules.begin(), modules.end(), module), modules.end());
}

const DialogTemplate* FindDialogTemplate(std::int32_t id)
{
    {
        std::lock_guard<std::mutex> lock(moduleMutex);
        for (const ResourceModule* m : modules) {
            auto it = m->dialogs.find(id);
            if (it != m->dialogs.end())
                return &it->second;
        }
    }
    // the foundation's own module ends every chain
    const ResourceModule& own = FoundationResources();
    auto it = own.dialogs.find(id);
    return it == own.dialogs.end() ? nullptr : &it->second;
}

bool LoadResourceString(std::int32_t id, std::string& text)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    for (const ResourceModule* m : modules) {
        auto it = m->strings.find(id);
        if (it != m->strings.end()) {
            text = it->second;
            return true;
        }
    }
    return false;
}

const ResourceModule& FoundationResources()
{
    static const ResourceModule module = MakeFoundationResources();
    return module;
}

} // namespace platform
