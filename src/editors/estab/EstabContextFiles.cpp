// The context's file operations and its two data repairs.
#include "editors/estab/EstabArchive.h"
#include "editors/estab/EstabContext.h"
#include "estab/EstabDatabase.h"
#include "estab/EstabEquipment.h"
#include "estab/EstabForce.h"
#include "foundation/base/ZRImage.h"
#include "platform/system.h"

#include <map>

namespace {

constexpr int kDataVersion = 139;
constexpr int kNodeDataSize = 128;
// The blank key is the pixel word 0xFF7F as the block holds it (low byte first);
// pixels are stored high byte first, so it is the colour 0x7FFF, white.
constexpr uint16_t kBlankKey = 0x7FFF;
constexpr int kBombardTask = 9;
constexpr int kOnCallSupportTask = 10;

bool IsBlank(const ZRImage& image)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (width <= 0 || height <= 0)
        return true;
    const uint16_t first = image.GetPixel(0, 0);
    if (first != kBlankKey && first != 0)
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (image.GetPixel(x, y) != first)
                return false;
    return true;
}

} // namespace

bool EstabContext::New()
{
    m_nextNewId = 0;
    Close();
    return true;
}

void EstabContext::Open(const std::string& path)
{
    m_nextNewId = 0;
    if (!CPodDatabase::Open(platform::ToNativePath(path).c_str(), kReadOnly))
        throw RWException_CantOpenEstabFile();
}

bool EstabContext::Save(const std::string& path, std::optional<int32_t> saveStamp)
{
    // Create writes a temporary file beside the target and renames it over it,
    // so a failed save leaves the old file whole.
    if (!Create(platform::ToNativePath(path).c_str(), kDataVersion, kNodeDataSize, saveStamp))
        throw RWException_CantSaveEstabFile();
    return true;
}

int EstabContext::RemoveBlankPictures()
{
    int count = 0;
    for (EstabClassWalk walk(*this, PodClassNo::EstabEquipment); !walk.AtEnd(); walk.Next()) {
        auto* equipment = static_cast<EstabEquipment*>(walk.Current());
        ZRImage* picture = equipment->GetPicture();
        if (!picture || !IsBlank(*picture))
            continue;
        CPtr<ZRImage> keep(picture);
        equipment->SetPicture(nullptr);
        // a picture that another record still shows stays in the database
        if (!IsReferredToByEstab(*this, picture))
            Remove(picture);
        ++count;
    }
    return count;
}

int EstabContext::FixBombardCapability()
{
    int count = 0;
    for (EstabClassWalk walk(*this, PodClassNo::EstabForce); !walk.AtEnd(); walk.Next()) {
        auto* force = static_cast<EstabForce*>(walk.Current());
        if (force->IsCapable(kOnCallSupportTask) != force->IsCapable(kBombardTask)) {
            force->SetCanBombard(force->IsCapable(kBombardTask));
            ++count;
        }
    }
    return count;
}

std::vector<std::string> EstabContext::CheckImageNumbers()
{
    std::vector<std::string> problems;
    std::map<int32_t, int32_t> owners;
    for (EstabClassWalk walk(*this, PodClassNo::ZRImage); !walk.AtEnd(); walk.Next()) {
        auto* image = static_cast<ZRImage*>(walk.Current());
        const int32_t number = image->GetFileId();
        const int32_t id = image->GetObjectID();
        if (number < 0 || number > kMaxImageNumber) {
            problems.push_back("Image object " + std::to_string(id) + " has the image number " +
                               std::to_string(number) + ", which no image file name can carry (0 to 99999)");
            continue;
        }
        auto [it, added] = owners.emplace(number, id);
        if (!added)
            problems.push_back("Image objects " + std::to_string(it->second) + " and " + std::to_string(id) +
                               " share the image number " + std::to_string(number) +
                               "; only one picture can be written under it");
    }
    return problems;
}
