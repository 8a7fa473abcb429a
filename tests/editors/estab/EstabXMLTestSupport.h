#pragma once
// Shared pieces of the establishment XML tests: class registration, a logger that
// keeps its lines, exception messages and picture records.
#include <gtest/gtest.h>

#include "editors/estab/EstabContext.h"
#include "editors/estab/EstabXMLLogger.h"
#include "estab/EstabRegistration.h"
#include "foundation/base/ZRException.h"
#include "foundation/base/ZRImage.h"
#include "foundation/pod/PodRegistration.h"

#include <string>
#include <vector>

class EstabXMLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterFoundationClasses();
        RegisterEstabClasses();
    }
};

class RecordingLogger : public EstabXMLLogger {
public:
    void WriteLine(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

template <typename F>
std::string ExceptionMessage(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no exception)";
}

inline std::string Document(const std::string& body)
{
    return "<?xml version='1.0'?>\n<estab-data version=\"3\">" + body + "</estab-data>";
}

inline bool LogHas(const EstabContext& context, const std::string& line)
{
    for (const std::string& l : context.GetLog())
        if (l == line)
            return true;
    return false;
}

// A picture record of that bitmap, added to the context.
inline CPtr<ZRImage> AddImage(EstabContext& context, int32_t id, int32_t fileId, const platform::Image& bitmap)
{
    CPtr<ZRImage> image = new ZRImage();
    image->SetObjectID(id);
    CopyBitmapToImage(bitmap, *image);
    image->SetFileId(fileId);
    context.Add(image.Get());
    return image;
}
