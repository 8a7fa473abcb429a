// The real program and its library: the bundled establishment, the console
// compile, the command line and the functions other programs load.
#include "RosterwrightTestSupport.h"

#include "editors/estab/EstabArchive.h"
#include "editors/estab/EstabContext.h"
#include "estab/EstabRegistration.h"
#include "foundation/pod/PodRegistration.h"
#include "platform/xml.h"

#include <dlfcn.h>

namespace {

// Switches on the six categories of an export. Both sides of a text comparison are exported with
// these same options, so a difference in the text comes from the databases and not from the choice
// of content.
ExportOptions Everything()
{
    ExportOptions options;
    options.weapons = options.vehicles = options.radios = options.ammunition = options.forces =
        options.formationEffects = true;
    return options;
}

// Steps a walk over one class to its end and counts the stops. A class without records is at its
// end at once and gives 0.
int Count(EstabContext& context, int32_t classNumber)
{
    int n = 0;
    for (EstabClassWalk walk(context, classNumber); !walk.AtEnd(); walk.Next())
        ++n;
    return n;
}

// Takes the bundled source through the console compile, then through an archive and an XML file,
// and compares each result with one direct import made in this process.
TEST_F(RosterwrightTest, BundledEstablishmentCompilesAndReopensWithEveryRecord)
{
    CopyBundled("Corps");
    const ProgramRun run = Rosterwright({"-compile", "Corps.xml"});
    // Fatal, because everything below opens the Corps.hbe that this run writes. Both output
    // streams go into the message.
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // With a start position of 0, rfind can match only at the front, so a result of 0 means
    // "begins with" and anything else is npos. This pins the order of the first progress lines,
    // while the later ones are looked for wherever they stand.
    EXPECT_EQ(run.out.rfind("Loading XML from Corps.xml\nLoading images from Corps_Images\n  141 images loaded\nCompiling estabs\nParsing XML\nImporting images\n",
                            0),
              0u)
        << run.out;
    // The leading blanks are part of the match: without them a count such as 160 would pass as 60.
    EXPECT_NE(run.out.find("  60 weapons imported\n"), std::string::npos);
    EXPECT_NE(run.out.find("  84 forces imported\n"), std::string::npos);
    EXPECT_EQ(run.out.find("FAILED"), std::string::npos);
    EXPECT_NE(run.out.find("Saving estab file to Corps.hbe\n"), std::string::npos);

    EstabContext compiled;
    compiled.Open((folder / "Corps.hbe").string());
    // every record of the source is in the database
    const auto source = platform::XmlDocument::Parse(ReadText(kSource));
    // Pairs an element name of the source with the class its records have in the database. A new
    // kind of record needs a row here to be counted.
    const struct {
        const char* element;
        int32_t classNumber;
    } kinds[] = {{"side", PodClassNo::EstabSide},       {"nation", PodClassNo::EstabNation},
                 {"service", PodClassNo::EstabService}, {"force", PodClassNo::EstabForce},
                 {"weapon", PodClassNo::EstabWeapon},   {"vehicle", PodClassNo::EstabVehicle},
                 {"radio", PodClassNo::EstabRadio},     {"ammo", PodClassNo::EstabAmmo},
                 {"formation-effects", PodClassNo::EstabFormationEffects},
                 {"image", PodClassNo::ZRImage}};
    for (const auto& kind : kinds) {
        // list entries and performances name their records by other attributes
        const std::size_t inSource = source->SelectNodes(std::string("//") + kind.element + "[@id]").size();
        // A wrong count doesn't stop the loop, so the element name in the message tells which row
        // failed.
        EXPECT_EQ(Count(compiled, kind.classNumber), static_cast<int>(inSource)) << kind.element;
    }
    // a corps battle's worth: two sides, all formation types, many weapons and unit types
    EXPECT_EQ(Count(compiled, PodClassNo::EstabSide), 2);
    // The loop above only compares two counts with each other, and 0 on both sides would satisfy
    // it. These fixed numbers would not.
    EXPECT_EQ(Count(compiled, PodClassNo::EstabFormationEffects), 13);
    EXPECT_GE(Count(compiled, PodClassNo::EstabWeapon), 40);
    EXPECT_GE(Count(compiled, PodClassNo::EstabForce), 40);

    // the reopened database holds what a direct import of the source holds
    EstabImageMap images;
    // The map has to be filled before the import, which looks up the pictures of its records in
    // it.
    LoadImageFolder((folder / "Corps_Images").string(), images);
    EstabContext direct;
    direct.ImportXML(ReadText(kSource), images);
    std::string expected, text;
    // This text is the yardstick for the three comparisons below. The string text is handed to one
    // export after another without being cleared, so the comparisons also rely on ExportXML
    // replacing what it held.
    direct.ExportXML(Everything(), expected, nullptr);
    compiled.ExportXML(Everything(), text, nullptr);
    // Compared inside EXPECT_TRUE, so a mismatch reports only false; EXPECT_EQ would print both
    // complete documents.
    EXPECT_TRUE(text == expected);

    // through an archive and back
    ExportEstabArchive(compiled, Everything(), (folder / "Corps.exa").string());
    // A fresh context, so that what it exports can have come only from the archive.
    EstabContext fromArchive;
    ImportEstabArchive(fromArchive, (folder / "Corps.exa").string());
    EXPECT_FALSE(fromArchive.HasImportFailures());
    fromArchive.ExportXML(Everything(), text, nullptr);
    EXPECT_TRUE(text == expected);

    // and through an XML file with its image folder, compiled again
    ExportEstabXMLFile(compiled, Everything(), (folder / "Again.xml").string());
    // The bare name works because Rosterwright() changes into the test's folder first, where the
    // export has just put the file.
    ASSERT_EQ(Rosterwright({"-compile", "Again.xml"}).status, 0);
    EstabContext again;
    again.Open((folder / "Again.hbe").string());
    again.ExportXML(Everything(), text, nullptr);
    EXPECT_TRUE(text == expected);
}

// Runs no program: it opens the database that already lies in Estabs below the program folder, so
// it depends on the build having put one there.
TEST_F(RosterwrightTest, TheBuildCompiledTheBundledEstablishmentAndShipsTheStyleSheet)
{
    EstabContext compiled;
    compiled.Open(kProgramDir + "/Estabs/Corps1944.hbe");
    std::string html;
    compiled.ExportHTML(Everything(), html, kProgramDir);
    EXPECT_NE(html.find("Panzer IV Ausf H"), std::string::npos);
    EXPECT_NE(html.find("Grenadier Kompanie"), std::string::npos);
}

// Spoils one number in a copy of the source and checks that the run fails and an existing database
// keeps its contents.
TEST_F(RosterwrightTest, AFailedRecordWritesNoDatabaseAndFailsTheRun)
{
    CopyBundled("Corps");
    std::string source = ReadText(folder / "Corps.xml");
    const std::string from = "<muzzle-velocity>760</muzzle-velocity>";
    // Only the first match is changed, which is why exactly one weapon is expected to fail. If the
    // source no longer had this value, find would give npos and replace would throw, ending the
    // test instead of compiling an unspoiled file.
    source.replace(source.find(from), from.size(), "<muzzle-velocity>fast</muzzle-velocity>");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(folder / "Corps.xml", std::ios::binary) << source;
    // Stands in for the result of an earlier compile. With a known text in it, a file left alone
    // can be told from one that was rewritten or removed.
    std::ofstream(folder / "Corps.hbe") << "older";
    const ProgramRun run = Rosterwright({"-compile", "Corps.xml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Node 'muzzle-velocity' is not a valid int"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  1 weapon FAILED to import\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Saving"), std::string::npos);
    EXPECT_EQ(ReadText(folder / "Corps.hbe"), "older");
}

TEST_F(RosterwrightTest, CommandLineErrorsAndCompileFailures)
{
    // One run with its complete expected output. Both streams are compared whole, so an extra
    // line, or a message on the wrong stream, fails the case.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"/compile"}, 1, "", "Rosterwright: Command line error:\nERROR: Missing: Name of file to compile.\n\n"},
        {{"compile", "units.xml"},
         1,
         "",
         "Rosterwright: Command line error:\nERROR: Don't know what to do with \"compile\"\n"
         "ERROR: Don't know what to do with \"units.xml\"\n\n"},
        {{"-Compile", "units.xml"},
         1,
         "",
         "Rosterwright: Command line error:\nERROR: Unknown option: -Compile\n"
         "ERROR: Don't know what to do with \"units.xml\"\n\n"},
        {{"-compile", "units.txt"}, 1, "units.txt is not a legal estab XML file\n", ""},
        // a file directly below "/" is a file, not an option
        {{"-compile", "/halberd-no-such-case.xml"},
         1,
         "Loading XML from /halberd-no-such-case.xml\nERROR: Cannot read the file /halberd-no-such-case.xml\n",
         ""},
        {{"/case.xml"}, 1, "", "Rosterwright: Command line error:\nERROR: Don't know what to do with \"/case.xml\"\n\n"},
        // the dialog needs a display
        {{},
         1,
         "",
         "Rosterwright: the dialog needs a display (DISPLAY or WAYLAND_DISPLAY); without one, compile with -compile "
         "file.xml\n"},
    };
    for (const Case& c : cases) {
        // The prefix lands directly before the program's path, so env drops the variables for that
        // program alone. Without it, the case with no arguments would depend on whether the tests
        // run on a desktop.
        const ProgramRun run = Rosterwright(c.arguments, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ");
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.out, c.out) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(run.err, c.err) << ::testing::PrintToString(c.arguments);
    }
    // The upper-case ending passes the name check that stopped units.txt: the run gets as far as
    // reading the file.
    const ProgramRun missing = Rosterwright({"-compile", "missing.XML"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "Loading XML from missing.XML\nERROR: Cannot read the file missing.XML\n");
    // a relative name is below the folder the program was started in
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "sub/units.XML") << "<estab-data version=\"3\"><ammo id=\"4\"><name>a</name>"
                                                "<description/><min-order-qty>1</min-order-qty>"
                                                "<min-order-weight>2.5</min-order-weight></ammo></estab-data>";
    const ProgramRun relative = Rosterwright({"-compile", "sub/units.XML"});
    EXPECT_EQ(relative.status, 0) << relative.out;
    // Both other names come from the source's name without its ending: sub/units.XML gives
    // sub/units_Images and sub/units.hbe. The image folder doesn't exist here, which counts as 0
    // images and not as an error. Kinds without records print their heading but no count.
    EXPECT_EQ(relative.out, "Loading XML from sub/units.XML\nLoading images from sub/units_Images\n  0 images loaded\n"
                            "Compiling estabs\nParsing XML\nImporting images\nImporting formation effects\n"
                            "Importing ammo\n  1 ammo item imported\nImporting weapons\nImporting vehicles\n"
                            "Importing radios\nImporting sides\nImport complete\nSaving estab file to sub/units.hbe\n");
    EXPECT_TRUE(fs::exists(folder / "sub/units.hbe"));
    std::ofstream(folder / "bad.xml") << "<estab-data version=\"2\"/>";
    const ProgramRun version = Rosterwright({"-compile", "bad.xml"});
    EXPECT_EQ(version.status, 1);
    EXPECT_NE(version.out.find("ERROR: Cannot process file - only version 3 is supported\n"), std::string::npos)
        << version.out;
    EXPECT_FALSE(fs::exists(folder / "bad.hbe"));
}

// The library as another program sees it.
class RosterwrightLibrary : public RosterwrightTest {
protected:
    // The base class comes first because it makes the folder. RTLD_NOW resolves the library's
    // functions while loading, so a missing one shows up here and not in the middle of a test. A
    // failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override
    {
        RosterwrightTest::SetUp();
        library = ::dlopen((kProgramDir + "/librosterwright.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
    }
    // Runs even when SetUp failed, hence the check for null. Pointers obtained from Function() are
    // dead once the library is closed.
    void TearDown() override
    {
        if (library)
            ::dlclose(library);
        RosterwrightTest::TearDown();
    }
    // F is a plain function type such as bool(Handle). The cast can't check it against the
    // library, so the type written at the call must match the exported function. A missing name is
    // reported and returned as null, which the caller must test before calling.
    template <class F>
    F* Function(const char* name)
    {
        void* symbol = ::dlsym(library, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<F*>(symbol);
    }
    void* library = nullptr;
};

const char kSmallDocument[] = "<?xml version='1.0'?><estab-data version=\"3\">"
                              "<ammo id=\"4\"><name>7.92x57mm</name><description>Ball</description>"
                              "<min-order-qty>1500</min-order-qty><min-order-weight>39.0</min-order-weight></ammo>"
                              "</estab-data>";

TEST_F(RosterwrightLibrary, ExportedFunctionsCreateImportSaveOpenAndClose)
{
    using Handle = EstabContext*;
    auto* createEstab = Function<bool(Handle*)>("CreateEstab");
    auto* openEstab = Function<bool(const char*, Handle*)>("OpenEstab");
    auto* saveEstab = Function<bool(Handle, const char*)>("SaveEstab");
    auto* closeEstab = Function<bool(Handle)>("CloseEstab");
    auto* importEstabXML = Function<bool(Handle, const char*, const char*)>("ImportEstabXML");
    auto* getSomething = Function<bool(char*, unsigned)>("GetSomething");
    // Function() reports a missing name without stopping the test; this stops it before a null
    // pointer is called.
    ASSERT_TRUE(createEstab && openEstab && saveEstab && closeEstab && importEstabXML && getSomething);
    // the last reserved entry goes by its C++ name, which carries its argument types
    for (const char* reserved :
         {"OpenEXAFile", "SaveEXAFile", "_Z15EXA_GetEstabXMLP10_EXAHandlePP13_StringHandle"}) {
        auto* entry = Function<bool(void*, void*)>(reserved);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry(nullptr, nullptr)) << reserved;
    }
    // The plain name must not be found, only the one with its argument types. LaunchRosterwright
    // is looked up but not called.
    EXPECT_EQ(::dlsym(library, "EXA_GetEstabXML"), nullptr);
    EXPECT_NE(::dlsym(library, "LaunchRosterwright"), nullptr);

    Handle handle = nullptr;
    ASSERT_TRUE(createEstab(&handle));
    ASSERT_NE(handle, nullptr);
    EXPECT_TRUE(importEstabXML(handle, kSmallDocument, ""));
    // a bad document changes nothing and is refused
    EXPECT_FALSE(importEstabXML(handle, "<estab-data version=\"2\"/>", nullptr));
    // a record that fails is a failed import
    const std::string failing = std::string(kSmallDocument).replace(std::string(kSmallDocument).find("1500"), 4, "many");
    // The index is found in one copy of the text and used in another, which works because both are
    // equal. "1500" becomes "many", which is not a number.
    EXPECT_FALSE(importEstabXML(handle, failing.c_str(), nullptr));
    const std::string file = (folder / "small.hbe").string();
    EXPECT_TRUE(saveEstab(handle, file.c_str()));
    EXPECT_FALSE(saveEstab(handle, (folder / "none/x.hbe").string().c_str()));
    EXPECT_TRUE(closeEstab(handle));
    EXPECT_TRUE(closeEstab(nullptr));

    Handle opened = nullptr;
    ASSERT_TRUE(openEstab(file.c_str(), &opened));
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(closeEstab(opened));
    // A made-up address that is only compared, never followed: a failed open must leave the
    // caller's handle as it was.
    Handle untouched = reinterpret_cast<Handle>(0x1234);
    EXPECT_FALSE(openEstab((folder / "missing.hbe").string().c_str(), &untouched));
    EXPECT_EQ(untouched, reinterpret_cast<Handle>(0x1234));

    // the file the library wrote is a database this program reads
    EstabContext context;
    context.Open(file);
    // One record, although three imports were tried on the handle before it was saved.
    EXPECT_EQ(Count(context, PodClassNo::EstabAmmo), 1);

    char buffer[16];
    // The text has 12 characters and needs 13 with its terminator, so a size of 12 is refused and
    // 13 just fits. The filler shows that the refusal wrote nothing at the front and that the
    // success didn't write past index 12.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_FALSE(getSomething(buffer, 12));
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_TRUE(getSomething(buffer, 13));
    EXPECT_STREQ(buffer, "hello world!");
    EXPECT_EQ(buffer[13], 'x');
}

TEST_F(RosterwrightLibrary, ImportWithAnImageFolderResolvesPictures)
{
    using Handle = EstabContext*;
    auto* createEstab = Function<bool(Handle*)>("CreateEstab");
    auto* closeEstab = Function<bool(Handle)>("CloseEstab");
    auto* importEstabXML = Function<bool(Handle, const char*, const char*)>("ImportEstabXML");
    CopyBundled("Corps");
    const std::string source = ReadText(folder / "Corps.xml");
    Handle handle = nullptr;
    ASSERT_TRUE(createEstab(&handle));
    // The folder is given as a full path because the library runs inside the test process, which
    // never changes into the test's folder.
    EXPECT_TRUE(importEstabXML(handle, source.c_str(), (folder / "Corps_Images").string().c_str()));
    EXPECT_TRUE(closeEstab(handle));
    // without pictures the records that show them fail
    ASSERT_TRUE(createEstab(&handle));
    EXPECT_FALSE(importEstabXML(handle, source.c_str(), ""));
    EXPECT_TRUE(closeEstab(handle));
}

} // namespace
