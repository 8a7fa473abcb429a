/*
 * Looks up display modes and switches between them through the platform layer.
 * EnumerateDisplayModes feeds the mode list to a visitor until its Visit returns false, and the
 * two visitors here leave their answer in a field for the caller to read. Create must succeed
 * before SetCooperativeLevel will accept a window. Calls that can fail record their outcome in
 * m_lastResult, which GetErrorText puts into words.
 */
#include "display/tools/DirectDraw.h"

#include "platform/window.h"

bool OptimalRefreshRateSelector::Visit(const platform::DisplayMode& mode)
{
    if (mode.width == width && mode.height == height && mode.bitsPerPixel == bitsPerPixel &&
        mode.refreshRate > bestRate)
        bestRate = mode.refreshRate;
    // Goes on to the end, since a later mode may have a higher rate.
    return true;
}

bool SupportedRefreshRateTester::Visit(const platform::DisplayMode& mode)
{
    // A request for 16 bits accepts a mode of any depth, so 800 by 600 at 16 bits is found in a
    // list that has it at 32 bits alone. The first match ends the enumeration.
    if (mode.width == width && mode.height == height && (mode.bitsPerPixel == bitsPerPixel || bitsPerPixel == 16))
        found = true;
    return !found;
}

DirectDraw& DirectDraw::GetInstance()
{
    static DirectDraw instance;
    return instance;
}

bool DirectDraw::Create()
{
    if (platform::ListDisplayModes().empty()) {
        m_lastResult = kNoDisplayModes;
        m_created = false;
        return false;
    }
    m_lastResult = kOk;
    m_created = true;
    return true;
}

std::string DirectDraw::GetErrorText() const
{
    switch (m_lastResult) {
    case kOk:
        return "The call succeeded.";
    case kNoDisplayModes:
        return "The display offers no display modes.";
    case kNotCreated:
        return "DirectDraw has not been created.";
    case kInvalidWindow:
        return "The window is not valid.";
    case kUnsupportedMode:
        return "The display mode is not supported.";
    default:
        return "Unknown error.";
    }
}

bool DirectDraw::SetCooperativeLevel(platform::Window* window, uint32_t flags)
{
    if (!m_created) {
        m_lastResult = kNotCreated;
        return false;
    }
    if (!window || !window->IsCreated()) {
        m_lastResult = kInvalidWindow;
        return false;
    }
    m_window = window;
    m_cooperativeFlags = flags;
    m_lastResult = kOk;
    return true;
}

bool DirectDraw::SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate)
{
    // -1 asks for the highest rate listed for this exact size and depth: of 60, 75 and 85 it takes
    // 85.
    if (refreshRate == -1) {
        OptimalRefreshRateSelector selector(width, height, bitsPerPixel);
        EnumerateDisplayModes(selector);
        refreshRate = selector.bestRate;
    }
    if (!platform::SetFullScreenMode({width, height, bitsPerPixel, refreshRate})) {
        m_lastResult = kUnsupportedMode;
        return false;
    }
    m_lastResult = kOk;
    return true;
}

void DirectDraw::RestoreDisplayMode()
{
    platform::RestoreDesktopMode();
    m_lastResult = kOk;
}

bool DirectDraw::IsModeSupported(int width, int height, int bitsPerPixel)
{
    SupportedRefreshRateTester tester(width, height, bitsPerPixel);
    EnumerateDisplayModes(tester);
    return tester.found;
}

void DirectDraw::EnumerateDisplayModes(VideoModeVisitor& visitor)
{
    for (const platform::DisplayMode& mode : platform::ListDisplayModes())
        if (!visitor.Visit(mode))
            return;
}
