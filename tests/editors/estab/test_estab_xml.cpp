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
    std::unique_ptr<platform::XmlDocument> document;
    XmlNode element;
};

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
    root.AppendChild(doc.CreateComment(" Weapons "));
    XmlNode weapon = root.AppendChild(context.CreateElement("weapon"));
    weapon.SetAttribute("id", "5");
    weapon.AppendChild(context.CreateTextElement("name", "Rifle"));
    XmlNode empty = weapon.AppendChild(context.CreateElement("description"));
    (void)empty;
    weapon.AppendChild(context.CreateIntElement("crew", -2));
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
        int32_t value = 777;
        EXPECT_EQ(EstabXMLParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 777) << c.text;
    }
}

TEST(EstabXMLValues, IntegerReadersAndTheirFailures)
{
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
    const std::string name = "Sd.Kfz. 251 \x96 \x84Hanomag\x93 \xE9\x80";
    XmlNode rec = root.AppendChild(context.CreateElement("rec"));
    rec.AppendChild(context.CreateTextElement("name", name));
    auto again = LoadXMLText(XMLDocumentText(*context.GetDocument()));
    EXPECT_EQ(ReadTextElement(again->DocumentElement().SelectSingleNode("rec"), "name"), name);
}
