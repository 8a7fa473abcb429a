/*
 * Exception messages, document layout and the conversion of integers, reals, durations, colours,
 * sizes and ids to XML and back are pinned here to the exact text or value. Tests that write
 * elements go through an EstabContext, which needs CreateDocument first; most then serialise the
 * document and load it again. Tests that only read build a small document and pass its parent
 * element to the Read functions. Reals are mostly compared by their raw integer, in which 4096 is
 * 1.0, so a slip of one unit shows.
 */
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExceptions.h"

#include <gtest/gtest.h>

#include <string>

using platform::XmlNode;

namespace {

// The first child element of the root, from a small document.
struct Record {
    explicit Record(const std::string& body)
        : document(LoadXMLText("<estab-data version=\"3\"><rec>" + body + "</rec></estab-data>")),
          element(document->DocumentElement().SelectSingleNode("rec"))
    {
    }
    // Must stay declared before element: members are initialised in this order, and the
    // constructor finds the element through the document.
    std::unique_ptr<platform::XmlDocument> document;
    XmlNode element;
};

// Returns the text of the ZRException that the callable throws. If nothing is thrown the marker
// text comes back, so a comparison with an expected message fails and shows why. An exception of
// another type passes through and fails the test.
template <typename F>
std::string MessageOf(F&& f)
{
    try {
        f();
    } catch (const ZRException& e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace

TEST(EstabXMLExceptions, Messages)
{
    EXPECT_STREQ(RWException_CantCreateXMLDocument().what(), "Cannot create the XML document");
    EXPECT_STREQ(RWException_CantParseXML("bad tag", 7).what(), "Cannot parse XML: bad tag on line 7");
    EXPECT_STREQ(RWException_CantParseXML("bad tag", 0).what(), "Cannot parse XML: bad tag");
    EXPECT_STREQ(RWException_BadFileVersion("3").what(), "Cannot process file - only version 3 is supported");
    EXPECT_STREQ(RWException_RequiredAttributeMissing("id", "weapon").what(),
                 "Required attribute id missing on a weapon element");
    EXPECT_STREQ(RWException_RequiredNodeMissing("name", "weapon").what(),
                 "Required node name missing on a weapon element");
    EXPECT_STREQ(RWException_AttributeWrongType("range", "float").what(), "Node 'range' is not a valid float");
    EXPECT_STREQ(RWException_ColorValueOutOfRange(256, "red").what(),
                 "Color value 256 is out of range for a 'red' attribute");
    EXPECT_STREQ(RWException_CannotFindRequiredObject("EstabWeapon", 12).what(),
                 "Unable to locate the EstabWeapon with object ID 12.  No object exists at all with that ID.");
    EXPECT_STREQ(RWException_ObjectIDPointsToWrongType("EstabWeapon", 12, "EstabRadio").what(),
                 "Unable to locate the EstabWeapon with object ID 12.  A EstabRadio already exists with that object ID");
    EXPECT_STREQ(RWException_MissingImage(4).what(), "Image 4 was referenced but doesn't exist");
    EXPECT_STREQ(RWException_CommanderRankOutOfRange(9, "1st Bn", "Army").what(),
                 "Command rank index 9 specified for force '1st Bn' is out of range for the service 'Army'");
    EXPECT_STREQ(RWException_WeaponPerformanceBadRangeTable("MG", "aper", "ranges out of order").what(),
                 "Error in range table for weapon 'MG', fire-type 'aper': ranges out of order");
    // copyable, and caught as the program's base exception
    RWException_MissingImage original(5);
    RWException_MissingImage copy(original);
    EXPECT_STREQ(copy.what(), original.what());
}

TEST(EstabXMLDocument, ParseFailureGivesReasonAndLine)
{
    const std::string message = MessageOf([] { LoadXMLText("<a>\n<b>\n</a>"); });
    // rfind from position 0 can match only at the start, so this is a prefix test; the parser's
    // own reason is not pinned.
    EXPECT_EQ(message.rfind("Cannot parse XML: ", 0), 0u) << message;
    EXPECT_NE(message.find(" on line 3"), std::string::npos) << message;
    EXPECT_THROW(LoadXMLFile("/nonexistent/Rosterwright.xsl"), RWException_CantParseXML);
}

TEST(EstabXMLDocument, FrameAndIndentation)
{
    EstabContext context;
    context.CreateDocument();
    platform::XmlDocument& doc = *context.GetDocument();
    XmlNode root = doc.DocumentElement();
    // A comment child gets no tab before it and no line break after it, so the weapon's tab
    // follows on the same line.
    root.AppendChild(doc.CreateComment(" Weapons "));
    XmlNode weapon = root.AppendChild(context.CreateElement("weapon"));
    weapon.SetAttribute("id", "5");
    weapon.AppendChild(context.CreateTextElement("name", "Rifle"));
    // An element without content is written in the short form, and reads back below as an empty
    // string instead of a missing node.
    XmlNode empty = weapon.AppendChild(context.CreateElement("description"));
    (void)empty;
    weapon.AppendChild(context.CreateIntElement("crew", -2));
    // Indentation goes into the finished tree, so this comes after the last append: one tab per
    // level below the root, with text-only elements kept on one line.
    IndentXML(root);
    EXPECT_EQ(XMLDocumentText(doc),
              "<?xml version='1.0'?>\n"
              "<estab-data version=\"3\">\n"
              "<!-- Weapons -->\t<weapon id=\"5\">\n"
              "\t\t<name>Rifle</name>\n"
              "\t\t<description/>\n"
              "\t\t<crew>-2</crew>\n"
              "\t</weapon>\n"
              "</estab-data>\n");

    // what was written reads back
    auto again = LoadXMLText(XMLDocumentText(doc));
    XmlNode w = again->DocumentElement().SelectSingleNode("weapon");
    EXPECT_EQ(ReadIntAttribute(w, "id"), 5);
    EXPECT_EQ(ReadTextElement(w, "name"), "Rifle");
    EXPECT_EQ(ReadTextElement(w, "description"), "");
    EXPECT_EQ(ReadIntElement(w, "crew"), -2);

    context.ReleaseDocument();
    EXPECT_EQ(context.GetDocument(), nullptr);
    EXPECT_THROW(context.CreateElement("x"), platform::XmlError);
}

// White space around the number is skipped and a minus is taken; a plus, inner spaces, trailing
// letters and a decimal point are refused. The range is that of int32_t, so 2147483647 passes and
// 2147483648 does not. The 20-digit case is too large even for 64 bits and catches an overflow
// before the range test.
TEST(EstabXMLValues, IntegerTexts)
{
    struct Case { const char* text; bool ok; int32_t value; };
    const Case cases[] = {
        {"42", true, 42},          {" 42 ", true, 42},          {"\t-42\n", true, -42},
        {"0", true, 0},            {"-0", true, 0},             {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"", false, 0},            {"-", false, 0},             {"4 2", false, 0},
        {"+4", false, 0},          {"4x", false, 0},            {"2147483648", false, 0},
        {"-2147483649", false, 0}, {"99999999999999999999", false, 0}, {"1.0", false, 0},
    };
    for (const Case& c : cases) {
        // 777 is no case's value, so finding it afterwards proves that a refused text leaves the
        // caller's variable as it was.
        int32_t value = 777;
        EXPECT_EQ(EstabXMLParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 777) << c.text;
    }
}

TEST(EstabXMLValues, IntegerReadersAndTheirFailures)
{
    // The empty element exists, so it is reported as a wrong type; only a child that is not there
    // at all is reported as missing.
    Record r("<n> 42 </n><bad>4 2</bad><plus>+4</plus><empty/>");
    r.element.SetAttribute("id", "12");
    r.element.SetAttribute("odd", "x");
    EXPECT_EQ(ReadIntAttribute(r.element, "id"), 12);
    EXPECT_EQ(ReadIntElement(r.element, "n"), 42);
    EXPECT_EQ(MessageOf([&] { ReadIntAttribute(r.element, "size"); }),
              "Required attribute size missing on a rec element");
    EXPECT_EQ(MessageOf([&] { ReadIntAttribute(r.element, "odd"); }), "Node 'odd' is not a valid int");
    EXPECT_EQ(MessageOf([&] { ReadIntElement(r.element, "bad"); }), "Node 'bad' is not a valid int");
    EXPECT_EQ(MessageOf([&] { ReadIntElement(r.element, "plus"); }), "Node 'plus' is not a valid int");
    EXPECT_EQ(MessageOf([&] { ReadIntElement(r.element, "empty"); }), "Node 'empty' is not a valid int");
    EXPECT_EQ(MessageOf([&] { ReadIntElement(r.element, "gone"); }), "Required node gone missing on a rec element");
    EXPECT_EQ(MessageOf([&] { ReadTextElement(r.element, "gone"); }), "Required node gone missing on a rec element");
}

TEST(EstabXMLValues, TextKeepsWindows1252)
{
    EstabContext context;
    context.CreateDocument();
    XmlNode root = context.GetDocument()->DocumentElement();
    // The bytes \x96, \x84, \x93 and \x80 lie in 0x80 to 0x9F, where Windows-1252 has printable
    // characters and Latin-1 has control codes. A hex escape takes in every hex digit after it, so
    // a letter from a to f placed directly behind one would change the byte.
    const std::string name = "Sd.Kfz. 251 \x96 \x84Hanomag\x93 \xE9\x80";
    XmlNode rec = root.AppendChild(context.CreateElement("rec"));
    rec.AppendChild(context.CreateTextElement("name", name));
    auto again = LoadXMLText(XMLDocumentText(*context.GetDocument()));
    EXPECT_EQ(ReadTextElement(again->DocumentElement().SelectSingleNode("rec"), "name"), name);
}

// ------------------------------------------------------------ reals, durations, colours, sizes

#include "foundation/base/PodFloat.h"
#include "foundation/base/ZRColor.h"
#include "foundation/base/ZRDuration.h"
#include "estab/EstabEquipment.h"

namespace {
// Takes the stored integer as it is, at 4096 units to 1.0: Raw(6144) is 1.5 and Raw(1) is the
// smallest step, about 0.000244.
CPodFloat Raw(int32_t raw) { return CPodFloat::FromRaw(raw); }
} // namespace

// The text has at most six decimals, with trailing zeros dropped but one decimal kept, hence '3.0'
// and '0.25'. One unit is 0.000244140625 and becomes 0.000244.
TEST(EstabXMLValues, RealTexts)
{
    struct Case { int32_t raw; const char* text; };
    const Case cases[] = {
        {3 * 4096, "3.0"},     {1, "0.000244"},   {-6144, "-1.5"},   {6144, "1.5"},
        {1024, "0.25"},        {0, "0.0"},        {10 * 4096, "10.0"}, {512, "0.125"},
        {-1, "-0.000244"},     {INT32_MAX, "524287.999756"}, {INT32_MIN, "-524288.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EstabXMLRealText(Raw(c.raw)), c.text) << c.raw;
}

// Reading is looser than for integers: a plus, exponents, hex and trailing text are accepted as
// long as a number comes first. The result is scaled by 4096 and rounded to the nearest unit, so
// minus half a unit becomes 0. Infinity, NaN and values outside the raw range are refused: 524288
// x 4096 is 2147483648, one more than fits.
TEST(EstabXMLValues, RealParsing)
{
    struct Case { const char* text; bool ok; int32_t raw; };
    const Case cases[] = {
        {"1.5", true, 6144},         {"1.5abc", true, 6144},      {"  2", true, 8192},
        {"-1.5", true, -6144},       {"+0.25", true, 1024},       {"0.000244", true, 1},
        {"-0.000244", true, -1},     {".5", true, 2048},          {"1e1", true, 40960},
        {"0x10", true, 65536},       {"-0.0001220703125", true, 0}, // a half rounds up
        {"abc", false, 0},           {"", false, 0},              {"-", false, 0},
        {"--1", false, 0},           {"inf", false, 0},           {"nan", false, 0},
        {"524288", false, 0},        {"-524288.001", false, 0},  {"1e400", false, 0},
        {"524287.999756", true, INT32_MAX}, {"-524288", true, INT32_MIN},
    };
    for (const Case& c : cases) {
        CPodFloat value = Raw(777);
        EXPECT_EQ(EstabXMLParseReal(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
        }
    }
}

TEST(EstabXMLValues, EveryRealSurvivesExportAndImport)
{
    // the negative values were the ones the old rounding moved
    for (int64_t raw = INT32_MIN; raw <= INT32_MAX; raw += 9973) {
        // The counter is 64-bit because the last step goes beyond INT32_MAX. Six decimals are
        // enough to get the same raw value back: they are off by at most 0.0000005, about 0.002 of
        // a unit, far from the half unit that would change the rounding.
        CPodFloat back;
        ASSERT_TRUE(EstabXMLParseReal(EstabXMLRealText(Raw(int32_t(raw))), back)) << raw;
        ASSERT_EQ(back.GetRaw(), raw);
    }
    // The stride above leaves gaps, so each raw value from about -4.88 to 4.88 is tried here, on
    // both sides of zero.
    for (int32_t raw = -20000; raw <= 20000; ++raw) {
        CPodFloat back;
        ASSERT_TRUE(EstabXMLParseReal(EstabXMLRealText(Raw(raw)), back));
        ASSERT_EQ(back.GetRaw(), raw);
    }
}

TEST(EstabXMLValues, PositiveRealsKeepTheirStoredRounding)
{
    // the stored form's rule (value x 4096 + 0.5, truncated) for values at and above zero
    for (const char* text : {"0.1", "0.3333", "2.71828", "100.00005", "0.00012207031", "7.99999"}) {
        // 0.1 x 4096 is 409.6, and adding 0.5 and truncating gives 410. 0.00012207031 is just
        // below half a unit and gives 0, while 7.99999 comes to about 32767.96 and gives 32768,
        // which is 8.0.
        CPodFloat value;
        ASSERT_TRUE(EstabXMLParseReal(text, value));
        EXPECT_EQ(value.GetRaw(), CPodFloat(std::stod(text)).GetRaw()) << text;
    }
}

TEST(EstabXMLValues, ValueElementsRoundTrip)
{
    EstabContext context;
    context.CreateDocument();
    XmlNode root = context.GetDocument()->DocumentElement();
    XmlNode rec = root.AppendChild(context.CreateElement("vehicle"));
    rec.AppendChild(context.CreateRealElement("speed", Raw(-6144)));
    // Days, hours, minutes: 1440 + 120 + 5 is the 1565 minutes expected below.
    rec.AppendChild(context.CreateDurationElement("rest", ZRDuration(1, 2, 5)));
    rec.AppendChild(context.CreateDurationElement("short", ZRDuration(65)));
    // Red is the lowest byte: 0x01 is 1, green 0x80 is 128 and blue 0xFF is 255.
    rec.AppendChild(context.CreateColourElement("colour", ZRColor(uint32_t(0x00FF8001))));
    // length, height, width, weight
    rec.AppendChild(context.CreateSizeElement("size", EstabEquipmentSize(Raw(1), Raw(6144), Raw(4096), Raw(-2048))));
    IndentXML(root);
    const std::string text = XMLDocumentText(*context.GetDocument());
    EXPECT_NE(text.find("<speed>-1.5</speed>"), std::string::npos) << text;
    EXPECT_NE(text.find("<rest>01:02:05</rest>"), std::string::npos) << text;
    EXPECT_NE(text.find("<short>00:01:05</short>"), std::string::npos) << text;
    EXPECT_NE(text.find("<colour red=\"1\" green=\"128\" blue=\"255\"/>"), std::string::npos) << text;
    // The attributes come in another order than the constructor's arguments. All four values
    // differ, so a swap of length and width would show: the third argument, 4096, is the width of
    // 1.0.
    EXPECT_NE(text.find("<size width=\"1.0\" height=\"1.5\" length=\"0.000244\" weight=\"-0.5\"/>"),
              std::string::npos)
        << text;

    auto doc = LoadXMLText(text);
    XmlNode v = doc->DocumentElement().SelectSingleNode("vehicle");
    EXPECT_EQ(ReadRealElement(v, "speed").GetRaw(), -6144);
    EXPECT_EQ(ReadDurationElement(v, "rest").GetMinutes(), 1565u);
    EXPECT_EQ(ReadDurationElement(v, "short").GetMinutes(), 65u);
    EXPECT_EQ(ReadColourElement(v, "colour").GetColor(), 0x00FF8001u);
    const EstabEquipmentSize size = ReadSizeElement(v, "size");
    EXPECT_EQ(size.GetWidth().GetRaw(), 4096);
    EXPECT_EQ(size.GetHeight().GetRaw(), 6144);
    EXPECT_EQ(size.GetLength().GetRaw(), 1);
    EXPECT_EQ(size.GetWeight().GetRaw(), -2048);
}

// Two fields are hours and minutes, three are days, hours and minutes. Spaces may surround the
// text but not stand inside it, and the minutes need two digits below 60, so '1:60' and '1:5' both
// fail.
TEST(EstabXMLValues, DurationTexts)
{
    Record r("<a>1:05</a><b> 1:02:05 </b><c>1:60</c><d>1:5</d><e>x</e><f>1 : 05</f><g>0:00</g>");
    EXPECT_EQ(ReadDurationElement(r.element, "a").GetMinutes(), 65u);
    EXPECT_EQ(ReadDurationElement(r.element, "b").GetMinutes(), 1565u);
    EXPECT_EQ(ReadDurationElement(r.element, "g").GetMinutes(), 0u);
    for (const char* bad : {"c", "d", "e", "f"})
        EXPECT_EQ(MessageOf([&] { ReadDurationElement(r.element, bad); }),
                  std::string("Node '") + bad + "' is not a valid duration");
    EXPECT_EQ(MessageOf([&] { ReadDurationElement(r.element, "z"); }), "Required node z missing on a rec element");
}

TEST(EstabXMLValues, RealElementFailures)
{
    Record r("<a>1.5 kg</a><b>kg</b><c/>");
    EXPECT_EQ(ReadRealElement(r.element, "a").GetRaw(), 6144);
    EXPECT_EQ(MessageOf([&] { ReadRealElement(r.element, "b"); }), "Node 'b' is not a valid float");
    EXPECT_EQ(MessageOf([&] { ReadRealElement(r.element, "c"); }), "Node 'c' is not a valid float");
    EXPECT_EQ(MessageOf([&] { ReadRealElement(r.element, "d"); }), "Required node d missing on a rec element");
}

TEST(EstabXMLValues, ColourFailures)
{
    // A missing child is reported against its parent, rec, and a missing attribute against the
    // colour element. Components run from 0 to 255, so 256 and -1 are the nearest values outside.
    struct Case { const char* element; const char* message; };
    const Case cases[] = {
        {"<colour red='256' green='0' blue='0'/>", "Color value 256 is out of range for a 'red' attribute"},
        {"<colour red='-1' green='0' blue='0'/>", "Color value -1 is out of range for a 'red' attribute"},
        {"<colour red='0' green='0' blue='300'/>", "Color value 300 is out of range for a 'blue' attribute"},
        // all three are read before any range is tested
        {"<colour red='999' green='x' blue='0'/>", "Node 'green' is not a valid int"},
        {"<colour red='1' blue='2'/>", "Required attribute green missing on a colour element"},
        {"<other/>", "Required node colour missing on a rec element"},
    };
    for (const Case& c : cases) {
        Record r(c.element);
        EXPECT_EQ(MessageOf([&] { ReadColourElement(r.element, "colour"); }), c.message) << c.element;
    }
}

TEST(EstabXMLValues, SizeFailures)
{
    // The size attributes are looked up as nodes with an @ path, so a missing one is called 'node
    // @weight' here, where the colour reader says 'attribute'.
    struct Case { const char* element; const char* message; };
    const Case cases[] = {
        {"<size width='1' height='1' length='1'/>", "Required node @weight missing on a size element"},
        {"<size width='w' height='1' length='1' weight='1'/>", "Node '@width' is not a valid float"},
        {"<other/>", "Required node size missing on a rec element"},
    };
    for (const Case& c : cases) {
        Record r(c.element);
        EXPECT_EQ(MessageOf([&] { ReadSizeElement(r.element, "size"); }), c.message) << c.element;
    }
}

#include "foundation/pod/PodPersistent.h"

namespace {
// A minimal concrete object for SetIdAttribute: it reports the base's own class and has nothing of
// interest but its object ID.
class IdOnly : public CPodPersistent {
public:
    const CPodClass& GetClass() const override { return CPodPersistent::StaticClass(); }
};
} // namespace

TEST(EstabXMLValues, IdAttributeIsTheObjectId)
{
    EstabContext context;
    context.CreateDocument();
    XmlNode rec = context.GetDocument()->DocumentElement().AppendChild(context.CreateElement("weapon"));
    IdOnly object;
    object.SetObjectID(-7);
    context.SetIdAttribute(rec, object);
    EXPECT_EQ(ReadIntAttribute(rec, "id"), -7);
    object.SetObjectID(2147483647);
    // Setting the attribute again replaces the first value; the serialised element below has a
    // single id.
    context.SetIdAttribute(rec, object);
    EXPECT_EQ(rec.Serialise(), "<weapon id=\"2147483647\"/>");
}
