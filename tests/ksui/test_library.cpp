/*
 * Checks the ksui library as the file loaded into the test program. One part finds that file,
 * parses its ELF sections by hand, demangles the names and holds them against two fixed lists, so
 * an export outside the lists fails until they are changed. The rest calls the library for its
 * notification codes, shared control, pictures, cursors and cached fonts. Codes and fonts are
 * state of the whole process, so the code test runs in a fresh process and the font test counts
 * from where the cache stands. The last test draws a framed container, writes it out as a picture
 * and checks a few pixels.
 */
#include "KSTestSupport.h"

#include "ksui/drawing/KSGraphics.h"
#include "ksui/drawing/KSSizableBitmap.h"
#include "ksui/frame/KSContainerControl.h"
#include "ksui/frame/KSControl.h"
#include "ksui/frame/KSNotification.h"
#include "ksui/frame/KSSavedWindowParams.h"

#include "platform/dc.h"
#include "platform/message.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

using platform::Image;

namespace {

// The library file that holds the exported functions.
std::string LibraryPath()
{
    // dladdr leads from a function's address back to the file it was loaded from, so no path has
    // to be configured. If the lookup fails, the empty path gives an empty symbol list, at which
    // the export test stops.
    Dl_info info{};
    EXPECT_NE(dladdr(reinterpret_cast<void*>(&KSAllocateNotificationCode), &info), 0);
    return info.dli_fname ? info.dli_fname : "";
}

// Both lists hold names as they stand in the file, so the exported ones are still mangled.
struct DynamicSection {
    std::vector<std::string> exported; // defined, global or weak, visible
    std::vector<std::string> needed;
};

// Returns the string that starts at an offset of a string table, or an empty one when the offset
// lies past the end. It reads up to the next zero byte, so it relies on the table ending in one,
// as ELF string tables do.
std::string LibraryAt(const std::vector<char>& bytes, std::size_t offset)
{
    return offset < bytes.size() ? std::string(bytes.data() + offset) : std::string();
}

template <typename T>
T Read(const std::vector<char>& bytes, std::size_t offset)
{
    // memcpy is used because an offset in the buffer need not be aligned for T. A read that would
    // pass the end leaves the value all zeros, so T has to be a plain structure for which zeros
    // are harmless.
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The dynamic symbols and needed libraries of a 64-bit ELF shared library.
DynamicSection ReadDynamicSection(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DynamicSection result;
    const auto header = Read<Elf64_Ehdr>(bytes, 0);
    // A file that could not be read arrives here as a zero header and fails the magic check,
    // giving an empty result. A 32-bit file is turned away as well, since the structures below are
    // the 64-bit ones.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return result;
    // All headers are collected before any is used, because sh_link below is an index into them
    // and may point to a later section.
    std::vector<Elf64_Shdr> sections;
    for (std::size_t i = 0; i < header.e_shnum; ++i)
        sections.push_back(Read<Elf64_Shdr>(bytes, header.e_shoff + i * sizeof(Elf64_Shdr)));
    for (const Elf64_Shdr& s : sections) {
        if (s.sh_type != SHT_DYNSYM && s.sh_type != SHT_DYNAMIC)
            continue;
        // For both section types sh_link gives the string table with their names. at() throws on
        // an index outside the list instead of reading past it.
        const Elf64_Shdr& strings = sections.at(s.sh_link);
        // Name offsets count from the start of the string table, so with a copy of just that table
        // they can be used as they are.
        std::vector<char> names(bytes.begin() + static_cast<std::ptrdiff_t>(strings.sh_offset),
                                bytes.begin() + static_cast<std::ptrdiff_t>(strings.sh_offset + strings.sh_size));
        if (s.sh_type == SHT_DYNAMIC) {
            for (std::size_t off = 0; off + sizeof(Elf64_Dyn) <= s.sh_size; off += sizeof(Elf64_Dyn)) {
                const auto d = Read<Elf64_Dyn>(bytes, s.sh_offset + off);
                // For a DT_NEEDED entry d_val is the offset of a library's name in the string
                // table.
                if (d.d_tag == DT_NEEDED)
                    result.needed.push_back(LibraryAt(names, d.d_un.d_val));
            }
            continue;
        }
        // Starts at the second entry because symbol 0 of an ELF symbol table is reserved. Entries
        // are 24 bytes, so a section of 72 bytes is read at 24 and 48.
        for (std::size_t off = sizeof(Elf64_Sym); off + sizeof(Elf64_Sym) <= s.sh_size; off += sizeof(Elf64_Sym)) {
            const auto sym = Read<Elf64_Sym>(bytes, s.sh_offset + off);
            const int binding = ELF64_ST_BIND(sym.st_info);
            // An undefined symbol is one the library takes from elsewhere. Weak ones must count as
            // exports, since inline functions, and the vtables of classes without a key function,
            // are emitted weak.
            if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) ||
                ELF64_ST_VISIBILITY(sym.st_other) != STV_DEFAULT)
                continue;
            result.exported.push_back(LibraryAt(names, sym.st_name));
        }
    }
    return result;
}

std::string Demangle(const std::string& name)
{
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter. A name that is not
    // mangled gives a nonzero status and comes back unchanged, which is how the variable
    // kKSNotify_LeftClickTriggered matches its plain entry in the list of functions.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? std::string(plain.get()) : name;
}

// The classes the library's interface lists, whole; and the bitmap classes it shares.
const std::set<std::string> kExportedClasses = {"KSControl",
                                                "KSContainerControl",
                                                "KSWindow",
                                                "KSWindowHook",
                                                "KSChildWindow",
                                                "KSDialog",
                                                "KSCursor",
                                                "KSControlReplacement",
                                                "KSSavedWindowParams",
                                                "KSSavedWindowParamSet",
                                                "KSToolTip",
                                                "KSButtonControl",
                                                "KSLeftRightClickButtonControl",
                                                "KSCheckBoxControl",
                                                "KSLinkButtonControl",
                                                "KSStaticTextControl",
                                                "KSImageControl",
                                                "KSBitmapControl",
                                                "KSPercentageBarControl",
                                                "KSRadioButtonControl",
                                                "KSGroupBoxControl",
                                                "KSComboBoxControl",
                                                "KSListBoxControl",
                                                "KSTextFieldControl",
                                                "KSSliderControl",
                                                "KSTabControl",
                                                "KSTreeCtrl",
                                                "KSTreeCtrlItem",
                                                "KSGraphics",
                                                "KSSizableBitmap",
                                                "KSScrollBarControl",
                                                "KSScrollBarHorizontalControl",
                                                "KSGraphControl",
                                                "KSGraphControlDataSeries",
                                                "BetterBitmap",
                                                "MaskedImage",
                                                "MaskedImageDC",
                                                "OffscreenDC",
                                                "DIBHeader",
                                                "DIB",
                                                "DIBSection",
                                                "SelectedStockObject",
                                                "SelectedPen",
                                                "AlphaImage",
                                                "CustomCtrl",
                                                "AngleCtrl",
                                                "AngleEditWnd",
                                                "DirectDraw",
                                                "VideoModeVisitor",
                                                "OptimalRefreshRateSelector",
                                                "SupportedRefreshRateTester"};
// Free functions and variables, spelled exactly as the demangler prints them. The whole string is
// compared, so the written-out allocator and the space in "> >" matter, and a changed parameter
// type needs a changed entry.
const std::set<std::string> kExportedFunctions = {
    "KSAllocateNotificationCode()", "_GetKSControlWithID(unsigned int)", "kKSNotify_LeftClickTriggered",
    "kKSNotify_RightClickTriggered",
    "CreateScreenCompatibleBitmap(platform::Image&, platform::DeviceContext&, int, int)",
    "DrawBitmap(platform::DeviceContext&, platform::Image const&, int, int)",
    "StretchBitmap(platform::DeviceContext&, platform::Image const&, platform::Rect const&)",
    "GetBitmapBits24(platform::DeviceContext&, platform::Image const&, DIBHeader&, std::vector<unsigned char, "
    "std::allocator<unsigned char> >&)",
    "ShrinkBitmap(platform::Image const&, int, int, BetterBitmap&)",
    "StraightOver(unsigned int, unsigned int)",
    "PremultipliedOver(unsigned int, unsigned int)"};

// The class an exported name belongs to, or empty.
std::string OwnerClass(const std::string& name)
{
    // "vtable for KSControl" loses its prefix and gets "::" added, so the inner call finds a scope
    // and returns "KSControl". The rest of a thunk's name already has a scope, and the addition at
    // its end changes nothing.
    for (const char* prefix : {"vtable for ", "typeinfo for ", "typeinfo name for ", "non-virtual thunk to "})
        if (name.rfind(prefix, 0) == 0)
            return OwnerClass(name.substr(std::strlen(prefix)) + "::");
    // Cuts at the first "::" wherever it stands. For an unlisted function F(platform::Image&) this
    // gives "F(platform", which is no listed class, so the export test reports it.
    const std::size_t scope = name.find("::");
    return scope == std::string::npos ? std::string() : name.substr(0, scope);
}

} // namespace

TEST(Library, LoadingTakesTheFirstTwoCodesAndTheProgramGetsTheNext)
{
    // Each call uses up a number for the whole process, so an allocation made by another test
    // would shift the values expected here.
    kstest::InFreshProcess([] {
        EXPECT_EQ(kKSNotify_LeftClickTriggered, 6000);
        EXPECT_EQ(kKSNotify_RightClickTriggered, 6001);
        EXPECT_EQ(KSAllocateNotificationCode(), 6002);
        EXPECT_EQ(KSAllocateNotificationCode(), 6003);
    });
}

TEST(Library, OneSharedControlCarriesBareIds)
{
    KSControl* first = _GetKSControlWithID(1001);
    EXPECT_EQ(first->GetControlID(), 1001u);
    // Asking for another id changes the control already handed out: first now reads 42 instead of
    // 1001. A caller has to finish with one id before it asks for the next.
    KSControl* second = _GetKSControlWithID(42);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetControlID(), 42u);
    EXPECT_EQ(first->GetParent(), nullptr);
}

TEST(Library, RegistersTheWheelMessageWhenLoaded)
{
    // The name is looked up before it is registered below, so the number found cannot come from
    // this test's own registration.
    const std::uint32_t wheel = platform::FindWindowMessage("MSWHEEL_ROLLMSG");
    EXPECT_GE(wheel, 0xC000u);
    EXPECT_EQ(platform::RegisterWindowMessage("MSWHEEL_ROLLMSG"), wheel);
}

TEST(Library, ExportsExactlyItsInterface)
{
    const DynamicSection library = ReadDynamicSection(LibraryPath());
    // Without this check an unreadable file would pass through the loop below with nothing
    // examined.
    ASSERT_FALSE(library.exported.empty());
    std::set<std::string> classesSeen, functionsSeen;
    for (const std::string& mangled : library.exported) {
        const std::string name = Demangle(mangled);
        // Functions are matched first because their signatures may hold the "::" of a parameter
        // type, which OwnerClass would take for the end of a class name.
        if (kExportedFunctions.count(name)) {
            functionsSeen.insert(name);
            continue;
        }
        const std::string owner = OwnerClass(name);
        // The loop goes on after a failure, so one run names every stray export.
        EXPECT_TRUE(kExportedClasses.count(owner)) << "exported but not in the interface: " << name;
        classesSeen.insert(owner);
    }
    // The loop above finds what is too much; this comparison also finds listed functions that the
    // library lacks. For classes, only those named next are required.
    EXPECT_EQ(functionsSeen, kExportedFunctions);
    // the classes built so far are there whole, their type information included
    for (const char* built : {"KSControl", "KSContainerControl", "KSGraphics", "KSSizableBitmap", "KSSavedWindowParams",
                              "KSSavedWindowParamSet", "BetterBitmap", "MaskedImage", "MaskedImageDC", "OffscreenDC",
                              "DIB", "DIBSection", "SelectedPen", "AlphaImage", "CustomCtrl", "AngleCtrl",
                              "AngleEditWnd", "DirectDraw", "OptimalRefreshRateSelector", "SupportedRefreshRateTester"})
        EXPECT_TRUE(classesSeen.count(built)) << built;
    // These names are absent from kExportedClasses, so their exports would fail above already;
    // here each gets a check of its own.
    for (const char* inside : {"KSBitmapResource", "KSSizableBorder", "KSDummyCommandControl", "KSGraphicsSet"})
        EXPECT_FALSE(classesSeen.count(inside)) << inside;
    // classesSeen does not tell a method from type information, so these checks need the full
    // names. A class derived outside the library, as Showcase is from KSControl below, refers to
    // the typeinfo of its base.
    std::set<std::string> demangled;
    for (const std::string& m : library.exported)
        demangled.insert(Demangle(m));
    EXPECT_TRUE(demangled.count("typeinfo for KSControl"));
    EXPECT_TRUE(demangled.count("vtable for KSContainerControl"));

    // of the project's libraries it needs the platform alone
    for (const std::string& needed : library.needed)
        EXPECT_TRUE(needed.rfind("libhalberd", 0) != 0 || needed == "libhalberd_platform.so") << needed;
    // The loop above would also pass with no project library needed at all, so the platform's
    // presence is checked separately.
    EXPECT_NE(std::find(library.needed.begin(), library.needed.end(), "libhalberd_platform.so"), library.needed.end());
}

TEST(Library, PicturesHaveTheirIdsSizesAndDepths)
{
    const struct {
        std::int32_t id, width, height;
    } pictures[] = {
        {103, 1024, 768}, {104, 787, 201},  {105, 277, 118},  {106, 300, 204}, {107, 799, 460},  {108, 1024, 768},
        {109, 342, 261},  {110, 1024, 768}, {111, 342, 261},  {3002, 1053, 3}, {3003, 3, 3},     {3004, 3, 3},
        {3005, 3, 1920},  {3006, 3, 1920},  {3007, 1053, 24}, {3008, 3, 3},    {3009, 3, 3},     {3010, 799, 26},
        {3011, 10, 634},  {3013, 14, 510},  {3014, 256, 81},  {3015, 256, 81}, {3016, 150, 9},   {3017, 150, 9},
        {3018, 150, 9},   {3019, 150, 9},   {3020, 150, 9},   {3021, 150, 9},  {3022, 150, 9},   {3041, 150, 9},
        {3023, 14, 14},   {3024, 14, 14},   {3025, 14, 14},   {3026, 14, 14},  {3049, 14, 14},   {3050, 14, 14},
        {3051, 14, 14},   {3052, 14, 14},   {3027, 402, 18},  {3038, 402, 18}, {3028, 420, 600}, {3031, 1044, 1990},
        {3034, 8, 8},     {3035, 8, 8},     {3036, 8, 8},     {3037, 8, 8},    {3042, 3, 3},     {3043, 3, 3},
        {3044, 3, 3},     {3045, 3, 3},     {3047, 634, 10},  {3048, 514, 18},
    };
    // Pictures with equal pixels fall together into one entry. The table has 52 pictures, so at
    // least 48 entries must remain.
    std::set<std::vector<std::uint32_t>> distinct;
    for (const auto& p : pictures) {
        Image image;
        platform::BitmapInfo info;
        // The load has to succeed before the pixels are read through Data() below, so a failure
        // ends the test.
        ASSERT_TRUE(platform::LoadBitmapResource(p.id, image, &info)) << p.id;
        EXPECT_EQ(info, (platform::BitmapInfo{p.width, p.height, 24})) << p.id;
        EXPECT_EQ(image.Width(), p.width);
        // drawn the same every time
        Image again;
        platform::LoadBitmapResource(p.id, again);
        EXPECT_PRED_FORMAT2(kstest::SameImage, image, again) << p.id;
        distinct.insert(std::vector<std::uint32_t>(image.Data(), image.Data() + image.Width() * image.Height()));
    }
    // every picture has a drawing of its own, but for the mirrored corners of equal looks
    EXPECT_GE(distinct.size(), std::size(pictures) - 4);
    // the masked pictures keep their transparent colours: magenta on the start window, white on tabs
    EXPECT_EQ(kstest::Picture(111).GetColor(0, 0), platform::RGB(255, 0, 255));
    EXPECT_EQ(kstest::Picture(104).GetColor(0, 0), platform::RGB(255, 0, 255));
    EXPECT_EQ(kstest::Picture(3027).GetColor(0, 0), platform::RGB(255, 255, 255));
    // A point inside the 402 by 18 picture is not white, so the white corner belongs to the
    // surroundings of a shape and not to a blank picture.
    EXPECT_NE(kstest::Picture(3027).GetColor(200, 10), platform::RGB(255, 255, 255));

    // the window background repeats without a seam: its opposite edges differ no more than neighbours do
    const Image tile = kstest::Picture(107);
    // Both sums run over all rows and compare the green part only: across takes the first and last
    // columns, 0 and 798 of 799, and inside takes the neighbours 400 and 401. The comparison is
    // strict, so a picture with no difference between those neighbours would fail even with equal
    // edges.
    int across = 0, inside = 0;
    for (std::int32_t y = 0; y < tile.Height(); ++y) {
        across += std::abs(platform::GetGValue(tile.GetColor(0, y)) - platform::GetGValue(tile.GetColor(798, y)));
        inside += std::abs(platform::GetGValue(tile.GetColor(400, y)) - platform::GetGValue(tile.GetColor(401, y)));
    }
    EXPECT_LT(across, inside * 2);
}

TEST(Library, CursorsHaveTheirHotSpots)
{
    const struct {
        std::int32_t id;
        platform::Point hotSpot;
    } cursors[] = {{3039, {6, 1}}, {3040, {1, 1}}};
    for (const auto& c : cursors) {
        platform::LoadedCursor cursor;
        ASSERT_TRUE(platform::LoadCursorResource(c.id, cursor));
        EXPECT_EQ(cursor.hotSpot, c.hotSpot);
        // The corner tested below at (31, 31) counts on this width of 32.
        EXPECT_EQ(cursor.picture.Width(), 32);
        // the hot spot lies on the drawn shape, the far corner shows the screen
        EXPECT_EQ(cursor.mask.GetColor(c.hotSpot.x, c.hotSpot.y), platform::RGB(0, 0, 0)) << c.id;
        EXPECT_EQ(cursor.mask.GetColor(31, 31), platform::RGB(255, 255, 255)) << c.id;
    }
}

TEST(Library, SavedLayoutsShareOneFontPerRecord)
{
    KSSavedFont arial;
    arial.height = -11;
    arial.weight = 700;
    arial.faceName = "Arial";
    KSSavedFont same = arial;
    // The length of 10 makes the string keep the zero byte and what follows it: 5 letters, the
    // zero and 4 more. Without the length it would end after "Arial" and equal the record it was
    // copied from.
    same.faceName = std::string("Arial\0junk", 10); // nothing after the terminator counts
    KSSavedFont other = arial;
    other.weight = 400;
    // The cache is shared by the whole process and may already hold fonts, so only its growth is
    // checked: arial and other add 2, same adds none.
    const std::size_t before = KSSavedWindowParams::GetCachedFontCount();
    // The reference is kept while another font is added and is read afterwards, so a cached entry
    // must stay at its address when the cache grows.
    const platform::LogFont& first = KSSavedWindowParams::GetCachedFont(arial);
    EXPECT_EQ(&KSSavedWindowParams::GetCachedFont(same), &first);
    EXPECT_NE(&KSSavedWindowParams::GetCachedFont(other), &first);
    EXPECT_EQ(KSSavedWindowParams::GetCachedFontCount(), before + 2);
    EXPECT_EQ(first.faceName, "Arial");
    EXPECT_EQ(first.height, -11);
    EXPECT_EQ(first.weight, 700);
}

namespace {

// A pane of the game's kind: a framed and captioned container with a few of the library's looks in it.
class Showcase : public KSControl {
public:
    // Coordinates count from the pane's own corner. The looks have to fit the 200 by 154 pixels
    // the pane is created with below; the lowest one ends at 150.
    void Draw(platform::DeviceContext& dc) override
    {
        KSGraphics::DrawPanelBackground(&dc, {0, 0, 200, 26});
        KSGraphics::DrawButtonFace(&dc, {8, 34, 98, 58});
        KSGraphics::DrawButtonFacePressed(&dc, {106, 34, 196, 58});
        KSGraphics::DrawPercentageBar(&dc, {8, 66, 196, 75}, 1, 60, 3, 80);
        KSGraphics::DrawCheckBox(&dc, {8, 80, 100, 94}, "Grid", 1);
        KSGraphics::DrawCheckBox(&dc, {106, 80, 196, 94}, "Symbols", 0);
        KSGraphics::DrawTab(&dc, {8, 100, 68, 118}, "Units");
        KSGraphics::DrawActiveTab(&dc, {68, 100, 128, 118}, "Map");
        KSGraphics::DrawGroupFrame(&dc, {8, 122, 196, 150}, "Orders");
    }
};

} // namespace

TEST(Library, APictureOfAFramedCaptionedContainerOverTheWindowBackground)
{
    // a window's root container, framed and captioned, with the library's looks in it
    KSContainerControl window;
    window.SetControlRect({0, 0, 320, 240});
    window.SetControlText("Orders of the day");
    window.ModifyNonClientFlags(3, 0);
    auto* showcase = new Showcase;
    showcase->Create({8, 8, 208, 162}, &window, "", 2);

    Image image(320, 240);
    platform::DeviceContext dc(image);
    // The background goes first, or it would cover the frame and the pane.
    window.DrawBackground(dc, {0, 0, 320, 240});
    window.Draw(dc);
    // This picture is written on every run and compared with nothing stored, so a change in the
    // looks shows up here only through the pixels below. A path that cannot be written fails the
    // test.
    const std::string path = std::string(HALBERD_PROGRAM_DIR) + "/../tests/ksui-framed-container.png";
    EXPECT_TRUE(platform::WritePngFile(image, path)) << path;
    // for the developer to look at; the pixels that no text touches are exact
    EXPECT_EQ(image.GetColor(0, 0), kstest::Picture(3008).GetColor(0, 0));
    // The point lies in the strip at the top, to the right of the caption's text, so the font has
    // no influence on it.
    EXPECT_EQ(image.GetColor(300, 10), kstest::Picture(3010).GetColor(300, 10));
    // The point is to the right of the pane, which ends at 208, and below its end at 162, so the
    // window background shows. Window and picture share their corner, hence the equal coordinates.
    EXPECT_EQ(image.GetColor(250, 200), kstest::Picture(107).GetColor(250, 200));
    // Picture 3031 appears moved by 3 pixels each way here: 11 - 3 = 8 and 27 - 3 = 24.
    EXPECT_EQ(image.GetColor(11, 27), kstest::Picture(3031).GetColor(8, 24));
}
