// Pictures: the "image" elements, the image references of the other kinds, and
// names and descriptions, which every record kind but two starts with.
#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLExport.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "editors/estab/EstabXMLImportGuard.h"
#include "estab/Estab.h"
#include "foundation/base/ZRImage.h"

#include <cstring>

using platform::XmlDocument;
using platform::XmlNode;

namespace {

// Unpacks the 15-bit colours into a bitmap: each 5-bit channel becomes c * 255 / 31.
void CopyImageToBitmap(const ZRImage& image, platform::Image& bitmap)
{
    // A negative size counts as 0, which gives an empty bitmap and loops that never run.
    const int width = image.GetWidth() > 0 ? image.GetWidth() : 0;
    const int height = image.GetHeight() > 0 ? image.GetHeight() : 0;
    bitmap = platform::Image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; the mask in unpack
            // drops the neighbouring channels. 0x7C00 gives 255, 0, 0, and a channel of 16 becomes
            // 4080 / 31 = 131, rounded down.
            const unsigned word = image.GetPixel(x, y);
            auto unpack = [](unsigned channel) { return static_cast<uint8_t>((channel & 31u) * 255u / 31u); };
            bitmap.SetColor(x, y, platform::RGB(unpack(word >> 10), unpack(word >> 5), unpack(word)));
        }
}

} // namespace

void EstabContext::WriteNameAndDescription(XmlNode element, const Estab& record)
{
    SetIdAttribute(element, record);
    element.AppendChild(CreateTextElement("name", record.GetName()));
    const char* description = record.GetDescription();
    // A description of one or two characters is written as empty, so it is lost on a round trip:
    // "ab" comes back as "".
    element.AppendChild(CreateTextElement("description", std::strlen(description) >= 3 ? description : ""));
}

// Both texts are read before either is stored, so a failing read leaves the record's name and
// description as they were.
void ReadNameAndDescription(XmlNode element, Estab& record)
{
    const std::string name = ReadTextElement(element, "name");
    const std::string description = ReadTextElement(element, "description");
    record.SetName(name.c_str());
    record.SetDescription(description.c_str());
}

// Without an image or an image map the element carries no id, which ReadImageElement turns back
// into a null pointer.
XmlNode EstabContext::CreateImageElement(const std::string& name, ZRImage* image)
{
    XmlNode element = CreateElement(name);
    if (image && m_imageMap) {
        const int32_t number = image->GetFileId();
        element.SetAttribute("id", std::to_string(number));
        // The bitmap is unpacked at the first reference only; later references to the same file
        // number just write the id.
        if (m_imageMap->find(number) == m_imageMap->end()) {
            EstabImageEntry& entry = (*m_imageMap)[number];
            CopyImageToBitmap(*image, entry.bitmap);
        }
    }
    return element;
}

// The id here is a file number, not an object id. The map translates it through the objectId that
// ImportImages fills in, so images have to be imported before any kind that refers to them.
ZRImage* EstabContext::ReadImageElement(XmlNode element, const std::string& name)
{
    XmlNode child = SelectRequiredNode(element, name);
    if (!child.Attribute("id"))
        return nullptr;
    const int32_t number = ReadIntAttribute(child, "id");
    if (!m_imageMap)
        throw RWException_MissingImage(number);
    auto found = m_imageMap->find(number);
    if (found == m_imageMap->end())
        throw RWException_MissingImage(number);
    return static_cast<ZRImage*>(FindObject(found->second.objectId, PodClassNo::ZRImage));
}

void EstabContext::ExportImages(XmlNode root)
{
    ExportClass<ZRImage>(root, "Images:", PodClassNo::ZRImage, "image",
                       [this](XmlNode element, ZRImage& record) { WriteImage(element, record); });
}

void EstabContext::WriteImage(XmlNode element, ZRImage& image)
{
    SetIdAttribute(element, image);
    element.SetAttribute("file-id", std::to_string(image.GetFileId()));
}

void EstabContext::ImportImages(XmlDocument& document)
{
    Log("Importing images");
    // Stands in when there is no image map, so that every image element is treated as one without
    // a bitmap.
    EstabImageMap empty;
    EstabImageMap& map = m_imageMap ? *m_imageMap : empty;
    std::vector<XmlNode> withoutBitmap;
    ImportElements(document.SelectNodes("/estab-data/image"), kXMLKindImage, "image",
                   [&](XmlNode element, int32_t& id) {
                       const int32_t number = ReadIntAttribute(element, "file-id");
                       auto found = map.find(number);
                       if (found == map.end()) {
                           // Collected now and removed after the loop, so the document does not
                           // change while its elements are being imported.
                           withoutBitmap.push_back(element);
                           return false;
                       }
                       auto* image = static_cast<ZRImage*>(FindOrCreateObjectForElement(element, PodClassNo::ZRImage));
                       id = m_currentId = image->GetObjectID();
                       CopyBitmapToImage(found->second.bitmap, *image);
                       image->SetFileId(number);
                       // Links the file number to the object, which is what lets ReadImageElement
                       // resolve later references.
                       found->second.objectId = image->GetObjectID();
                       return true;
                   });
    // A later reference to one of these numbers then fails as a missing image.
    for (XmlNode element : withoutBitmap)
        element.Parent().RemoveChild(element);

    // Bitmaps that no element names become new images.
    for (auto& [number, entry] : map) {
        // Bitmaps that an element names were dealt with in the loop above, and creating them here
        // again would give two images with one file number.
        if (document.SelectSingleNode("/estab-data/image[@file-id='" + std::to_string(number) + "']"))
            continue;
        // The try block is inside the loop, so one bitmap that fails is logged and counted while
        // the rest are still added.
        try {
            CPtr<ZRImage> image = new ZRImage();
            image->SetObjectID(TakeFreshObjectID());
            Add(image.Get());
            CopyBitmapToImage(entry.bitmap, *image);
            image->SetFileId(number);
            entry.objectId = image->GetObjectID();
            CountImported(kXMLKindImage);
        } catch (const ZRException& e) {
            LogObjectError("image", -1, e.what());
            CountFailed(kXMLKindImage);
        }
    }
    LogKindCounts(GetCountLabel(kXMLKindImage), GetCounts(kXMLKindImage));
}
