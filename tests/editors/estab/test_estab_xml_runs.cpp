/*
 * Checks what an import or export run does as a whole, apart from the content of most record
 * kinds. An import parses the text, checks the version and the ids, takes in the records stage by
 * stage, and then logs a summary from its counters. Failures fall into two groups: those of the
 * document throw before any record is stored, and those of a single record are logged and counted
 * while the run goes on. Further tests cover how ids are given out and looked up, how enum values
 * without a name are written, and how a style sheet turns an export into HTML. Formation effects
 * serve as the sample record in most of them.
 */
#include "EstabXMLTestSupport.h"

#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLEnum.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "estab/EstabFormationEffects.h"
#include "foundation/pod/PodBlob.h"
#include "platform/system.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// A complete formation-effects element; `id` is the whole attribute text ("" for none).
std::string Formation(const std::string& idAttribute, const std::string& type = "line")
{
    // The id attribute is pasted in as it stands, so a caller can leave it out or give a bad one,
    // while the type is put between quotes here. The other values are fixed, and a later test
    // relies on the depth of 3.0.
    return "<formation-effects " + idAttribute + " type=\"" + type +
           "\"><moving-cohesion-level>0.5</moving-cohesion-level><frontage-per-man>2.0</frontage-per-man>"
           "<depth-per-man>3.0</depth-per-man>"
           "<firing-percentages><front>1.0</front><left>0.5</left><right>0.5</right><rear>0.0</rear></firing-percentages>"
           "<target-percentages><front>1.0</front><left>0.25</left><right>0.25</right><rear>0.75</rear></target-percentages>"
           "<security><front>max</front><left>normal</left><right>normal</right><rear>min</rear></security>"
           "</formation-effects>";
}

EstabFormationEffects* RunsFormationOf(EstabContext& context, int32_t id)
{
    // The cast turns a null and an object of another class alike into null, so callers can simply
    // compare with nullptr.
    return dynamic_cast<EstabFormationEffects*>(context.GetObject(PodClassNo::EstabFormationEffects, id));
}

} // namespace

class EstabXMLRunsTest : public EstabXMLTest {};

TEST_F(EstabXMLRunsTest, ObjectErrorLinesAndLogger)
{
    EXPECT_EQ(EstabXMLLogger::FormatObjectError("weapon", 12, "bad"), "ERROR: object 12 (weapon): bad");
    // An id of -1 stands for a record that has no known object yet and is shown as a question
    // mark.
    EXPECT_EQ(EstabXMLLogger::FormatObjectError("formation effects", -1, "bad"),
              "ERROR: object ? (formation effects): bad");

    EstabContext context;
    RecordingLogger logger;
    context.SetLogger(&logger);
    context.Log("Parsing XML");
    context.LogObjectError("ammo", -1, "Required node name missing on a ammo element");
    const std::vector<std::string> expected = {"Parsing XML",
                                               "ERROR: object ? (ammo): Required node name missing on a ammo element"};
    EXPECT_EQ(logger.lines, expected);
    // Each line goes both to the attached logger and into the context's own log, and the two must
    // agree.
    EXPECT_EQ(context.GetLog(), expected);
    context.ClearLog();
    EXPECT_TRUE(context.GetLog().empty());
}

TEST_F(EstabXMLRunsTest, SummaryLines)
{
    struct Case {
        EstabXMLKind kind;
        int32_t imported, failed;
        std::vector<std::string> lines;
    };
    // The imported line appears as soon as either counter is above zero, so 0 imported with 1
    // failed still gives two lines. The failed line needs a failure, and two zeros give nothing.
    // The singular is used for exactly 1, so 0 takes the plural.
    const Case cases[] = {
        {kXMLKindWeapon, 1, 2, {"  1 weapon imported", "  2 weapons FAILED to import"}},
        {kXMLKindAmmo, 3, 1, {"  3 ammo items imported", "  1 ammo item FAILED to import"}},
        {kXMLKindFormationEffects, 0, 1, {"  0 formation effects imported", "  1 formation effect FAILED to import"}},
        {kXMLKindImage, 2, 0, {"  2 images imported"}},
        {kXMLKindSide, 0, 0, {}},
    };
    for (const Case& c : cases) {
        EstabContext context;
        context.LogKindCounts(EstabContext::GetCountLabel(c.kind), {c.imported, c.failed});
        EXPECT_EQ(context.GetLog(), c.lines) << EstabContext::GetCountLabel(c.kind);
    }
    const char* labels[] = {"image", "weapon", "vehicle", "radio", "ammo item",
                            "side",  "nation", "service", "force", "formation effect"};
    // The enum value is the index into the labels, so the list must keep the order of the enum and
    // hold kXMLKindCount entries. A new kind without a label would make the loop read past the
    // end.
    for (int k = 0; k < kXMLKindCount; ++k)
        EXPECT_STREQ(EstabContext::GetCountLabel(static_cast<EstabXMLKind>(k)), labels[k]);
}

TEST_F(EstabXMLRunsTest, EmptyRootImportsNothingAndWarns)
{
    EstabContext context;
    EstabImageMap images;
    context.ImportXML(Document(""), images);
    // The whole log is compared, which fixes the order of the stages. Sides come last, and the
    // unit types nested in them name their equipment by object id, so weapons and vehicles have to
    // be there first.
    const std::vector<std::string> expected = {"Parsing XML", "Importing images", "Importing formation effects",
                                               "Importing ammo", "Importing weapons", "Importing vehicles",
                                               "Importing radios", "Importing sides", "Import complete",
                                               "Warning: No items at all were found to import"};
    EXPECT_EQ(context.GetLog(), expected);
    EXPECT_TRUE(context.AllCountsZero());
    EXPECT_FALSE(context.HasImportFailures());
    // The parsed document is released at the end of a run, as it is after the failures tested
    // below.
    EXPECT_EQ(context.GetDocument(), nullptr);
}

TEST_F(EstabXMLRunsTest, DocumentFailuresStopBeforeAnythingIsImported)
{
    struct Case {
        std::string text;
        std::string message;
    };
    // A valid record goes along in the first three cases, so that finding no objects afterwards
    // means the run stopped before importing and not that there was nothing to import.
    const std::string body = Formation("id=\"4\"");
    // The version must be written exactly as 3, so "3.0" is refused like a missing one. In the
    // third case the bad id stands after the valid record, which shows that the ids are checked
    // over the document before the first record is stored.
    const Case cases[] = {
        {"<estab-data version=\"3.0\">" + body + "</estab-data>", "Cannot process file - only version 3 is supported"},
        {"<estab-data>" + body + "</estab-data>", "Cannot process file - only version 3 is supported"},
        {Document(body + "<image id=\"x1\" file-id=\"2\"/>"), "Node 'id' is not a valid integer"},
        {"<estab-data version=\"3\">", ""},
    };
    for (const Case& c : cases) {
        EstabContext context;
        EstabImageMap images;
        const std::string message = ExceptionMessage([&] { context.ImportXML(c.text, images); });
        // An empty message marks the parse error. Its ending comes from the XML parser, so just
        // the start of the text is compared.
        if (c.message.empty())
            EXPECT_EQ(message.rfind("Cannot parse XML: ", 0), 0u) << message;
        else
            EXPECT_EQ(message, c.message);
        // CPodPersistent is a common base class, so this count covers other kinds of object
        // besides formation effects.
        EXPECT_EQ(context.CountObjects(PodClassNo::CPodPersistent), 0);
        EXPECT_EQ(context.GetLog(), std::vector<std::string>{"Parsing XML"});
        EXPECT_EQ(context.GetDocument(), nullptr);
    }
}

TEST_F(EstabXMLRunsTest, RecordWithoutIdTakesOnePastTheLargestIdInTheDocument)
{
    EstabContext context;
    EstabImageMap images;
    // The record without an id stands before the one with 12 and still gets 13. The largest id is
    // therefore found over the whole document first, and not while the records are read.
    context.ImportXML(Document(Formation("id=\"5\"") + Formation("") + Formation("id=\"12\"")), images);
    EXPECT_EQ(context.GetCounts(kXMLKindFormationEffects).imported, 3);
    EXPECT_NE(RunsFormationOf(context, 5), nullptr);
    EXPECT_NE(RunsFormationOf(context, 12), nullptr);
    EXPECT_NE(RunsFormationOf(context, 13), nullptr);
    EXPECT_EQ(context.CountObjects(PodClassNo::EstabFormationEffects), 3);
    // The counter stands one past the id just given out, 13.
    EXPECT_EQ(context.GetNextNewID(), 14);
}

TEST_F(EstabXMLRunsTest, ImportingTwiceUpdatesInPlace)
{
    EstabContext context;
    EstabImageMap images;
    context.ImportXML(Document(Formation("id=\"5\"") + Formation("id=\"6\"", "vee")), images);
    // Changes the stored depth away from the 3.0 of the text, so the check below can tell a record
    // that was written again from one that was merely left in place.
    RunsFormationOf(context, 5)->SetDepthPerMan(CPodFloat(9));
    context.ImportXML(Document(Formation("id=\"5\"") + Formation("id=\"6\"", "vee")), images);
    EXPECT_EQ(context.CountObjects(PodClassNo::EstabFormationEffects), 2);
    EXPECT_EQ(RunsFormationOf(context, 5)->GetDepthPerMan(), CPodFloat(3));
    // the counters add up over runs; the caller clears them
    EXPECT_EQ(context.GetCounts(kXMLKindFormationEffects).imported, 4);
    context.ClearCounts();
    EXPECT_TRUE(context.AllCountsZero());
}

TEST_F(EstabXMLRunsTest, IdOfAnotherClassFailsOnlyThatRecord)
{
    EstabContext context;
    // Takes id 7 for an object of another class before the import asks for it.
    CPtr<CPodBlob> blob = new CPodBlob();
    blob->SetObjectID(7);
    context.Add(blob.Get());
    EstabImageMap images;
    context.ImportXML(Document(Formation("id=\"7\"") + Formation("id=\"8\"")), images);
    // The record never got an object, so the line shows a question mark and the id appears in the
    // message alone.
    EXPECT_TRUE(LogHas(context, "ERROR: object ? (formation effects): Unable to locate the EstabFormationEffects with "
                                "object ID 7.  A CPodBlob already exists with that object ID"));
    EXPECT_EQ(context.GetCounts(kXMLKindFormationEffects).imported, 1);
    EXPECT_EQ(context.GetCounts(kXMLKindFormationEffects).failed, 1);
    EXPECT_TRUE(context.HasImportFailures());
    EXPECT_NE(RunsFormationOf(context, 8), nullptr);
    EXPECT_TRUE(LogHas(context, "  1 formation effect imported"));
    EXPECT_TRUE(LogHas(context, "  1 formation effect FAILED to import"));
}

TEST_F(EstabXMLRunsTest, IdsTheDatabaseCannotHoldAreRefusedNotWrapped)
{
    EstabContext context;
    EstabImageMap images;
    // Negative ids and 2147483647, the largest 32-bit signed value, are refused. The refused ones
    // must not raise the counter either: the largest id kept is 3, so the record without an id
    // becomes 4.
    context.ImportXML(Document(Formation("id=\"-1\"") + Formation("id=\"2147483647\"") + Formation("id=\"-5\"") +
                               Formation("id=\"3\"") + Formation("")),
                      images);
    EXPECT_TRUE(LogHas(context, "ERROR: object ? (formation effects): Object ID -1 is out of range"));
    EXPECT_TRUE(LogHas(context, "ERROR: object ? (formation effects): Object ID 2147483647 is out of range"));
    EXPECT_TRUE(LogHas(context, "ERROR: object ? (formation effects): Object ID -5 is out of range"));
    EXPECT_EQ(context.GetCounts(kXMLKindFormationEffects).failed, 3);
    EXPECT_EQ(context.GetCounts(kXMLKindFormationEffects).imported, 2);
    // the record without an id follows the largest id that could be kept
    EXPECT_NE(RunsFormationOf(context, 4), nullptr);
    EXPECT_EQ(context.CountObjects(PodClassNo::EstabFormationEffects), 2);

    // At the very top a record without an id finds no id left.
    EstabContext top;
    // 2147483646 is the highest id accepted. One past it would be 2147483647, which is out of
    // range, so the second record fails instead of wrapping round to a negative id.
    top.ImportXML(Document(Formation("id=\"2147483646\"") + Formation("")), images);
    EXPECT_NE(RunsFormationOf(top, 2147483646), nullptr);
    EXPECT_TRUE(LogHas(top, "ERROR: object ? (formation effects): No free object ID is left"));
    EXPECT_EQ(top.GetCounts(kXMLKindFormationEffects).failed, 1);
    EXPECT_EQ(top.CountObjects(PodClassNo::EstabFormationEffects), 1);
}

TEST_F(EstabXMLRunsTest, FindObjectByClass)
{
    EstabContext context;
    CPtr<EstabFormationEffects> record = new EstabFormationEffects();
    record->SetObjectID(3);
    context.Add(record.Get());
    EXPECT_EQ(context.FindObject(3, PodClassNo::EstabFormationEffects), record.Get());
    // A base class number finds the record as well, so a caller may ask for a family of classes.
    EXPECT_EQ(context.FindObject(3, PodClassNo::CPodPersistent), record.Get());
    EXPECT_EQ(context.FindObjectOrNull(4, PodClassNo::EstabFormationEffects), nullptr);
    EXPECT_EQ(ExceptionMessage([&] { context.FindObject(4, PodClassNo::EstabFormationEffects); }),
              "Unable to locate the EstabFormationEffects with object ID 4.  No object exists at all with that ID.");
    // The OrNull form gives null just for an id that is not in use. An id held by another class
    // throws here too, so callers cannot mistake a clash for a free id.
    EXPECT_EQ(ExceptionMessage([&] { context.FindObjectOrNull(3, PodClassNo::CPodBlob); }),
              "Unable to locate the CPodBlob with object ID 3.  A EstabFormationEffects already exists with that "
              "object ID");
}

TEST_F(EstabXMLRunsTest, FreshIdsFollowTheLargerCounter)
{
    EstabContext context;
    // the database's own counter starts at 1 and leads while the run's is smaller
    EXPECT_EQ(context.TakeFreshObjectID(), 1);
    EXPECT_EQ(context.TakeFreshObjectID(), 2);
    // Ids taken from the database's counter leave the run's counter at 0, where it stands before
    // an import has set it.
    EXPECT_EQ(context.GetNextNewID(), 0);
}

namespace {

// A folder that lives as long as the object. It must not be copied, since the destructor of the
// copy would delete the folder while the first object still uses it.
struct TempFolder {
    TempFolder()
    {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/estabxml-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next call reads the file.
        std::ofstream(path + "/" + name) << text;
    }
    std::string path;
};

// Puts out one paragraph with the type of each formation-effects element under the root. The XML
// declaration must follow the opening parenthesis directly, because XML allows it nowhere but at
// the very start.
const char kStyleSheet[] = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml"/>
<xsl:template match="/estab-data">
<html><body><xsl:for-each select="formation-effects"><p><xsl:value-of select="@type"/></p></xsl:for-each></body></html>
</xsl:template>
</xsl:stylesheet>
)";

} // namespace

TEST_F(EstabXMLRunsTest, HtmlExportUsesTheStyleSheetOfTheGivenFolderOnly)
{
    EstabContext context;
    CPtr<EstabFormationEffects> record = new EstabFormationEffects();
    record->SetFormationType(kFormationVee);
    context.Add(record.Get());
    ExportOptions options;
    options.formationEffects = true;

    TempFolder programFolder;
    // The name is in capitals here and in mixed case further down, so the search in the folder
    // must ignore case.
    programFolder.Write("ROSTERWRIGHT.XSL", kStyleSheet);
    std::string html;
    context.ExportHTML(options, html, programFolder.path);
    EXPECT_NE(html.find("<html><body><p>vee</p></body></html>"), std::string::npos) << html;
    EXPECT_EQ(context.GetDocument(), nullptr);

    // one in the working directory is never taken
    TempFolder empty;
    TempFolder work;
    // The working directory gets a usable style sheet while the folder passed in stays empty, so a
    // fallback to the working directory would show up as a missing error.
    work.Write("Rosterwright.xsl", kStyleSheet);
    const std::string previous = platform::GetCurrentDirectory();
    ASSERT_TRUE(platform::SetCurrentDirectory(work.path));
    const std::string message = ExceptionMessage([&] { context.ExportHTML(options, html, empty.path); });
    // The working directory belongs to the whole process. It is put back before the message is
    // checked and before the temporary folder is removed, and ExceptionMessage catches the
    // exception so that this statement is reached.
    platform::SetCurrentDirectory(previous);
    EXPECT_EQ(message, "Cannot find the style sheet Rosterwright.xsl in the program's folder");

    // a style sheet that is not XML fails as a parse error, and the export's document goes
    TempFolder broken;
    broken.Write("Rosterwright.xsl", "<xsl:stylesheet");
    EXPECT_THROW(context.ExportHTML(options, html, broken.path), RWException_CantParseXML);
    EXPECT_EQ(context.GetDocument(), nullptr);
}

TEST_F(EstabXMLRunsTest, ValuesWithoutANameTravelAsTheirNumber)
{
    EstabContext context;
    // vehicle type 0 is a valid model value that the names leave out
    EXPECT_EQ(context.EnumText(XMLEnum_EstabVehicleType, 0), "0");
    EXPECT_EQ(context.EnumText(XMLEnum_EstabVehicleType, 8), "car");
    EXPECT_EQ(context.EnumValue(XMLEnum_EstabVehicleType, "0"), 0);
    EXPECT_EQ(context.EnumValue(XMLEnum_EstabVehicleType, "car"), 8);
    // One entry for writing 0 and one for reading "0"; the two calls for "car" have a name to use
    // and log nothing.
    EXPECT_EQ(context.GetLog().size(), 2u);
    EXPECT_NE(context.GetLog()[0].find("EstabVehicleType has no name for the value 0; written as the number"),
              std::string::npos);
    // only the plain number of a value without a name: "8" has a name, "07" is not plain
    EXPECT_THROW(context.EnumValue(XMLEnum_EstabVehicleType, "8"), RWException_BadEnumString);
    EXPECT_THROW(context.EnumValue(XMLEnum_EstabVehicleType, " 0"), RWException_BadEnumString);
    EXPECT_THROW(context.EnumValue(XMLEnum_EstabMilSymType, "07"), RWException_BadEnumString);
    // The value 7 has no name in this enum, so its plain number is accepted where "07" was
    // refused.
    EXPECT_EQ(context.EnumValue(XMLEnum_EstabMilSymType, "7"), 7);
    EXPECT_THROW(context.EnumValue(XMLEnum_bool, "Yes"), RWException_BadEnumString);
    // the descriptor's own look-ups stay strict
    EXPECT_THROW(XMLEnum_EstabVehicleType.NameOf(0), RWException_BadEnumValue);
}

TEST_F(EstabXMLRunsTest, ShippedStyleSheetMakesAPage)
{
    // Climbs from this source file to the root of the tree: the first parent is the file's own
    // folder, and three more lead past estab, editors and tests. Moving the file to another depth
    // breaks the path.
    const std::string folder =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "src/editors/estab";
    EstabContext context;
    CPtr<EstabFormationEffects> record = new EstabFormationEffects();
    record->SetFormationType(kFormationLine);
    context.Add(record.Get());
    ExportOptions options;
    options.formationEffects = true;
    std::string html;
    context.ExportHTML(options, html, folder);
    EXPECT_EQ(html.rfind("<html>", 0), 0u) << html;
    EXPECT_NE(html.find("<h1>Formation effects</h1>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>line</td>"), std::string::npos) << html;
    // The test never sets these four values, so the text shows what a new record starts with.
    EXPECT_NE(html.find("normal, normal, normal, normal"), std::string::npos) << html;
}

TEST_F(EstabXMLRunsTest, StandardOutputLogger)
{
    EstabXMLLogger_Stdout logger;
    EstabContext context;
    context.SetLogger(&logger);
    ::testing::internal::CaptureStdout();
    context.Log("Importing ammo");
    context.LogObjectError("ammo", 7, "bad");
    // The captured text is compared whole, so each line must leave with exactly one newline and
    // nothing before it.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Importing ammo\nERROR: object 7 (ammo): bad\n");
}
