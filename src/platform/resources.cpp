/*
 * Keeps one process-wide chain of resource modules under a mutex and answers each lookup by
 * walking it from the front, so the first module that has the id wins. Menus, tool bars and
 * dialogs come back as pointers into a module's own maps, while strings, bitmaps, cursors and
 * icons are copied out under the lock. Picture callbacks run only after that lock is released.
 * Bitmaps and cursors are drawn afresh on each load, whereas icons are cached by module, id and
 * size and named by integer handles. Dialog lookup alone falls back to a built-in module that is
 * not in the chain.
 */
#include "platform/resources.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <memory>
#include <mutex>
#include <tuple>

namespace platform {

namespace {

// Guards `modules`. It is not recursive, so code that runs while it is held must not call the
// lookup or registration functions.
std::mutex moduleMutex;
std::vector<const ResourceModule*> modules;

// The 64-bit product keeps large values from overflowing before the division. `div` must be
// positive; callers here pass 4 or 8. MulDiv(13, 10, 8) is (130 + 4) / 8 = 16, and MulDiv(-3, 6,
// 4) is (-18 - 2) / 4 = -5.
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
    // A box holds edges, not a size, so right and bottom are written as origin plus extent.
    working.items.push_back({"STATIC", "Please wait", 1569, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, {1, 3, 1 + 165, 3 + 17}});
    // Unlike the first label, this one does not carry WS_VISIBLE.
    working.items.push_back({"STATIC", "Working...", 1570, WS_CHILD | SS_CENTER, 0, {4, 24, 4 + 165, 24 + 14}});
    m.dialogs.emplace(working.id, working);
    return m;
}

} // namespace

// Scales 6 x 13 in proportion to the point size: 10 points give 60 / 8 = 7.5, rounded to 8, by 130
// / 8 = 16.25, rounded to 16.
Size DialogBaseUnits(std::int32_t pointSize)
{
    if (pointSize <= 0)
        pointSize = 8;
    return {MulDiv(6, pointSize, 8), MulDiv(13, pointSize, 8)};
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height: 174 x 42 at 8 points becomes 261 x 68 pixels. Each edge is rounded by itself, so a
// converted box can be a pixel narrower or wider than its converted width.
Rect DialogUnitsToPixels(const Rect& box, std::int32_t pointSize)
{
    Size base = DialogBaseUnits(pointSize);
    return {MulDiv(box.left, base.cx, 4), MulDiv(box.top, base.cy, 8), MulDiv(box.right, base.cx, 4),
            MulDiv(box.bottom, base.cy, 8)};
}

void RegisterResourceModule(const ResourceModule* module)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    // Registering a module again changes nothing, not even its place in the chain.
    if (std::find(modules.begin(), modules.end(), module) != modules.end())
        return;
    // a program module goes after the other program modules, before every library
    auto at = modules.end();
    if (module->kind == ResourceModuleKind::Program)
        at = std::find_if(modules.begin(), modules.end(),
                          [](const ResourceModule* m) { return m->kind == ResourceModuleKind::Library; });
    modules.insert(at, module);
}

// A module that is not in the chain is ignored. Icon handles already given out for it keep
// working, because the icon cache owns the drawn images.
void UnregisterResourceModule(const ResourceModule* module)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    modules.erase(std::remove(modules.begin(), modules.end(), module), modules.end());
}

std::vector<const ResourceModule*> ResourceModuleOrder()
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    return modules;
}

ResourceModuleFirst::ResourceModuleFirst(const ResourceModule* m) : module(m)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    before = modules;
    // Has to be read before the erase below, since the destructor uses it to decide whether the
    // module stays in the chain.
    wasRegistered = std::find(modules.begin(), modules.end(), module) != modules.end();
    modules.erase(std::remove(modules.begin(), modules.end(), module), modules.end());
    // With a null module the chain keeps its order and the guard only takes its snapshot.
    if (module)
        modules.insert(modules.begin(), module);
}

// Rebuilds the chain instead of assigning `before` back, which would revive modules unregistered
// meanwhile and lose new ones. With app, lib before and a guard on lib, the chain is lib, app; if
// extra is then registered as a library, the result is app, lib, extra.
ResourceModuleFirst::~ResourceModuleFirst()
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    auto has = [](const std::vector<const ResourceModule*>& list, const ResourceModule* m) {
        return std::find(list.begin(), list.end(), m) != list.end();
    };
    std::vector<const ResourceModule*> restored;
    for (const ResourceModule* m : before)
        if (has(modules, m))
            restored.push_back(m);
    for (const ResourceModule* m : modules)
        if (!has(before, m) && !(m == module && !wasRegistered))
            restored.push_back(m);
    modules = std::move(restored);
}

// The pointer is used after the lock is gone, so the module must stay alive and its menu map
// unchanged while the caller holds it.
const MenuTemplate* FindMenuTemplate(std::int32_t id)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    for (const ResourceModule* m : modules) {
        auto it = m->menus.find(id);
        if (it != m->menus.end())
            return &it->second;
    }
    return nullptr;
}

const ToolBarTemplate* FindToolBarTemplate(std::int32_t id)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    for (const ResourceModule* m : modules) {
        auto it = m->toolBars.find(id);
        if (it != m->toolBars.end())
            return &it->second;
    }
    return nullptr;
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
    // Reached only when no registered module has the id, so a registered module can replace a
    // built-in dialog by using its id.
    auto it = own.dialogs.find(id);
    return it == own.dialogs.end() ? nullptr : &it->second;
}

// `text` is left as it was when no module has the id.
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

namespace {

std::string UpperCase(const std::string& name)
{
    // The cast to unsigned char matters because std::toupper is undefined for negative values,
    // which bytes above 127 can be where char is signed.
    std::string upper;
    for (char c : name)
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return upper;
}

// The first module's entry that `find` gives, copied out so that it is drawn outside the lock.
template <typename Entry, typename Find>
bool FindEntry(Entry& out, Find find)
{
    std::lock_guard<std::mutex> lock(moduleMutex);
    for (const ResourceModule* m : modules)
        if (const Entry* e = find(*m)) {
            out = *e;
            return true;
        }
    return false;
}

// A resource without a draw function still succeeds and gives a black image of its size. `out` is
// replaced only after drawing returns, so a callback that throws leaves it alone.
bool DrawBitmap(const BitmapResource& resource, Image& out, BitmapInfo* info)
{
    Image picture(resource.width, resource.height);
    if (resource.draw)
        resource.draw(picture);
    out = std::move(picture);
    if (info)
        *info = {resource.width, resource.height, resource.bitsPerPixel};
    return true;
}

} // namespace

bool LoadBitmapResource(std::int32_t id, Image& out, BitmapInfo* info)
{
    BitmapResource resource;
    if (!FindEntry(resource, [id](const ResourceModule& m) {
            auto it = m.bitmaps.find(id);
            return it == m.bitmaps.end() ? nullptr : &it->second;
        }))
        return false;
    return DrawBitmap(resource, out, info);
}

bool LoadBitmapResource(const std::string& name, Image& out, BitmapInfo* info)
{
    // The map's keys keep their own spelling, so a direct find would miss other letter cases;
    // every name is folded and compared instead. If two keys differ only in case, the first in map
    // order wins.
    std::string key = UpperCase(name);
    BitmapResource resource;
    if (!FindEntry(resource, [&key](const ResourceModule& m) -> const BitmapResource* {
            for (const auto& [n, r] : m.namedBitmaps)
                if (UpperCase(n) == key)
                    return &r;
            return nullptr;
        }))
        return false;
    return DrawBitmap(resource, out, info);
}

bool LoadCursorResource(std::int32_t id, LoadedCursor& out)
{
    CursorResource resource;
    if (!FindEntry(resource, [id](const ResourceModule& m) {
            auto it = m.cursors.find(id);
            return it == m.cursors.end() ? nullptr : &it->second;
        }))
        return false;
    LoadedCursor cursor;
    cursor.hotSpot = resource.hotSpot;
    cursor.picture = Image(kCursorSize, kCursorSize);
    cursor.mask = Image(kCursorSize, kCursorSize);
    if (resource.draw)
        resource.draw(cursor.picture, cursor.mask);
    out = std::move(cursor);
    return true;
}

namespace {

// Has a mutex of its own, which is never held together with `moduleMutex`, so the two cannot
// deadlock.
struct IconCache {
    std::mutex mutex;
    std::map<std::tuple<const ResourceModule*, std::int32_t, std::int32_t>, IconHandle> handles;
    std::deque<LoadedIcon> icons; // handle n is icons[n - 1]; never moved once made
};

IconCache& Icons()
{
    // Allocated once and never deleted, so icons remain usable while other static objects are
    // being destroyed.
    static IconCache* cache = new IconCache;
    return *cache;
}

} // namespace

IconHandle LoadIcon(std::int32_t id, std::int32_t size)
{
    if (size <= 0 || size > 256)
        return 0;
    const ResourceModule* owner = nullptr;
    IconResource resource;
    {
        std::lock_guard<std::mutex> lock(moduleMutex);
        for (const ResourceModule* m : modules)
            if (auto it = m->icons.find(id); it != m->icons.end()) {
                owner = m;
                resource = it->second;
                break;
            }
    }
    if (!owner)
        return 0;
    IconCache& cache = Icons();
    const auto key = std::make_tuple(owner, id, size);
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (auto it = cache.handles.find(key); it != cache.handles.end())
            return it->second;
    }
    // Drawn with no lock held, so two threads may both draw the same icon.
    LoadedIcon icon{Image(size, size), Image(size, size)};
    if (resource.draw)
        resource.draw(icon.picture, icon.mask);
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Another thread may have stored this icon during the drawing; its handle is then returned and
    // this copy dropped, so a key never gets two handles.
    if (auto it = cache.handles.find(key); it != cache.handles.end())
        return it->second;
    cache.icons.push_back(std::move(icon));
    // Taken after the push, so the first icon gets 1 and 0 stays free to mean none.
    const IconHandle handle = static_cast<IconHandle>(cache.icons.size());
    cache.handles.emplace(key, handle);
    return handle;
}

const LoadedIcon* GetIconPicture(IconHandle icon)
{
    IconCache& cache = Icons();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (icon <= 0 || static_cast<std::size_t>(icon) > cache.icons.size())
        return nullptr;
    // Adding to the end of a deque does not move its elements, so this pointer stays good after
    // later loads.
    return &cache.icons[static_cast<std::size_t>(icon - 1)];
}

const ResourceModule& FoundationResources()
{
    static const ResourceModule module = MakeFoundationResources();
    return module;
}

DialogItemTemplate DialogItem(const char* className, const std::string& text, std::int32_t id, std::uint32_t style,
                              Rect box)
{
    DialogItemTemplate item;
    item.className = className;
    item.text = text;
    item.id = id;
    item.style = styles::WS_CHILD | styles::WS_VISIBLE | style;
    item.box = box;
    return item;
}

// The style leaves out WS_VISIBLE, which the working window's template has.
DialogTemplate ModalDialogTemplate(std::int32_t id, const std::string& caption, Rect box)
{
    DialogTemplate t;
    t.id = id;
    t.style = styles::WS_POPUP | styles::WS_CAPTION | styles::WS_SYSMENU | styles::DS_MODALFRAME | styles::DS_SETFONT |
              styles::DS_CENTER;
    t.caption = caption;
    t.box = box;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    return t;
}

} // namespace platform
