// The saved window layouts from untrusted bytes: what loads (all of it, or the
// records before a damaged one) saves and loads again to the same bytes, and
// each layout can be applied to a window with two children.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ksui/frame/KSSavedWindowParams.h"
#include "platform/debug_output.h"
#include "platform/desktop.h"
#include "platform/window.h"

namespace {

std::vector<std::uint8_t> Saved(const KSSavedWindowParamSet& set)
{
    std::vector<std::uint8_t> out;
    std::FILE* f = std::tmpfile();
    if (!f)
        return out;
    if (!set.Save(f))
        __builtin_trap();
    out.resize(static_cast<std::size_t>(std::ftell(f)));
    std::rewind(f);
    if (std::fread(out.data(), 1, out.size(), f) != out.size())
        __builtin_trap();
    std::fclose(f);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (platform::SetDebugSink([](const std::string&) {}), true);
    (void)quiet;
    std::FILE* f = std::tmpfile();
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::rewind(f);
    KSSavedWindowParamSet set;
    set.Load(f);
    std::fclose(f);

    std::vector<std::uint8_t> bytes = Saved(set);
    std::FILE* again = std::tmpfile();
    if (!again)
        return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), again);
    std::rewind(again);
    KSSavedWindowParamSet reloaded;
    if (!reloaded.Load(again) || Saved(reloaded) != bytes)
        __builtin_trap();
    std::fclose(again);

    platform::Window window("Layout"), first("Static"), second("Static");
    namespace st = platform::styles;
    platform::CreateWindowEx(window, 0, "", st::WS_POPUP, {0, 0, 200, 100}, nullptr, 0);
    platform::CreateWindowEx(second, 0, "", st::WS_CHILD, {0, 0, 10, 10}, &window, 2);
    platform::CreateWindowEx(first, 0, "", st::WS_CHILD, {0, 0, 10, 10}, &window, 1);
    for (std::uint32_t id : {0u, 1u, 105u, 106u, 1991u, 0xFFFFFFFFu})
        reloaded.LoadParamsForWindow(id, window);
    platform::DestroyWindow(window);
    return 0;
}
