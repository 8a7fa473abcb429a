/*
 * Passes dropped files to a window through a table of drops keyed by handle. PostDroppedFiles
 * stores the files and posts the handle; the entry then stays until DragFinish erases it. One
 * mutex guards the table and the handle counter, and the queries return copies, which stay valid
 * after DragFinish.
 */
#include "platform/drop_files.h"

#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/resources.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct Drop {
    std::vector<std::string> files;
    Point point;
};

std::mutex g_dropMutex;
std::map<DropHandle, Drop> g_drops;
// Raised before use, so the first handle is 1.
DropHandle g_lastDrop = 0;

} // namespace

void DragAcceptFiles(Window& window, bool accept)
{
    const std::uint32_t ex = window.ExStyle();
    window.SetExStyle(accept ? ex | styles::WS_EX_ACCEPTFILES : ex & ~styles::WS_EX_ACCEPTFILES);
}

std::vector<std::string> DragQueryFiles(DropHandle drop)
{
    std::lock_guard<std::mutex> lock(g_dropMutex);
    auto it = g_drops.find(drop);
    return it != g_drops.end() ? it->second.files : std::vector<std::string>{};
}

Point DragQueryPoint(DropHandle drop)
{
    std::lock_guard<std::mutex> lock(g_dropMutex);
    auto it = g_drops.find(drop);
    return it != g_drops.end() ? it->second.point : Point{};
}

void DragFinish(DropHandle drop)
{
    std::lock_guard<std::mutex> lock(g_dropMutex);
    g_drops.erase(drop);
}

Window* DropTargetOf(Window* window)
{
    for (; window; window = window->Parent())
        if (window->ExStyle() & styles::WS_EX_ACCEPTFILES)
            return window;
    return nullptr;
}

bool PostDroppedFiles(Window* window, std::vector<std::string> files, Point screen)
{
    Window* target = DropTargetOf(window);
    if (!target || files.empty())
        return false;
    // The drop is stored before the message goes out, so the receiver finds it, and the lock ends
    // before PostMessage.
    DropHandle drop;
    {
        std::lock_guard<std::mutex> lock(g_dropMutex);
        drop = ++g_lastDrop;
        g_drops[drop] = Drop{std::move(files), screen};
    }
    if (PostMessage(target->Handle(), msg::DropFiles, drop, 0))
        return true;
    // No window will receive this handle, so the entry is erased here.
    DragFinish(drop);
    return false;
}

bool PostDroppedFiles(std::vector<std::string> files, Point screen)
{
    return PostDroppedFiles(WindowFromPoint(screen), std::move(files), screen);
}

} // namespace platform
