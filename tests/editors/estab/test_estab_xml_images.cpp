/*
 * Checks how pictures travel through an import and an export. The XML text holds image elements
 * that tie an object id to a file-id, while the bitmaps sit beside it in an EstabImageMap keyed by
 * that file-id. An export fills the map, an import reads it and writes the object id back into the
 * entry, and a picture reference inside a record names the file-id. Small computed bitmaps stand
 * for real pictures, so equality after a trip can be checked exactly. The last test leaves
 * pictures aside and covers the name and description elements of a record.
 */
#include "EstabXMLTestSupport.h"

#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "estab/Estab.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodClass.h"

using platform::XmlNode;

namespace {

// A record kind of its own, for the name and description forms.
class TestEstabRecord : public Estab {
    POD_DECLARE_CLASS_NUMBER(TestEstabRecord, 199)
};
POD_IMPLEMENT_CLASS(TestEstabRecord, Estab)

// A w x h bitmap whose colours come from the position, on 5-bit steps.
platform::Image Pattern(int w, int h, int seed)
{
    platform::Image bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Keeps the low five bits and spreads them over 0 to 255 with integer division: 1
            // gives 8, 31 gives 255, and 33 wraps round to 1 and so gives 8 again.
            auto c = [](int v) { return static_cast<uint8_t>((v & 31) * 255 / 31); };
            // Red follows the column, green the row and blue the product, so swapped axes or
            // channels change the result. With seed 1 the pixel at (2, 1) is made from the steps
            // 3, 4 and 3, which gives 24, 32 and 24.
            bitmap.SetColor(x, y, platform::RGB(c(x + seed), c(y * 3 + seed), c(x * y + seed)));
        }
    return bitmap;
}

} // namespace

class EstabXMLImagesTest : public EstabXMLTest {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the one in the base fixture, and GoogleTest calls just the
        // one it finds on the test's own fixture. Without this call the base set-up would be
        // skipped.
        EstabXMLTest::SetUpTestSuite();
        TestEstabRecord::StaticClass();
    }
};

TEST_F(EstabXMLImagesTest, ExportedImagesComeBackUnderTheirIds)
{
    EstabContext source;
    AddImage(source, 4, 31, Pattern(3, 2, 1));
    AddImage(source, 9, 7, Pattern(5, 4, 2));
    EstabImageMap collected;
    std::string text;
    source.ExportXML(ExportOptions(), text, &collected);
    // Id 4 comes first although its file-id 31 is the larger, so the elements do not follow the
    // keys of the map.
    EXPECT_NE(text.find("<!--Images:-->\t<image id=\"4\" file-id=\"31\"/>\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\t<image id=\"9\" file-id=\"7\"/>\n"), std::string::npos) << text;

    // the bitmaps travel beside the text, by image number; the images come back
    // under their ids, and go again at the end since no record uses them
    EstabImageMap images;
    images[31].bitmap = Pattern(3, 2, 1);
    images[7].bitmap = Pattern(5, 4, 2);
    EstabContext target;
    target.ImportXML(text, images);
    EXPECT_EQ(target.GetCounts(kXMLKindImage).imported, 2);
    EXPECT_TRUE(LogHas(target, "  2 images imported"));
    // The import writes the object id into the entry found by file-id, which is how a later
    // reference by file-id reaches the object.
    EXPECT_EQ(images[31].objectId, 4);
    EXPECT_EQ(images[7].objectId, 9);
    EXPECT_TRUE(LogHas(target, "Removed 2 images that have either been replaced or are no longer used"));
    EXPECT_EQ(target.CountObjects(PodClassNo::ZRImage), 0);
}

TEST_F(EstabXMLImagesTest, ElementWithoutBitmapIsDroppedAndBitmapWithoutElementIsAdded)
{
    EstabContext context;
    EstabImageMap images;
    images[5].bitmap = Pattern(2, 2, 0);
    images[40].bitmap = Pattern(1, 1, 3);
    // Three situations at once: file-id 5 has both element and bitmap, 6 has an element alone, and
    // 40 has a bitmap alone. The largest id, 12, belongs to another kind of record, so the fresh
    // id must be worked out over more than the image elements.
    context.ImportXML(Document("<image id=\"10\" file-id=\"5\"/><image id=\"11\" file-id=\"6\"/>"
                               "<formation-effects id=\"12\"/>"),
                      images);
    EXPECT_EQ(images[5].objectId, 10);
    // the new image takes one past the largest id of the document
    EXPECT_EQ(images[40].objectId, 13);
    // Asked with count, because operator[] would create the entry it is meant to find absent.
    EXPECT_EQ(images.count(6), 0u);
    EXPECT_EQ(context.GetCounts(kXMLKindImage).imported, 2);
    // An element whose bitmap is not in the map is passed over and does not count as a failure.
    EXPECT_EQ(context.GetCounts(kXMLKindImage).failed, 0);
}

TEST_F(EstabXMLImagesTest, BadImageElementsAreCountedAsFailed)
{
    EstabContext context;
    // Occupies id 3 with an object of another class, so the image element with that id has a clash
    // to run into.
    CPtr<CPodBlob> blob = new CPodBlob();
    blob->SetObjectID(3);
    context.Add(blob.Get());
    EstabImageMap images;
    images[5].bitmap = Pattern(2, 2, 0);
    // The first element lacks its file-id, the second meets the blob, and the third succeeds with
    // the same file-id 5 that the second named. A failed element therefore does not use up the
    // bitmap.
    context.ImportXML(Document("<image id=\"2\"/><image id=\"3\" file-id=\"5\"/><image id=\"4\" file-id=\"5\"/>"),
                      images);
    EXPECT_TRUE(LogHas(context, "ERROR: object ? (image): Required attribute file-id missing on a image element"));
    EXPECT_TRUE(LogHas(context, "ERROR: object ? (image): Unable to locate the ZRImage with object ID 3.  A CPodBlob "
                                "already exists with that object ID"));
    EXPECT_EQ(context.GetCounts(kXMLKindImage).imported, 1);
    EXPECT_EQ(context.GetCounts(kXMLKindImage).failed, 2);
    EXPECT_TRUE(LogHas(context, "  2 images FAILED to import"));
}

TEST_F(EstabXMLImagesTest, ImageReferences)
{
    EstabContext context;
    // Object id 6 and file-id 12 differ on purpose: the written reference must show 12, and
    // reading it must lead back to 6.
    CPtr<ZRImage> image = AddImage(context, 6, 12, Pattern(4, 3, 5));
    context.CreateDocument();
    XmlNode root = context.GetDocument()->DocumentElement();

    // without a map, or without a picture, the element stays empty
    XmlNode none = root.AppendChild(context.CreateImageElement("picture", image.Get()));
    EXPECT_FALSE(none.Attribute("id"));
    EstabImageMap images;
    context.AttachImageMap(&images);
    XmlNode empty = root.AppendChild(context.CreateImageElement("picture", nullptr));
    EXPECT_FALSE(empty.Attribute("id"));
    XmlNode picture = root.AppendChild(context.CreateImageElement("picture", image.Get()));
    EXPECT_EQ(picture.Attribute("id"), "12");
    ASSERT_EQ(images.count(12), 1u);
    EXPECT_EQ(images[12].bitmap, Pattern(4, 3, 5));
    // Writing a reference stores the bitmap but leaves objectId at 0, so the entry needs its
    // object id filled in before a reference can be read back.
    EXPECT_EQ(images[12].objectId, 0);

    // reading back
    images[12].objectId = 6;
    XmlNode record = root.AppendChild(context.CreateElement("rec"));
    record.AppendChild(context.CreateImageElement("small", image.Get()));
    record.AppendChild(context.CreateImageElement("large", nullptr));
    XmlNode unknown = record.AppendChild(context.CreateElement("odd"));
    unknown.SetAttribute("id", "4");
    // The path back is the attribute 12, the map entry 12, its objectId 6, and then the object
    // with id 6 in the context.
    EXPECT_EQ(context.ReadImageElement(record, "small"), image.Get());
    // A child without an id means no picture and gives null, whereas a child that is absent
    // altogether is an error, as the name "gone" shows below.
    EXPECT_EQ(context.ReadImageElement(record, "large"), nullptr);
    EXPECT_EQ(ExceptionMessage([&] { context.ReadImageElement(record, "odd"); }),
              "Image 4 was referenced but doesn't exist");
    EXPECT_EQ(ExceptionMessage([&] { context.ReadImageElement(record, "gone"); }),
              "Required node gone missing on a rec element");
    context.AttachImageMap(nullptr);
    // With no map attached the file-id cannot be resolved, so the same child that was read a
    // moment ago now throws.
    EXPECT_THROW(context.ReadImageElement(record, "small"), RWException_MissingImage);
}

TEST_F(EstabXMLImagesTest, EveryFiveBitChannelSurvivesTheBitmap)
{
    EstabContext context;
    platform::Image bitmap(32, 1);
    for (int c = 0; c < 32; ++c) {
        // One column for each of the 32 levels. Green runs the other way, so that it cannot be
        // mistaken for red or blue: column 1 has 8 in red and blue and 246 in green.
        const auto v = static_cast<uint8_t>(c * 255 / 31);
        const auto w = static_cast<uint8_t>((31 - c) * 255 / 31);
        bitmap.SetColor(c, 0, platform::RGB(v, w, v));
    }
    CPtr<ZRImage> image = AddImage(context, 1, 1, bitmap);
    context.CreateDocument();
    EstabImageMap images;
    context.AttachImageMap(&images);
    // The returned element is not needed; the call is made for the bitmap it puts into the map
    // under file-id 1.
    context.CreateImageElement("picture", image.Get());
    EXPECT_EQ(images[1].bitmap, bitmap);
}

TEST_F(EstabXMLImagesTest, NameAndDescription)
{
    EstabContext context;
    context.CreateDocument();
    CPtr<TestEstabRecord> record = new TestEstabRecord();
    record->SetObjectID(21);
    record->SetName("Rifle \x96 M1");
    struct Case {
        const char* description;
        const char* written;
    };
    // Two characters are written as an empty description and three are kept, which pins the
    // shortest text that survives.
    const Case cases[] = {{"ab", ""}, {"abc", "abc"}, {"", ""}, {"A long one", "A long one"}};
    for (const Case& c : cases) {
        record->SetDescription(c.description);
        XmlNode element = context.CreateElement("rec");
        context.WriteNameAndDescription(element, *record);
        EXPECT_EQ(element.Serialise(), std::string("<rec id=\"21\"><name>Rifle \x96 M1</name>") +
                                           (*c.written ? std::string("<description>") + c.written + "</description>"
                                                       : std::string("<description/>")) +
                                           "</rec>");
        // A new record, so the values compared below can come from nowhere but the element.
        CPtr<TestEstabRecord> copy = new TestEstabRecord();
        ReadNameAndDescription(element, *copy);
        EXPECT_STREQ(copy->GetName(), "Rifle \x96 M1");
        EXPECT_STREQ(copy->GetDescription(), c.written);
    }
    // The description element is required even when it has no text, which is why the writer puts
    // out an empty one instead of leaving it away.
    XmlNode missing = context.CreateElement("rec");
    missing.AppendChild(context.CreateTextElement("name", "x"));
    EXPECT_EQ(ExceptionMessage([&] { ReadNameAndDescription(missing, *record); }),
              "Required node description missing on a rec element");
}
