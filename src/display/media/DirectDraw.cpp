/*
 * Answers questions about display modes, switches the full-screen mode and turns result codes into
 * texts. One shared instance remembers whether a display was found, the cooperative window and
 * flags, and the result of the latest operation, which GetErrorText() words for the caller. Mode
 * searches run through EnumerateDisplayModes, which hands the modes one by one to a visitor until
 * it declines more; one visitor looks for the highest refresh rate and the other for a single
 * match. Create() has to succeed before SetCooperativeLevel() is accepted.
 */
#include "display/media/DirectDraw.h"

#include "platform/window.h"

#include <map>

namespace {

// Filled whole at its first use and kept for the rest of the process.
const std::map<int32_t, std::string>& ErrorTable()
{
    // The lambda runs once, when the function is first called, and later calls return the same
    // map. C++ makes the initialisation of a local static happen once even if several threads
    // arrive together.
    static const std::map<int32_t, std::string> table = [] {
        std::map<int32_t, std::string> texts = {
            {DirectDraw::kOk, "The request completed successfully."},
            {DirectDraw::kGenericFailure, "There is an undefined error condition."},
            {DirectDraw::kInvalidParams, "One or more of the parameters passed to the method are incorrect."},
            {DirectDraw::kOutOfMemory, "DirectDraw does not have enough memory to perform the operation."},
            {DirectDraw::kUnsupported, "The operation is not supported."},
            {DirectDraw::kNotInitialised, "DirectDraw has not been initialised."},
        };
        // The numbers here are not yet result codes; MakeCode turns them into the full values that
        // the map is keyed by.
        static const struct {
            int32_t number;
            const char* text;
        } kDisplayCodes[] = {
        {5, "The object has already been initialised."},
        {10, "The surface cannot be attached to the surface that was asked for."},
        {20, "The surface cannot be detached from the surface that was asked for."},
        {40, "Support for this operation is not available at present."},
        {55, "An exception occurred while the operation was carried out."},
        {90, "The height of the rectangle is not a multiple of the alignment that is required."},
        {95, "The primary surface asked for does not match the primary surface that exists."},
        {100, "One or more of the capability bits passed to the method are incorrect."},
        {110, "DirectDraw does not support the clip list that was given."},
        {120, "DirectDraw does not support the display mode that was asked for."},
        {130, "DirectDraw was given a pointer that is not a valid DirectDraw object."},
        {145, "The pixel format that was given is not valid."},
        {150, "The rectangle that was given is not valid."},
        {160, "The operation cannot be carried out while one or more surfaces are locked."},
        {170, "There is no three-dimensional support present."},
        {180, "There is no alpha blending hardware present or available."},
        {205, "There is no clip list available."},
        {210, "There is no colour conversion hardware present or available."},
        {212, "The operation needs the cooperative level to be set first."},
        {215, "The surface has no colour key."},
        {220, "There is no hardware support for a destination colour key."},
        {222, "DirectDraw support is not possible with the current display driver."},
        {225, "The operation needs the application to hold exclusive mode."},
        {230, "Flipping visible surfaces is not supported."},
        {240, "There is no graphics device interface present."},
        {250, "There is no mirroring hardware present or available."},
        {255, "The item that was asked for was not found."},
        {260, "There is no overlay hardware present or available."},
        {280, "There is no hardware for the raster operation that was asked for."},
        {290, "There is no rotation hardware present or available."},
        {310, "There is no hardware support for stretching."},
        {316, "The operation needs a surface with a 4-bit colour palette."},
        {317, "The operation needs a surface with a 4-bit colour index palette."},
        {320, "The operation needs a surface with an 8-bit colour palette."},
        {330, "There is no texture mapping hardware present or available."},
        {335, "There is no hardware support for waiting on the vertical blank."},
        {340, "There is no hardware support for depth buffers."},
        {350, "The hardware cannot order overlay surfaces by depth."},
        {360, "The hardware that the operation needs has already been taken."},
        {380, "DirectDraw does not have enough display memory to perform the operation."},
        {382, "The hardware does not support clipped overlays."},
        {384, "Only one colour key can be active on an overlay at a time."},
        {387, "Access to the palette is refused because another thread has locked it."},
        {400, "No source colour key has been set for the operation."},
        {410, "The surface is already attached to the surface it was to be attached to."},
        {420, "The surface already depends on the surface it was to be made dependent on."},
        {430, "Access to the surface is refused because another thread has locked it."},
        {435, "Access to the surface is refused because it cannot be locked."},
        {440, "Access to the surface is refused because another covers it."},
        {450, "The memory of the surface has been lost and must be restored."},
        {460, "The surface to be detached is not attached."},
        {470, "The height that was asked for is too large."},
        {480, "The size that was asked for is too large."},
        {490, "The width that was asked for is too large."},
        {510, "DirectDraw does not support the pixel format."},
        {520, "DirectDraw does not support the colour masks of the pixel format."},
        {537, "A vertical blank is in progress."},
        {540, "The last drawing operation on the surface has not finished yet."},
        {560, "The rectangle is not aligned horizontally as required."},
        {561, "The globally unique identifier (GUID) passed to the DirectDrawCreate function is not a valid DirectDraw driver identifier."},
        {562, "A DirectDraw object representing this driver has already been created for this process."},
        {563, "Hardware-only DirectDraw object creation is not possible; the driver does not support any hardware."},
        {564, "This process has already made a primary surface."},
        {565, "Software emulation is not available."},
        {566, "The region given for the clip list is too small."},
        {567, "The clipper already follows a window, so no clip list can be set."},
        {568, "No clipper is attached to the surface."},
        {569, "The cooperative level has not been set with a window."},
        {570, "Another program has subclassed the window, so its state cannot be restored."},
        {571, "The window of the cooperative level cannot change while surfaces or palettes exist."},
        {572, "No palette is attached to the surface."},
        {573, "There is no hardware support for 16- or 256-colour palettes."},
        {574, "A fast block copy cannot be made while a clipper is attached to the source surface."},
        {575, "There is no block copy hardware present or available."},
        {576, "There is no hardware for DirectDraw raster operations."},
        {577, "The overlay is hidden, so its position cannot be read."},
        {578, "The overlay has no destination, so its position cannot be read."},
        {579, "The position of the overlay on its destination is not allowed."},
        {580, "The operation needs an overlay surface."},
        {581, "Another application already holds exclusive mode."},
        {582, "The surface cannot be flipped."},
        {583, "Primary surfaces and surfaces attached to others cannot be duplicated."},
        {584, "The surface is not locked, so it cannot be unlocked."},
        {585, "No device context can be made for the surface."},
        {586, "No device context has been made for the surface."},
        {587, "The surface was made in another display mode and cannot be restored."},
        {588, "The surface was made along with another and cannot be restored on its own."},
        {589, "The surface does not use a colour palette."},
        {590, "The display is in a mode that the operation does not support."},
        {591, "There is no hardware for textures of several resolutions."},
        {592, "The surface is of the wrong kind for the operation."},
        {620, "A device context has already been handed out for the surface."},
        {640, "The memory of the surface cannot be locked in place."},
        {660, "The memory of the surface cannot be released from its place."},
        {680, "The memory of the surface was not locked in place, so it cannot be released."},
        };
        // emplace leaves an existing key alone, so if a number here yields the same code as one of
        // the named constants above, the text of the named constant stays. Assigning with
        // operator[] would let the later row win.
        for (const auto& entry : kDisplayCodes)
            texts.emplace(DirectDraw::MakeCode(entry.number), entry.text);
        return texts;
    }();
    return table;
}

} // namespace

// Rates are compared only among modes that match width, height and depth exactly. With bestRate
// below 60 at the start, matching modes at 60, 75 and 70 leave 75; without a match bestRate keeps
// its starting value.
bool OptimalRefreshRateSelector::Visit(const platform::DisplayMode& mode)
{
    if (mode.width == width && mode.height == height && mode.bitsPerPixel == bitsPerPixel &&
        mode.refreshRate > bestRate)
        bestRate = mode.refreshRate;
    // The search does not rely on the order of the list: the highest rate may come last, so it has
    // to see every mode.
    return true;
}

// A request for 16 bits accepts a mode of any depth, so 640 x 480 at 16 is met by a 640 x 480 mode
// at 32. A request for 24 needs a mode of 24.
bool SupportedRefreshRateTester::Visit(const platform::DisplayMode& mode)
{
    if (mode.width == width && mode.height == height && (mode.bitsPerPixel == bitsPerPixel || bitsPerPixel == 16))
        found = true;
    // One match is enough, so false ends the enumeration. found is not cleared here, so each
    // search needs a fresh tester.
    return !found;
}

DirectDraw& DirectDraw::GetInstance()
{
    // Built at the first call; the last result and the window state are thus shared by all who use
    // this instance.
    static DirectDraw instance;
    return instance;
}

bool DirectDraw::Create()
{
    // An empty mode list counts as no display. m_created is cleared too, so a failed call undoes
    // an earlier success and SetCooperativeLevel refuses until Create succeeds again.
    if (platform::ListDisplayModes().empty()) {
        m_lastResult = kNoDisplaySupport;
        m_created = false;
        return false;
    }
    m_lastResult = kOk;
    m_created = true;
    return true;
}

std::string DirectDraw::GetErrorText() const { return GetErrorText(m_lastResult); }

std::string DirectDraw::GetErrorText(int32_t code)
{
    // A code missing from the table gets a general text instead of an empty string. The lookup
    // does not touch m_lastResult.
    const std::map<int32_t, std::string>& table = ErrorTable();
    const auto found = table.find(code);
    return found != table.end() ? found->second : "Unknown error.";
}

bool DirectDraw::SetCooperativeLevel(platform::Window* window, uint32_t flags)
{
    // The state is checked before the window, so a null window before Create reports
    // kNotInitialised, not kInvalidParams. Either refusal leaves the former window and flags in
    // place.
    if (!m_created) {
        m_lastResult = kNotInitialised;
        return false;
    }
    if (!window || !window->IsCreated()) {
        m_lastResult = kInvalidParams;
        return false;
    }
    // The window and flags are only remembered; this call changes nothing on the screen.
    m_window = window;
    m_cooperativeFlags = flags;
    m_lastResult = kOk;
    return true;
}

bool DirectDraw::SetDisplayMode(int width, int height, int bitsPerPixel, int refreshRate)
{
    // A rate of -1 asks for the highest one listed for this exact size and depth; any other value
    // is passed on as given. If no mode matches, the selector's starting rate is passed on, and
    // the platform decides whether the mode can be set.
    if (refreshRate == -1) {
        OptimalRefreshRateSelector selector(width, height, bitsPerPixel);
        // The enumeration sets m_lastResult to kOk, which the outcome of the switch below
        // replaces.
        EnumerateDisplayModes(selector);
        refreshRate = selector.bestRate;
    }
    if (!platform::SetFullScreenMode({width, height, bitsPerPixel, refreshRate})) {
        m_lastResult = kInvalidMode;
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
    // The answer is in the return value alone: the enumeration sets m_lastResult to kOk even when
    // no mode fits, so the text of an earlier failure has to be fetched before this call.
    SupportedRefreshRateTester tester(width, height, bitsPerPixel);
    EnumerateDisplayModes(tester);
    return tester.found;
}

bool DirectDraw::EnumerateDisplayModes(VideoModeVisitor& visitor)
{
    // A visitor that returns false has seen enough, which is not a failure. An empty list is no
    // failure either: nothing is visited and the result is still kOk and true.
    for (const platform::DisplayMode& mode : platform::ListDisplayModes())
        if (!visitor.Visit(mode))
            break;
    m_lastResult = kOk;
    return true;
}
