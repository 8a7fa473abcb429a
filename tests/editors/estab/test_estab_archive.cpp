/*
 * Checks how estab data and its pictures go to disk and come back: as one zip archive, as an XML
 * file with an image folder beside it, and as a saved estab file. Small helpers build bitmaps,
 * zips and raw files, some of them damaged on purpose, and the tests compare bytes, exact
 * exception messages or exported text. Tests that touch files share a fixture that gives them a
 * temporary folder of their own. The last tests repair blank pictures and a capability inside a
 * context and need no files.
 */
#include "EstabXMLTestSupport.h"

#include "editors/estab/EstabArchive.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "foundation/base/ZRImage.h"
#include "platform/system.h"
#include "platform/zip.h"
#include "support/EstabFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives the running test an empty folder and removes it afterwards. Class registration comes from
// the base class and runs once for the suite, before the first SetUp.
class EstabArchiveTest : public EstabXMLTest {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test runs that go on at the same time out
        // of each other's files.
        folder = fs::temp_directory_path() /
                 ("estab-archive-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run with the same process id may have left when it ended before TearDown.
        // Removing a folder that does not exist is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
};

// The height is always 2, so tests tell pictures apart by width and colour. The white corner at
// (0, 0) makes a flipped or mirrored copy compare unequal for a colour other than white.
platform::Image Bitmap(int width, platform::Color colour)
{
    platform::Image image(width, 2, colour);
    image.SetColor(0, 0, platform::RGB(255, 255, 255));
    return image;
}

std::vector<uint8_t> Bmp(int width, platform::Color colour)
{
    return platform::WriteBmp(Bitmap(width, colour));
}

// An archive of the members as given.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members)
{
    // Names go in exactly as given, so a list may hold folders, backslashes or the same image name
    // in two folders. An empty list gives an archive with no members.
    platform::ZipWriter zip(path);
    for (const auto& [name, bytes] : members)
        zip.AddMember(name, bytes.data(), bytes.size());
    zip.Commit();
}

// The text passes through std::string, so no terminating zero ends up in the bytes.
std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty vector and not an error. Tests that look into
    // the bytes therefore check the size first.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the function returns. An existing file is truncated first.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(EstabImageNames, FileNamesFoldersAndParsing)
{
    EXPECT_EQ(ImageFileName(12), "Estab_Image_00012.bmp");
    EXPECT_EQ(ImageFileName(99999), "Estab_Image_99999.bmp");
    // Just an .xml ending is dropped, in either case. Any other ending stays part of the folder
    // name, and a leading path such as "a/" is kept.
    EXPECT_EQ(ImageFolderFor("units.XML"), "units_Images");
    EXPECT_EQ(ImageFolderFor("units.txt"), "units.txt_Images");
    EXPECT_EQ(ImageFolderFor("a/b.xml"), "a/b_Images");
    struct Case {
        const char* name;
        // An empty value means the name is refused. Exactly five digits are needed: "12" is too
        // short and "000123" too long, while upper and lower case are treated alike.
        std::optional<int32_t> number;
    } cases[] = {{"Estab_Image_00012.bmp", 12},  {"ESTAB_IMAGE_00012.BMP", 12}, {"Estab_Image_12.bmp", std::nullopt},
                 {"Estab_Image_00012.png", {}}, {"Estab_Image_0001x.bmp", {}}, {"Estab_Image_000123.bmp", {}},
                 {"xEstab_Image_00012.bmp", {}}, {"Estab_Image_99999.bmp", 99999}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseImageFileName(c.name), c.number) << c.name;
}

TEST_F(EstabArchiveTest, WriteThenReadGivesTheSameContentInTheFixedOrder)
{
    EstabArchive archive;
    archive.xmlText = "<estab-data version=\"3\"/>";
    // Image 7 is added before image 2, yet the archive must list 2 before 7, with the XML ahead of
    // both.
    archive.images[7].bitmap = Bitmap(3, platform::RGB(10, 20, 30));
    archive.images[2].bitmap = Bitmap(5, platform::RGB(200, 100, 0));
    archive.Write(Path("a.exa"));

    platform::ZipReader zip(Path("a.exa"));
    std::vector<std::string> names;
    for (bool more = zip.GoToFirst(); more; more = zip.GoToNext()) {
        names.push_back(zip.Current().name);
        // Method 8 is deflate in the zip format.
        EXPECT_EQ(zip.Current().method, 8);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Estab.xml", "Estab_Image_00002.bmp", "Estab_Image_00007.bmp"}));

    EstabArchive back;
    back.Read(Path("a.exa"));
    EXPECT_EQ(back.xmlText, archive.xmlText);
    // Stops the test here on a wrong count, because the at() calls below would throw for a missing
    // number.
    ASSERT_EQ(back.images.size(), 2u);
    EXPECT_EQ(back.images.at(2).bitmap, archive.images.at(2).bitmap);
    EXPECT_EQ(back.images.at(7).bitmap, archive.images.at(7).bitmap);
    // The archive carries a picture's number in its file name but no object id, so the id is 0
    // after reading.
    EXPECT_EQ(back.images.at(7).objectId, 0);
}

// Reads a little-endian number of up to four bytes by starting at the highest one. The bytes 50 4B
// 03 04 build up as 0x04, 0x0403, 0x04034B and finally 0x04034B50. An offset past the end throws
// from at().
uint32_t Le(const std::vector<uint8_t>& b, std::size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | b.at(at + i);
    return value;
}

TEST_F(EstabArchiveTest, WrittenEntriesHaveThePlainHeadersAndBmpLayout)
{
    EstabArchive archive;
    archive.xmlText = "<estab-data/>";
    archive.images[3].bitmap = Bitmap(3, platform::RGB(10, 20, 30));
    archive.Write(Path("h.exa"));
    // the first local header: deflate, zero time and date, no extra field, the name
    const std::vector<uint8_t> file = ReadFile(Path("h.exa"));
    // The fixed part of a local header takes 30 bytes and the name "Estab.xml" another 9, which
    // makes 39.
    ASSERT_GE(file.size(), 39u);
    EXPECT_EQ(Le(file, 0, 4), 0x04034B50u);
    EXPECT_EQ(Le(file, 8, 2), 8u);
    EXPECT_EQ(Le(file, 10, 2), 0u);
    EXPECT_EQ(Le(file, 12, 2), 0u);
    // Offset 22 is the uncompressed size. It has to be in the local header itself and not left at
    // zero for a record after the data.
    EXPECT_EQ(Le(file, 22, 4), archive.xmlText.size());
    EXPECT_EQ(Le(file, 26, 2), 9u);
    EXPECT_EQ(Le(file, 28, 2), 0u);
    EXPECT_EQ(std::string(file.begin() + 30, file.begin() + 39), "Estab.xml");

    platform::ZipReader zip(Path("h.exa"));
    // The XML is the first entry, so one further step reaches the picture.
    ASSERT_TRUE(zip.GoToFirst());
    ASSERT_TRUE(zip.GoToNext());
    EXPECT_EQ(zip.Current().name, "Estab_Image_00003.bmp");
    const std::vector<uint8_t> bmp = zip.ReadCurrent(1 << 20);
    ASSERT_GE(bmp.size(), 54u);
    // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes in all. The size
    // check above keeps this subtraction from wrapping around.
    const uint32_t pixelBytes = static_cast<uint32_t>(bmp.size()) - 54;
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le(bmp, 2, 4), pixelBytes + 54);
    EXPECT_EQ(Le(bmp, 6, 4), 0u);
    EXPECT_EQ(Le(bmp, 10, 4), 54u);
    EXPECT_EQ(Le(bmp, 14, 4), 40u);
    EXPECT_EQ(Le(bmp, 18, 4), 3u);
    // A positive height means that the rows are stored from the bottom up.
    EXPECT_EQ(Le(bmp, 22, 4), 2u);
    EXPECT_EQ(Le(bmp, 26, 2), 1u);
    // The depth is left open from 16 bits upwards. Eight bits would not do, since the reader
    // refuses such a picture as corrupt.
    EXPECT_GE(Le(bmp, 28, 2), 16u);
    EXPECT_EQ(Le(bmp, 30, 4), 0u);
    EXPECT_FALSE(zip.GoToNext());
}

TEST_F(EstabArchiveTest, ReadingFindsTheXMLInAnyCaseAndFolderAndSkipsOtherNames)
{
    // The reader looks at the last part of a member name, after either kind of slash, and ignores
    // case. The two members with unsuitable image names hold plain text, which would fail as a
    // corrupt picture if it were decoded.
    WriteZip(Path("b.exa"), {{"data/ESTAB.XML", Text("<x/>")},
                             {"Estab_Image_12.bmp", Text("not read")},
                             {"Estab_Image_00013.png", Text("not read")},
                             {"pics\\ESTAB_IMAGE_00012.BMP", Bmp(4, platform::RGB(1, 2, 3))},
                             {"readme.txt", Text("hello")}});
    EstabArchive archive;
    archive.Read(Path("b.exa"));
    EXPECT_EQ(archive.xmlText, "<x/>");
    ASSERT_EQ(archive.images.size(), 1u);
    EXPECT_EQ(archive.images.at(12).bitmap.Width(), 4);
}

TEST_F(EstabArchiveTest, BadArchivesFailWithTheirMessages)
{
    std::vector<uint8_t> eightBit = Bmp(4, 0);
    eightBit[28] = 8; // bits per pixel
    std::vector<uint8_t> hugeWidth = Bmp(4, 0);
    // Bytes 18 to 21 are the width, low byte first. FF FF FF 7F is 0x7FFFFFFF, or 2147483647, the
    // largest positive signed value, so a size calculated from it in 32 bits would overflow.
    hugeWidth[18] = hugeWidth[19] = hugeWidth[20] = 0xFF;
    hugeWidth[21] = 0x7F;
    std::vector<uint8_t> truncated = Bmp(4, 0);
    // Sixty bytes leave the 54 header bytes and 6 bytes of pixels, while 4 by 2 pixels need at
    // least 16 bytes even at 16 bits each.
    truncated.resize(60);
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
        // Messages name a picture without its folder: the member "x/Estab_Image_00003.bmp" is
        // reported as "Estab_Image_00003.bmp". For the same reason, equal names in folders a and b
        // count as one image given twice.
        std::string message;
    } cases[] = {
        {"two xml", {{"Estab.xml", Text("<a/>")}, {"sub/estab.xml", Text("<b/>")}},
         "More than one set of Estab data was found inside the EXA file."},
        {"no xml", {{"Estab_Image_00001.bmp", Bmp(2, 0)}}, "The EXA file contains no estab data."},
        {"empty", {}, "The EXA file contains no estab data."},
        {"same image twice", {{"Estab.xml", Text("<a/>")}, {"a/Estab_Image_00012.bmp", Bmp(2, 0)},
                              {"b/Estab_Image_00012.bmp", Bmp(2, 0)}},
         "Estab image #12 appears more than once in the EXA file."},
        {"not a bmp", {{"Estab.xml", Text("<a/>")}, {"x/Estab_Image_00003.bmp", Text("GIF89a....")}},
         "The image \"Estab_Image_00003.bmp\" is corrupt inside the EXA file."},
        {"8 bits", {{"Estab.xml", Text("<a/>")}, {"Estab_Image_00003.bmp", eightBit}},
         "The image \"Estab_Image_00003.bmp\" is corrupt inside the EXA file."},
        {"huge width", {{"Estab.xml", Text("<a/>")}, {"Estab_Image_00003.bmp", hugeWidth}},
         "The image \"Estab_Image_00003.bmp\" is corrupt inside the EXA file."},
        {"truncated", {{"Estab.xml", Text("<a/>")}, {"Estab_Image_00003.bmp", truncated}},
         "The image \"Estab_Image_00003.bmp\" is corrupt inside the EXA file."},
    };
    for (const Case& c : cases) {
        WriteZip(Path("bad.exa"), c.members);
        // A new archive for each case keeps content from an earlier read out of the next one.
        EstabArchive archive;
        EXPECT_EQ(ExceptionMessage([&] { archive.Read(Path("bad.exa")); }), c.message) << c.label;
    }
}

TEST_F(EstabArchiveTest, DamagedOrMissingFilesFailCleanly)
{
    EstabArchive archive;
    EXPECT_EQ(ExceptionMessage([&] { archive.Read(Path("missing.exa")); }),
              "Unable to open Estab XML Archive (*.EXA) file.");
    WriteFile(Path("text.exa"), Text("this is not a zip file at all"));
    EXPECT_EQ(ExceptionMessage([&] { archive.Read(Path("text.exa")); }),
              "Unable to open Estab XML Archive (*.EXA) file.");

    // a member whose headers claim 4 GB is refused before anything is allocated
    WriteZip(Path("big.exa"), {{"Estab.xml", Text("<estab-data/>")}});
    std::vector<uint8_t> bytes = ReadFile(Path("big.exa"));
    // A central directory header has 46 fixed bytes, so this bound keeps the writes, which end at
    // i + 28, inside the file. Adding to i avoids the unsigned wrap that size() - 46 would give
    // for a short file.
    for (std::size_t i = 0; i + 46 <= bytes.size(); ++i) {
        // The uncompressed size is at offset 22 in a local header and at 24 in a central one. Both
        // become 0xF0F0F0F0, or 4042322160 bytes, so the two headers agree on the false size.
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 3 && bytes[i + 3] == 4)
            std::fill(bytes.begin() + i + 22, bytes.begin() + i + 26, 0xF0);
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] == 1 && bytes[i + 3] == 2)
            std::fill(bytes.begin() + i + 24, bytes.begin() + i + 28, 0xF0);
    }
    WriteFile(Path("big.exa"), bytes);
    EXPECT_EQ(ExceptionMessage([&] { archive.Read(Path("big.exa")); }), "Failed while trying to read from EXA file.");

    // a cut-off archive
    WriteZip(Path("cut.exa"), {{"Estab.xml", Text(std::string(5000, 'x'))}, {"Estab_Image_00001.bmp", Bmp(9, 0)}});
    bytes = ReadFile(Path("cut.exa"));
    // The zip directory is at the end of the file, so cutting off the second half loses its end.
    // The test accepts a failure while opening as well as one while reading.
    bytes.resize(bytes.size() / 2);
    WriteFile(Path("cut.exa"), bytes);
    const std::string message = ExceptionMessage([&] { archive.Read(Path("cut.exa")); });
    EXPECT_TRUE(message == "Unable to open Estab XML Archive (*.EXA) file." ||
                message == "Failed while trying to read from EXA file.")
        << message;
}

TEST_F(EstabArchiveTest, WritingRefusesNumbersThatCannotBeReadBackAndKeepsTheOldFile)
{
    WriteFile(Path("keep.exa"), Text("old"));
    // These are the nearest numbers outside the range on either side. 100000 would need six
    // digits, and a name with six digits is not recognised on reading.
    for (int32_t number : {-1, 100000}) {
        EstabArchive archive;
        archive.xmlText = "<a/>";
        archive.images[number].bitmap = Bitmap(2, 0);
        EXPECT_EQ(ExceptionMessage([&] { archive.Write(Path("keep.exa")); }),
                  "Estab image #" + std::to_string(number) + " cannot be written: image numbers run from 0 to 99999.");
        // The refusal must come before the target is replaced, so the earlier content is still
        // there.
        EXPECT_EQ(ReadFile(Path("keep.exa")), Text("old"));
    }
    EstabArchive archive;
    archive.xmlText = "<a/>";
    EXPECT_EQ(ExceptionMessage([&] { archive.Write(Path("no-such-folder/x.exa")); }),
              "Unable to open Estab XML Archive (*.EXA) file.");
}

TEST_F(EstabArchiveTest, ImageFoldersRoundTripAndSkipWhatDoesNotLoad)
{
    EstabImageMap images;
    images[5].bitmap = Bitmap(3, platform::RGB(9, 9, 9));
    images[40000].bitmap = Bitmap(6, platform::RGB(90, 0, 9));
    SaveImageFolder(Path("units_Images"), images);
    // It starts like a BMP but has no usable header. Loading a folder skips such a file and still
    // succeeds, whereas the same damage inside an archive is an error.
    WriteFile(Path("units_Images/Estab_Image_00006.bmp"), Text("BM but broken"));
    WriteFile(Path("units_Images/notes.txt"), Text("x"));

    EstabImageMap loaded;
    loaded[5].bitmap = Bitmap(1, 0); // a number already there keeps its bitmap
    EXPECT_TRUE(LoadImageFolder(Path("units_Images"), loaded));
    // Numbers 5 and 40000 remain. The broken picture and the notes file must not leave even an
    // empty entry behind.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(5).bitmap.Width(), 1);
    EXPECT_EQ(loaded.at(40000).bitmap, images.at(40000).bitmap);

    EstabImageMap none;
    EXPECT_FALSE(LoadImageFolder(Path("nowhere"), none));
    EXPECT_TRUE(none.empty());
}

TEST_F(EstabArchiveTest, ImageFolderWritesThatFailAreReported)
{
    EstabImageMap images;
    images[1].bitmap = Bitmap(2, 0);
    WriteFile(Path("blocked"), Text("a file where the folder should be"));
    EXPECT_EQ(ExceptionMessage([&] { SaveImageFolder(Path("blocked"), images); }),
              "Unable to write the image files: Estab_Image_00001.bmp");
    images[123456].bitmap = Bitmap(2, 0);
    // All numbers are checked before the first file is written, so the valid image 1 is not
    // written either, as the last check shows.
    EXPECT_EQ(ExceptionMessage([&] { SaveImageFolder(Path("fine"), images); }),
              "Estab image #123456 cannot be written: image numbers run from 0 to 99999.");
    EXPECT_FALSE(fs::exists(Path("fine/Estab_Image_00001.bmp")));
}

TEST_F(EstabArchiveTest, ExportsRefusePicturesThatShareANumber)
{
    EstabContext context;
    estabfixture::BuildSmallEstab(context);
    ExportOptions options;
    options.forces = options.vehicles = true;
    // the fixture's three pictures all carry number 0
    const std::string message = ExceptionMessage([&] { ExportEstabArchive(context, options, Path("x.exa")); });
    // Calling rfind with position 0 tests whether the message starts with this text. What follows
    // it is left open, because the third picture shares the number too.
    EXPECT_EQ(message.rfind("The pictures cannot be exported:\nImage objects 2 and 6 share the image number 0", 0), 0u)
        << message;
    EXPECT_FALSE(fs::exists(Path("x.exa")));
    EXPECT_THROW(ExportEstabXMLFile(context, options, Path("x.xml")), RWArchiveException_ImageNumbers);
    EXPECT_FALSE(fs::exists(Path("x.xml")));

    // Every picture gets its own object id as its number, except object 2, which gets -5. That
    // clears the duplicates and leaves a single complaint. The cast holds because the walk is
    // limited to ZRImage objects.
    for (EstabClassWalk walk(context, PodClassNo::ZRImage); !walk.AtEnd(); walk.Next())
        static_cast<ZRImage*>(walk.Current())->SetFileId(walk.Current()->GetObjectID() == 2 ? -5 : walk.Current()->GetObjectID());
    EXPECT_EQ(context.CheckImageNumbers(),
              std::vector<std::string>{"Image object 2 has the image number -5, which no image file name can carry (0 to 99999)"});
}

TEST_F(EstabArchiveTest, ArchiveAndFolderExportsImportBackToTheSameText)
{
    EstabContext source;
    estabfixture::BuildSmallEstab(source);
    // The fixture's pictures all share number 0, which an export refuses, so they are numbered by
    // object id first.
    for (EstabClassWalk walk(source, PodClassNo::ZRImage); !walk.AtEnd(); walk.Next())
        static_cast<ZRImage*>(walk.Current())->SetFileId(walk.Current()->GetObjectID());
    ExportOptions options;
    options.weapons = options.vehicles = options.radios = options.ammunition = options.forces =
        options.formationEffects = true;
    std::string expected;
    source.ExportXML(options, expected, nullptr);

    ExportEstabArchive(source, options, Path("all.exa"));
    EstabContext fromArchive;
    ImportEstabArchive(fromArchive, Path("all.exa"));
    EXPECT_FALSE(fromArchive.HasImportFailures());
    std::string text;
    fromArchive.ExportXML(options, text, nullptr);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole documents.
    EXPECT_TRUE(text == expected);

    ExportEstabXMLFile(source, options, Path("all.xml"));
    EXPECT_TRUE(fs::exists(Path("all_Images/Estab_Image_00002.bmp")));
    EstabImageMap images;
    // ImportXML takes the text and the pictures separately, so the image folder has to be loaded
    // before the import.
    LoadImageFolder(Path("all_Images"), images);
    const std::vector<uint8_t> bytes = ReadFile(Path("all.xml"));
    EstabContext fromFolder;
    fromFolder.ImportXML(std::string(bytes.begin(), bytes.end()), images);
    EXPECT_FALSE(fromFolder.HasImportFailures());
    // The string still holds the first export, so the comparison also relies on ExportXML
    // replacing its content.
    fromFolder.ExportXML(options, text, nullptr);
    EXPECT_TRUE(text == expected);
}

TEST_F(EstabArchiveTest, SaveReplacesTheFileAndOpenReadsItBack)
{
    EstabContext context;
    estabfixture::BuildSmallEstab(context);
    EXPECT_TRUE(context.Save(Path("small.hbe")));
    EstabContext reopened;
    reopened.Open(Path("small.hbe"));
    EXPECT_EQ(reopened.GetDataVersion(), 139);
    // the file's header: node data size 128, data version 139
    const std::vector<uint8_t> file = ReadFile(Path("small.hbe"));
    ASSERT_GE(file.size(), 32u);
    EXPECT_EQ(Le(file, 12, 4), 128u);
    EXPECT_EQ(Le(file, 20, 4), 139u);
    ExportOptions options;
    options.weapons = options.vehicles = options.forces = true;
    std::string a, b;
    context.ExportXML(options, a, nullptr);
    reopened.ExportXML(options, b, nullptr);
    EXPECT_TRUE(a == b);
    EstabContext missing;
    EXPECT_EQ(ExceptionMessage([&] { missing.Open(Path("none.hbe")); }), "Cannot open the estab file");
    EXPECT_EQ(ExceptionMessage([&] { context.Save(Path("no-such-folder/x.hbe")); }), "Cannot save the estab file");
}

TEST_F(EstabArchiveTest, APictureIsBlankOnlyWhenEveryPixelIsTheKeyOrEveryPixelZero)
{
    struct Case {
        std::vector<uint16_t> pixels;
        // 0xFF7F is 0x7FFF with its bytes swapped, and only the swapped form counts as the key.
        // The mixed cases put the odd pixel last and then first, so a check of one end alone would
        // fail.
        bool blank;
    } cases[] = {{{0xFF7F, 0xFF7F, 0xFF7F, 0xFF7F}, true},
                 {{0, 0, 0, 0}, true},
                 {{0xFF7F, 0xFF7F, 0xFF7F, 0}, false},
                 {{0, 0xFF7F, 0xFF7F, 0xFF7F}, false},
                 {{0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}, false}};
    for (const Case& c : cases) {
        EstabContext context;
        estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(context);
        // The fixture's tank picture has no pixels and would itself be counted as blank.
        e.tank->SetPicture(nullptr);
        CPtr<ZRImage> picture = new ZRImage();
        picture->SetObjectID(context.GetNextObjectID());
        context.Add(picture.Get());
        // SetPixels receives a pointer without a length, so the size comes first. Two by two
        // matches the four words of each case.
        picture->SetSize(2, 2);
        // the words as the pixel block holds them, low byte first
        std::vector<uint8_t> block;
        for (uint16_t word : c.pixels) {
            block.push_back(static_cast<uint8_t>(word));
            block.push_back(static_cast<uint8_t>(word >> 8));
        }
        std::vector<uint16_t> words(c.pixels.size());
        // Copying the bytes as they are keeps the block the same on any host: 0xFF7F is stored as
        // 7F FF.
        std::memcpy(words.data(), block.data(), block.size());
        picture->SetPixels(words.data());
        e.rifle->SetPicture(picture.Get());
        EXPECT_EQ(context.RemoveBlankPictures(), c.blank ? 1 : 0) << c.pixels[0] << " " << c.pixels[3];
        // Removing a blank picture must also clear the reference to it from the rifle.
        EXPECT_EQ(e.rifle->GetPicture() == nullptr, c.blank);
    }
    // a picture drawn all white is the blank key
    EstabContext context;
    estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(context);
    e.tank->SetPicture(nullptr);
    CPtr<ZRImage> white = new ZRImage();
    white->SetObjectID(context.GetNextObjectID());
    context.Add(white.Get());
    CopyBitmapToImage(platform::Image(3, 2, platform::RGB(255, 255, 255)), *white);
    e.rifle->SetPicture(white.Get());
    EXPECT_EQ(context.RemoveBlankPictures(), 1);
}

TEST_F(EstabArchiveTest, RepairsOfBlankPicturesAndBombardCapability)
{
    EstabContext context;
    estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(context);
    // the tank's picture has no pixels: blank; the rifle gets a real one
    CPtr<ZRImage> drawn = new ZRImage();
    drawn->SetObjectID(context.GetNextObjectID());
    context.Add(drawn.Get());
    // Red with one white corner: a single key pixel does not make a picture blank.
    CopyBitmapToImage(Bitmap(2, platform::RGB(255, 0, 0)), *drawn);
    e.rifle->SetPicture(drawn.Get());
    // This reference keeps the picture alive after the context has dropped it, so its object id
    // can still be read for the lookup below.
    CPtr<ZRImage> tankPicture(e.tank->GetPicture());
    ASSERT_NE(tankPicture.Get(), nullptr);
    EXPECT_EQ(context.RemoveBlankPictures(), 1);
    EXPECT_EQ(e.tank->GetPicture(), nullptr);
    EXPECT_EQ(e.rifle->GetPicture(), drawn.Get());
    EXPECT_EQ(context.FindObjectOrNull(tankPicture->GetObjectID(), PodClassNo::ZRImage), nullptr);
    EXPECT_EQ(context.RemoveBlankPictures(), 0);

    // The capability is changed in a local variable and takes effect only through SetCapability.
    EstabCapability onCall = e.axisArtillery->GetCapability(10);
    onCall.SetCapable(false);
    e.axisArtillery->SetCapability(10, onCall);
    EXPECT_EQ(context.FixBombardCapability(), 1);
    EXPECT_TRUE(e.axisArtillery->IsCapable(10));
    EXPECT_TRUE(e.axisArtillery->IsCapable(9));
    // A second run finds nothing left to repair, as with the blank pictures above.
    EXPECT_EQ(context.FixBombardCapability(), 0);
}

} // namespace
