#include "platform/system.h"
#include "platform/xml.h"
#include "platform/xml_text.h"
#include "support/MemoryLimit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace platform;

namespace {

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("halberd_xml_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

// ------------------------------------------------------------ code page

TEST(Windows1252, HighBlockMapsToItsCodePoints)
{
    struct Case { unsigned char byte; const char* utf8; };
    const Case cases[] = {
        {0x80, "\xE2\x82\xAC"}, // euro sign
        {0x81, "\xC2\x81"},     // undefined: passes through
        {0x8A, "\xC5\xA0"},     // S caron
        {0x8D, "\xC2\x8D"},
        {0x8F, "\xC2\x8F"},
        {0x90, "\xC2\x90"},
        {0x92, "\xE2\x80\x99"}, // right single quote
        {0x99, "\xE2\x84\xA2"}, // trade mark
        {0x9D, "\xC2\x9D"},
        {0x9F, "\xC5\xB8"},     // Y diaeresis
        {0xA0, "\xC2\xA0"},
        {0xE9, "\xC3\xA9"},
        {0xFF, "\xC3\xBF"},
        {0x41, "A"},
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Windows1252ToUtf8(byte), c.utf8) << int(c.byte);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), byte) << int(c.byte);
    }
}

TEST(Windows1252, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Windows1252, UnmappableAndBrokenInputBecomesReplacement)
{
    EXPECT_EQ(Utf8ToWindows1252("a\xE4\xB8\xAD" "b"), "a?b");          // CJK: no byte
    EXPECT_EQ(Utf8ToWindows1252("\xC2\x80"), "?");                      // U+0080 is not byte 0x80
    EXPECT_EQ(Utf8ToWindows1252("\xF0\x9F\x98\x80"), "?");              // outside the BMP
    EXPECT_EQ(Utf8ToWindows1252("\xC0\xAF"), "??");                     // overlong
    EXPECT_EQ(Utf8ToWindows1252("\xED\xA0\x80"), "???");                // surrogate
    EXPECT_EQ(Utf8ToWindows1252("x\xC3"), "x?");                        // cut short
    EXPECT_EQ(Utf8ToWindows1252("\xE2\x82" "A"), "??A");                // bad continuation
}

// ------------------------------------------------------------ building and serialising

TEST(XmlDocument, BuildsAndSerialisesInOrder)
{
    auto doc = XmlDocument::Create();
    doc->AppendChild(doc->CreateProcessingInstruction("xml", "version='1.0'"));
    XmlNode root = doc->AppendChild(doc->CreateElement("estab-data"));
    root.SetAttribute("version", "3");
    root.AppendChild(doc->CreateComment(" Weapons "));
    XmlNode w = root.AppendChild(doc->CreateElement("weapon"));
    w.SetAttribute("id", "12");
    XmlNode name = w.AppendChild(doc->CreateElement("name"));
    name.SetText("Gun <a> & \"b\"");
    w.AppendChild(doc->CreateElement("description"));

    EXPECT_EQ(doc->Serialise(),
              "<?xml version='1.0'?>\n"
              "<estab-data version=\"3\"><!-- Weapons --><weapon id=\"12\"><name>Gun &lt;a&gt; &amp; \"b\"</name>"
              "<description/></weapon></estab-data>\n");
    EXPECT_EQ(doc->DocumentElement(), root);
    EXPECT_EQ(name.OwnerDocument().DocumentElement(), root);
}

TEST(XmlDocument, RoundTripKeepsWindows1252Text)
{
    const std::string text = "Pz.Kpfw \x80 \x8A\x9A \x92quoted\x92 caf\xE9 \x81";
    auto doc = XmlDocument::Create();
    XmlNode root = doc->AppendChild(doc->CreateElement("r"));
    root.SetAttribute("n\xE9", text);
    root.AppendChild(doc->CreateElement("t")).SetText(text + "\r\n\tline");

    auto again = XmlDocument::Parse(doc->Serialise());
    XmlNode r = again->DocumentElement();
    EXPECT_EQ(r.Attribute("n\xE9").value(), text);
    EXPECT_EQ(r.SelectSingleNode("t").Text(), text + "\r\n\tline");
}

TEST(XmlDocument, ParseIgnoresTheDeclaredEncodingOfText)
{
    // text handed over is already Windows-1252, whatever it says about itself
    auto doc = XmlDocument::Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE9\x80</a>");
    EXPECT_EQ(doc->DocumentElement().Text(), "\xE9\x80");
}

TEST(XmlDocument, ParseFileHonoursTheFileEncoding)
{
    const std::string utf8Path = TempPath("utf8.xml");
    const std::string latinPath = TempPath("1252.xml");
    WriteFile(utf8Path, "<a>caf\xC3\xA9 \xE2\x82\xAC</a>");
    WriteFile(latinPath, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>caf\xE9 \x80</a>");
    EXPECT_EQ(XmlDocument::ParseFile(utf8Path)->DocumentElement().Text(), "caf\xE9 \x80");
    EXPECT_EQ(XmlDocument::ParseFile(latinPath)->DocumentElement().Text(), "caf\xE9 \x80");
    std::remove(utf8Path.c_str());
    std::remove(latinPath.c_str());
    EXPECT_THROW(XmlDocument::ParseFile(TempPath("missing.xml")), XmlError);
}

TEST(XmlDocument, TreeEditing)
{
    auto doc = XmlDocument::Parse("<r><a/><b/><c x='1' y='2'/></r>");
    XmlNode r = doc->DocumentElement();
    XmlNode a = r.SelectSingleNode("a");
    XmlNode c = r.SelectSingleNode("c");
    // moving, inserting, removing: handles stay valid
    r.InsertBefore(c, a);
    XmlNode removed = r.RemoveChild(r.SelectSingleNode("b"));
    r.InsertBefore(doc->CreateTextNode("\t"), a);
    r.InsertBefore(doc->CreateTextNode("\t"), a); // two text nodes side by side stay two
    EXPECT_EQ(r.Children().size(), 4u);
    EXPECT_EQ(removed.Name(), "b");
    EXPECT_FALSE(removed.Parent());
    EXPECT_TRUE(c.RemoveAttribute("x"));
    EXPECT_FALSE(c.RemoveAttribute("x"));
    c.SetAttribute("y", "3");
    EXPECT_EQ(r.Serialise(), "<r><c y=\"3\"/>\t\t<a/></r>");
    a.AppendChild(removed);
    EXPECT_EQ(r.Serialise(), "<r><c y=\"3\"/>\t\t<a><b/></a></r>");
    a.SetText("t");
    EXPECT_EQ(a.Serialise(), "<a>t</a>");
    EXPECT_EQ(removed.Name(), "b"); // replaced but not freed
    ASSERT_EQ(c.Attributes().size(), 1u);
    EXPECT_EQ(c.Attributes()[0].Name(), "y");
    EXPECT_EQ(c.Attributes()[0].Text(), "3");
    EXPECT_EQ(r.FirstChild(), c);
    EXPECT_EQ(c.NextSibling().Type(), XmlNodeType::Text);
    EXPECT_EQ(r.LastChild().PreviousSibling().PreviousSibling(), c.NextSibling());
}

TEST(XmlDocument, RefusesWhatXmlCannotHold)
{
    auto doc = XmlDocument::Create();
    XmlNode root = doc->AppendChild(doc->CreateElement("r"));
    EXPECT_THROW(doc->CreateElement("1bad"), XmlError);
    EXPECT_THROW(doc->CreateElement("a b"), XmlError);
    EXPECT_THROW(doc->CreateElement(""), XmlError);
    EXPECT_THROW(root.SetAttribute("a", std::string("x\x01", 2)), XmlError);
    EXPECT_THROW(root.SetText(std::string("x\0y", 3)), XmlError);
    EXPECT_THROW(doc->CreateComment("a--b"), XmlError);
    EXPECT_THROW(doc->CreateProcessingInstruction("pi", "a?>b"), XmlError);
    EXPECT_THROW(doc->CreateProcessingInstruction("pi", "ok").SetText("a?>b"), XmlError);
    EXPECT_THROW(doc->AppendChild(doc->CreateElement("second")), XmlError);
    EXPECT_THROW(doc->AppendChild(doc->CreateTextNode("t")), XmlError);
    EXPECT_THROW(root.AppendChild(doc->Node()), XmlError);
    XmlNode child = root.AppendChild(doc->CreateElement("c"));
    EXPECT_THROW(child.AppendChild(root), XmlError); // a cycle
    auto other = XmlDocument::Create();
    EXPECT_THROW(root.AppendChild(other->CreateElement("x")), XmlError);
    EXPECT_THROW(XmlNode().Name(), XmlError);
}

// ------------------------------------------------------------ XPath

TEST(XmlDocument, XPathSelection)
{
    auto doc = XmlDocument::Parse(
        "<estab-data version='3'>"
        "<weapon id='5'><name>A</name><size width='1.5' height='2'/></weapon>"
        "<weapon id='12'><name>B</name></weapon>"
        "<vehicle><name>C</name></vehicle>"
        "</estab-data>");
    XmlNode root = doc->DocumentElement();
    auto ids = doc->SelectNodes("//@id");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].Type(), XmlNodeType::Attribute);
    EXPECT_EQ(ids[0].Name(), "id");
    EXPECT_EQ(ids[0].Text(), "5");
    EXPECT_EQ(ids[1].Text(), "12");

    EXPECT_EQ(root.SelectNodes("weapon").size(), 2u);
    EXPECT_EQ(root.SelectSingleNode("weapon[@id='12']/name").Text(), "B");
    XmlNode size = root.SelectSingleNode("weapon/size");
    EXPECT_EQ(size.SelectSingleNode("@width").Text(), "1.5");
    EXPECT_FALSE(size.SelectSingleNode("@length"));
    EXPECT_FALSE(root.SelectSingleNode("radio"));
    EXPECT_EQ(root.SelectSingleNode("weapon/name").Text(), "A"); // first match
    EXPECT_EQ(root.SelectSingleNode("weapon").Attribute("id").value(), "5");
    EXPECT_FALSE(root.Attribute("id").has_value());

    EXPECT_THROW(root.SelectNodes("weapon[["), XmlError);
    EXPECT_THROW(root.SelectNodes("count(weapon)"), XmlError);
}

// ------------------------------------------------------------ parse errors and safety

TEST(XmlDocument, ParseErrorHasReasonAndLine)
{
    try {
        XmlDocument::Parse("<a>\n<b>\n</a>\n");
        FAIL() << "parsed";
    } catch (const XmlParseError& e) {
        EXPECT_EQ(e.Line(), 3);
        EXPECT_FALSE(e.Reason().empty());
        EXPECT_NE(std::string(e.what()).find("on line 3"), std::string::npos);
    }
    EXPECT_THROW(XmlDocument::Parse(""), XmlParseError);
    EXPECT_THROW(XmlDocument::Parse("<a xmlns:p='u'><q:b/></a>"), XmlParseError); // undeclared prefix
}

TEST(XmlDocument, ExternalEntitiesAreRefusedAndNeverRead)
{
    const std::string secretPath = TempPath("secret.txt");
    WriteFile(secretPath, "SECRET");
    const std::string fileEntity = "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY e SYSTEM 'file://" + secretPath +
                                   "'>]><r>&e;</r>";
    const std::string netEntity =
        "<!DOCTYPE r [<!ENTITY e SYSTEM 'http://127.0.0.1:9/x'>]><r>&e;</r>";
    const std::string paramEntity =
        "<!DOCTYPE r [<!ENTITY % p SYSTEM 'file://" + secretPath + "'> %p;]><r/>";
    for (const std::string& text : {fileEntity, netEntity, paramEntity}) {
        try {
            auto doc = XmlDocument::Parse(text);
            FAIL() << "accepted: " << text << " text: " << doc->DocumentElement().Text();
        } catch (const XmlError& e) {
            EXPECT_STREQ(e.what(), "external entities are not allowed");
        }
    }
    // the same through a file, where a relative name would resolve beside it
    const std::string docPath = TempPath("entity.xml");
    WriteFile(docPath, fileEntity);
    EXPECT_THROW(XmlDocument::ParseFile(docPath), XmlError);
    std::remove(docPath.c_str());
    std::remove(secretPath.c_str());

    // nested entities that would expand to gigabytes are refused by the parser
    std::string laughs = "<!DOCTYPE l [<!ENTITY l0 'lollollollollollollollollollol'>";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k)
            laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "'>";
    }
    laughs += "]><l>&l9;</l>";
    EXPECT_THROW(XmlDocument::Parse(laughs), XmlParseError);

    // internal entities are harmless and read as their text
    EXPECT_EQ(XmlDocument::Parse("<!DOCTYPE r [<!ENTITY e 'inner'>]><r>&e;</r>")->DocumentElement().Text(),
              "inner");
}

// ------------------------------------------------------------ XSLT

TEST(XmlDocument, TransformsWithAStyleSheet)
{
    auto data = XmlDocument::Parse("<estab-data><weapon><name>Caf\xE9</name></weapon>"
                                   "<weapon><name>B</name></weapon></estab-data>");
    auto xsl = XmlDocument::Parse(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:output method='xml' omit-xml-declaration='yes' encoding='ISO-8859-1'/>"
        "<xsl:template match='/'><html><body>"
        "<xsl:for-each select='estab-data/weapon'><p><xsl:value-of select='name'/></p></xsl:for-each>"
        "</body></html></xsl:template></xsl:stylesheet>");
    const std::string out = data->Transform(*xsl);
    EXPECT_EQ(out, "<html><body><p>Caf\xE9</p><p>B</p></body></html>\n");
    auto html = XmlDocument::Parse(out);
    EXPECT_EQ(html->SelectNodes("//p").size(), 2u);
}

TEST(XmlDocument, StyleSheetCannotReadFiles)
{
    const std::string secretPath = TempPath("xslsecret.xml");
    WriteFile(secretPath, "<s>SECRET</s>");
    auto data = XmlDocument::Parse("<r/>");
    auto reader = XmlDocument::Parse(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:template match='/'><o><xsl:value-of select=\"document('file://" + secretPath +
        "')\"/></o></xsl:template></xsl:stylesheet>");
    try {
        std::string out = data->Transform(*reader);
        EXPECT_EQ(out.find("SECRET"), std::string::npos) << out;
    } catch (const XmlError& e) {
        EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos);
    }
    auto importer = XmlDocument::Parse(
        "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
        "<xsl:import href='file://" + secretPath + "'/></xsl:stylesheet>");
    EXPECT_THROW(data->Transform(*importer), XmlError);
    std::remove(secretPath.c_str());

    auto broken = XmlDocument::Parse("<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                     "<xsl:template match='['/></xsl:stylesheet>");
    EXPECT_THROW(data->Transform(*broken), XmlError);
    EXPECT_THROW(data->Transform(*data), XmlError); // not a style sheet
}

// ------------------------------------------------------------ limits for documents of a known shape

TEST(XmlDocument, LimitsRefuseEntityDeclarationsAndCrowdedElements)
{
    XmlParseLimits limits;
    limits.refuseEntities = true;
    limits.maxAttributes = 2;
    struct Case {
        std::string text;
        std::string error; // empty: accepted
    } cases[] = {
        {"<!DOCTYPE r [<!ENTITY e 'inner'>]><r>&e;</r>", "entity declarations are not allowed on line 1"},
        {"<!DOCTYPE r [\n<!ENTITY % p 'x'>]><r/>", "entity declarations are not allowed on line 2"},
        {"<!DOCTYPE r [<!ATTLIST r a CDATA 'd'>]><r/>", "attribute list declarations are not allowed on line 1"},
        {"<r>\n<e a='1' b='2' c='3'/></r>", "element \"e\" has more than 2 attributes on line 2"},
        {"<r xmlns:p='u' p:a='1' b='2'/>", "element \"r\" has more than 2 attributes on line 1"},
        // what is not an attribute does not count
        {"<!DOCTYPE r [<!-- a=1 b=2 c=3 --><!ELEMENT r ANY>]><r a='x=y=z' b=\"=\">"
         "<!-- <e a=1 b=2 c=3> --><?pi a=1 b=2 c=3?><![CDATA[<e a=1 b=2 c=3>]]>a=b=c=d</r>",
         ""},
        {"<!DOCTYPE r SYSTEM 'none.dtd'><r a='1' b='2'/>", ""},
    };
    for (const Case& c : cases) {
        try {
            auto doc = XmlDocument::Parse(c.text, limits);
            EXPECT_EQ(c.error, "") << c.text;
        } catch (const XmlParseError& e) {
            EXPECT_EQ(e.what(), c.error) << c.text;
        }
    }
    // without limits the same entity reads as its text
    EXPECT_EQ(XmlDocument::Parse(cases[0].text)->DocumentElement().Text(), "inner");

    // The duplicate check of the library would take minutes over these; the cap
    // refuses them before it runs.
    std::string crowded = "<r";
    for (int i = 0; i < 200000; ++i)
        crowded += " a" + std::to_string(i) + "='1'";
    crowded += "/>";
    EXPECT_THROW(XmlDocument::Parse(crowded, limits), XmlParseError);
}

TEST(XmlDocument, NamespacesOfElements)
{
    auto doc = XmlDocument::Parse("<r xmlns='urn:a'><p:e xmlns:p='urn:b'/><e xmlns=''/></r>");
    XmlNode root = doc->DocumentElement();
    EXPECT_EQ(root.Name(), "r");
    EXPECT_EQ(root.NamespaceUri(), "urn:a");
    EXPECT_EQ(root.FirstChild().Name(), "p:e");
    EXPECT_EQ(root.FirstChild().NamespaceUri(), "urn:b");
    EXPECT_EQ(root.LastChild().NamespaceUri(), "");
}

TEST(XmlDocument, MemoryRunningOutRefusesTheDocumentInsteadOfCuttingItShort)
{
    if (!memorylimit::kAvailable)
        GTEST_SKIP() << "sanitizers reserve more address space than a cap leaves";
    constexpr int kRecords = 5000;
    std::string text = "<r>";
    for (int i = 0; i < kRecords; ++i)
        text += "<a n='" + std::to_string(i) + "'><b>text of the record</b></a>";
    text += "</r>";
    enum { kRefused = 0, kWhole = 1, kCutShort = 2 };
    int refused = 0;
    int whole = 0;
    // the library runs out at many points on its way through the text
    std::vector<std::size_t> headrooms;
    for (std::size_t kib = 64; kib <= 4096; kib += 64)
        headrooms.push_back(kib << 10);
    headrooms.push_back(std::size_t{512} << 20);
    for (std::size_t headroom : headrooms) {
        const int result = memorylimit::RunWithHeadroom(headroom, [&] {
            try {
                auto doc = XmlDocument::Parse(text);
                int count = 0; // counted without allocating
                for (XmlNode a = doc->DocumentElement().FirstChild(); a; a = a.NextSibling())
                    ++count;
                return count == kRecords ? kWhole : kCutShort;
            } catch (const XmlError&) {
                return kRefused;
            } catch (const std::bad_alloc&) {
                return kRefused;
            }
        });
        ASSERT_TRUE(result == kRefused || result == kWhole) << (headroom >> 10) << " KiB: " << result;
        (result == kRefused ? refused : whole) += 1;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(whole, 0);
}

TEST(XmlDocument, FilesThatAreNotRegularAreNotRead)
{
    const std::string fifo = TempPath("fifo.xml");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // a reader that opened it would wait for a writer for ever
    EXPECT_THROW(XmlDocument::ParseFile(fifo), XmlError);
    EXPECT_FALSE(ReadWholeFile(fifo, 100));
    std::remove(fifo.c_str());
    EXPECT_THROW(XmlDocument::ParseFile("/dev/zero"), XmlError);
}
