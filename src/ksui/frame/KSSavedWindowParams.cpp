/*
 * Turns window layouts into bytes and back, and copies them from and to live windows. A set's file
 * is a run of records, each a 4-byte id, 68 bytes of size and font, and 16 bytes per child
 * rectangle; special values close the child list and the file. The set handles the ids and the end
 * of the file and leaves the rest of a record to the layout object. Applying a layout takes its
 * font from the cache made by the library's load, so it works only while the library is loaded.
 */
#include "ksui/frame/KSSavedWindowParams.h"

#include "platform/debug_output.h"
#include "platform/desktop.h"
#include "platform/message.h"
#include "platform/text.h"

namespace {
// The face name as far as its terminator.
std::string FaceName(const std::string& stored) { return std::string(stored.c_str()); }
} // namespace

// This is the key test of the font cache. Bytes after the terminator of a face name are ignored,
// so leftovers there do not make a second font.
bool operator==(const KSSavedFont& a, const KSSavedFont& b)
{
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
           a.outPrecision == b.outPrecision && a.clipPrecision == b.clipPrecision && a.quality == b.quality &&
           a.pitchAndFamily == b.pitchAndFamily && FaceName(a.faceName) == FaceName(b.faceName);
}

KSSavedWindowFontCache::KSSavedWindowFontCache() = default;

KSSavedWindowFontCache::~KSSavedWindowFontCache() = default;

// Searches linearly and adds a font on a miss. Each font sits in its own allocation, so the
// returned reference stays valid when the vector grows; SetParamsToWindow depends on this, as it
// hands the address to windows as their font handle.
const platform::LogFont& KSSavedWindowFontCache::Find(const KSSavedFont& record)
{
    for (const auto& [stored, font] : fonts)
        if (stored == record)
            return *font;
    auto font = std::make_unique<platform::LogFont>();
    font->height = record.height;
    font->weight = record.weight;
    font->italic = record.italic != 0;
    font->underline = record.underline != 0;
    font->faceName = FaceName(record.faceName);
    fonts.emplace_back(record, std::move(font));
    return *fonts.back().second;
}

const platform::LogFont& KSSavedWindowParams::GetCachedFont(const KSSavedFont& record)
{
    return KSGetSavedWindowFontCache().Find(record);
}

std::size_t KSSavedWindowParams::GetCachedFontCount() { return KSGetSavedWindowFontCache().GetCount(); }

// The set keeps ownership. The pointer is good until the set is cleared or a load replaces the
// layout of the same id.
const KSSavedWindowParams* KSSavedWindowParamSet::Find(std::uint32_t windowId) const
{
    auto it = layouts.find(windowId);
    return it == layouts.end() ? nullptr : it->second.get();
}

// ---- the stored form ----

namespace {

// Stands where the id of a next record would be.
constexpr std::int32_t kEndOfFile = -2;
// Fills all four values of the closing rectangle; a child with only some of its values at -200 is
// still a child.
constexpr std::int32_t kEndOfChildren = -200;
// The name field has a fixed width, which keeps the font part at 60 bytes: five numbers of 4,
// eight single bytes and these 32.
constexpr std::size_t kFaceNameBytes = 32;

// Writes the low byte first on any machine. Going through unsigned gives negative values a defined
// pattern: -2 becomes FE FF FF FF.
void Put32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The reverse of Put32. Each byte is widened before its shift, because a top byte of 0x80 or more
// would not fit a signed int when shifted by 24.
std::int32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) |
                                     (static_cast<std::uint32_t>(p[3]) << 24));
}

// With items of one byte fread returns the number of bytes, so a partial read is false too,
// although the file position has then moved.
bool ReadExactly(std::FILE* file, std::uint8_t* to, std::size_t n) { return std::fread(to, 1, n, file) == n; }

bool WriteAll(std::FILE* file, const std::vector<std::uint8_t>& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

struct FileCloser {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Shortens a path for the debug messages. Both separators count, so "data/ui\main.dat" gives
// "main.dat", and a path without one is returned whole.
std::string BaseName(const std::string& path)
{
    auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Builds the whole record in memory and writes it in one call. The order of fields must match the
// offsets in LoadParams. With two children the record takes 68 + 32 + 16 = 116 bytes.
bool KSSavedWindowParams::SaveParams(std::FILE* file) const
{
    std::vector<std::uint8_t> out;
    Put32(out, width);
    Put32(out, height);
    for (std::int32_t v : {font.height, font.width, font.escapement, font.orientation, font.weight})
        Put32(out, v);
    for (std::uint8_t b : {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
                           font.clipPrecision, font.quality, font.pitchAndFamily})
        out.push_back(b);
    // Cut to 31 characters so that at least one zero always ends the 32-byte field.
    std::string face = FaceName(font.faceName).substr(0, kFaceNameBytes - 1);
    for (std::size_t i = 0; i < kFaceNameBytes; ++i)
        out.push_back(i < face.size() ? static_cast<std::uint8_t>(face[i]) : 0);
    for (const KSSavedRect& r : childRects)
        for (std::int32_t v : {r.left, r.top, r.right, r.bottom})
            Put32(out, v);
    for (int i = 0; i < 4; ++i)
        Put32(out, kEndOfChildren);
    return file && WriteAll(file, out);
}

bool KSSavedWindowParams::SaveParams(const std::string& path) const
{
    File file(std::fopen(path.c_str(), "wb"));
    // Flushed here because the closer drops the result of fclose; a write that fails only when the
    // buffer is emptied would otherwise pass as success.
    return file && SaveParams(file.get()) && std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

// Reads into locals and assigns the members only after the end rectangle was found, so a failed
// load leaves this layout as it was. The file position is not restored on failure.
bool KSSavedWindowParams::LoadParams(std::FILE* file, std::string* reason)
{
    auto fail = [&](const char* why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (!file)
        return fail("no file");
    // Holds 8 bytes of size and 60 of font. They are read in two steps so that the reason can name
    // the part that is cut short.
    std::uint8_t head[68];
    if (!ReadExactly(file, head, 8))
        return fail("the window size is cut short");
    std::int32_t w = Get32(head), h = Get32(head + 4);
    if (!ReadExactly(file, head + 8, 60))
        return fail("the font is cut short");
    // a size beyond any screen would overflow the centring and ask for an image that large
    if (w < kKSSavedSizeMin || w > kKSSavedSizeMax || h < kKSSavedSizeMin || h > kKSSavedSizeMax)
        return fail("the window size lies outside 1 to 16384");
    KSSavedFont f;
    f.height = Get32(head + 8);
    f.width = Get32(head + 12);
    f.escapement = Get32(head + 16);
    f.orientation = Get32(head + 20);
    f.weight = Get32(head + 24);
    // After the five numbers at offsets 8 to 27 come eight single bytes at 28 to 35, then the face
    // name at 36 to 67.
    const std::uint8_t* b = head + 28;
    f.italic = b[0];
    f.underline = b[1];
    f.strikeOut = b[2];
    f.charSet = b[3];
    f.outPrecision = b[4];
    f.clipPrecision = b[5];
    f.quality = b[6];
    f.pitchAndFamily = b[7];
    // the face name ends at its terminator or at its 32 bytes, whichever comes first
    const char* face = reinterpret_cast<const char*>(head + 36);
    // The length is bounded because a name that fills all 32 bytes has no terminator to stop at.
    std::size_t length = 0;
    while (length < kFaceNameBytes && face[length])
        ++length;
    f.faceName.assign(face, length);
    std::vector<KSSavedRect> rects;
    for (;;) {
        std::uint8_t r[16];
        if (!ReadExactly(file, r, 16))
            return fail("the list of child rectangles has no end");
        KSSavedRect rect{Get32(r), Get32(r + 4), Get32(r + 8), Get32(r + 12)};
        // Tested before the bounds, since -200 is itself a valid coordinate and the end rectangle
        // would otherwise be stored as a child.
        if (rect.left == kEndOfChildren && rect.top == kEndOfChildren && rect.right == kEndOfChildren &&
            rect.bottom == kEndOfChildren)
            break;
        for (std::int32_t v : {rect.left, rect.top, rect.right, rect.bottom})
            if (v < -kKSSavedCoordinateMax || v > kKSSavedCoordinateMax)
                return fail("a child rectangle lies outside -32768 to 32768");
        rects.push_back(rect);
    }
    width = w;
    height = h;
    font = f;
    childRects = std::move(rects);
    return true;
}

bool KSSavedWindowParams::LoadParams(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    return file && LoadParams(file.get());
}

bool KSSavedWindowParamSet::Load(std::FILE* file) { return Load(file, "layout file"); }

bool KSSavedWindowParamSet::Load(const std::string& path)
{
    File file(std::fopen(path.c_str(), "rb"));
    return file && Load(file.get(), BaseName(path));
}

// Reads an id, then its record, until the end marker. The start of each record is noted first so
// that a message can point at it. A file that simply stops between two records fails as well.
bool KSSavedWindowParamSet::Load(std::FILE* file, const std::string& name)
{
    if (!file)
        return false;
    for (;;) {
        long start = std::ftell(file);
        std::uint8_t idBytes[4];
        if (!ReadExactly(file, idBytes, 4)) {
            platform::DebugOutput(name + ": the end marker is missing at byte " + std::to_string(start) +
                                  "; the designed layouts stay");
            return false;
        }
        std::int32_t id = Get32(idBytes);
        if (id == kEndOfFile)
            return true;
        // Filled before it enters the map, so a damaged record cannot displace a good layout read
        // earlier under the same id.
        auto layout = std::make_unique<KSSavedWindowParams>();
        std::string reason;
        if (!layout->LoadParams(file, &reason)) {
            platform::DebugOutput(name + ": damaged record for window " + std::to_string(id) + " at byte " +
                                  std::to_string(start) + ": " + reason + "; the designed layouts stay");
            return false;
        }
        // Frees the former layout of a repeated id, and with it whatever an earlier Find returned
        // for that id.
        layouts[static_cast<std::uint32_t>(id)] = std::move(layout);
    }
}

bool KSSavedWindowParamSet::Save(std::FILE* file) const
{
    if (!file)
        return false;
    for (const auto& [id, layout] : layouts) {
        std::vector<std::uint8_t> idBytes;
        Put32(idBytes, static_cast<std::int32_t>(id));
        if (!WriteAll(file, idBytes) || !layout->SaveParams(file))
            return false;
    }
    std::vector<std::uint8_t> end;
    Put32(end, kEndOfFile);
    return WriteAll(file, end) && std::fflush(file) == 0 && !std::ferror(file);
}

bool KSSavedWindowParamSet::Save(const std::string& path) const
{
    File file(std::fopen(path.c_str(), "wb"));
    return file && Save(file.get());
}

// ---- windows ----

void KSSavedWindowParams::GetParamsFromWindow(platform::Window& window)
{
    // Only the size is kept, not the position, because SetParamsToWindow centres the window anew.
    platform::Rect r = platform::GetWindowRect(window);
    width = r.Width();
    height = r.Height();
    // The handle is the address of a LogFont; a window that reports none is recorded with the
    // default font.
    auto handle = reinterpret_cast<platform::FontHandle>(
        platform::SendMessage(window.Handle(), platform::msg::GetFont));
    platform::LogFont logFont = handle ? *handle : platform::LogFont{};
    // Cleared first so that the fields not copied below, such as width and charSet, are zero and
    // not left from an earlier capture.
    font = KSSavedFont{};
    font.height = logFont.height;
    font.weight = logFont.weight;
    font.italic = logFont.italic;
    font.underline = logFont.underline;
    font.faceName = logFont.faceName.substr(0, kFaceNameBytes - 1);
    childRects.clear();
    // No child id is stored. A rectangle finds its child again only by its place in this walk, so
    // the order of the controls must be the same when the layout is applied.
    for (platform::Window* child = window.FirstChild(); child; child = child->NextSibling()) {
        platform::Rect c = platform::GetWindowPlacement(*child).normal;
        childRects.push_back({c.left, c.top, c.right, c.bottom});
    }
}

void KSSavedWindowParams::SetParamsToWindow(platform::Window& window) const
{
    const platform::LogFont& cached = GetCachedFont(font);
    auto handle = reinterpret_cast<platform::WParam>(&cached);
    platform::SendMessage(window.Handle(), platform::msg::SetFont, handle, 1);
    platform::Window* around = window.Parent() ? window.Parent() : window.Owner();
    std::int32_t x, y;
    // A minimised window's rectangle is no useful place to centre on, so the screen serves then
    // too.
    if (around && around->GetShowState() != platform::ShowState::Minimized) {
        platform::Rect p = platform::GetWindowRect(*around);
        // For a parent from 100 to 500 and a width of 200 this gives (600 - 200) / 2 = 200, so the
        // window spans 200 to 400.
        x = (p.left + p.right - width) / 2;
        y = (p.top + p.bottom - height) / 2;
    } else {
        platform::Size screen = platform::GetScreenSize();
        x = (screen.cx - width) / 2;
        y = (screen.cy - height) / 2;
    }
    platform::MoveWindow(window, {x, y, x + width, y + height}, false);
    auto rect = childRects.begin();
    for (platform::Window* child = window.FirstChild(); child && rect != childRects.end();
         child = child->NextSibling(), ++rect) {
        platform::SendMessage(child->Handle(), platform::msg::SetFont, handle, 1);
        platform::MoveWindow(*child, {rect->left, rect->top, rect->right, rect->bottom}, false);
    }
}

void KSSavedWindowParamSet::GetParamsFromWindow(std::uint32_t windowId, platform::Window& window)
{
    // Indexing inserts a null entry for a new id, which must be filled at once because Save and
    // SetParamsToWindow rely on a real layout. An existing layout is overwritten in place, so
    // pointers from Find stay valid.
    auto& layout = layouts[windowId];
    if (!layout)
        layout = std::make_unique<KSSavedWindowParams>();
    layout->GetParamsFromWindow(window);
}

bool KSSavedWindowParamSet::LoadParamsForWindow(std::uint32_t windowId, platform::Window& window) const
{
    const KSSavedWindowParams* layout = Find(windowId);
    if (!layout)
        return false;
    layout->SetParamsToWindow(window);
    return true;
}
