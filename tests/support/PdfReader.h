/*
 * Parses a PDF held in a string, starting from its end. ReadPdf takes the last startxref, follows
 * its offset to the cross reference table, cuts out the objects listed there, then searches their
 * text for the page count, media box and images. The first failed check returns at once with error
 * set and the fields filled so far, so error has to be looked at first. Matching is by exact
 * spelling and spacing.
 */
#pragma once
// Reads back what the printer's file stand-in writes: checks that the cross
// reference points at each object and inflates each page's image.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <zlib.h>

namespace testsupport {

struct PdfImage {
    int width = 0, height = 0;
    std::string rgb; // inflated, three bytes a pixel, top row first
    // Red sits in the lowest byte: bytes 1, 2, 3 give 0x030201. In an image 10 wide, pixel (1, 2)
    // starts at byte (2 * 10 + 1) * 3 = 63. The caller keeps x and y inside the image.
    std::uint32_t Rgb(int x, int y) const
    {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return std::uint32_t(std::uint8_t(rgb[at])) | std::uint32_t(std::uint8_t(rgb[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(rgb[at + 2])) << 16;
    }
};

struct PdfFile {
    std::string error; // empty when it read back whole
    std::map<int, std::string> objects; // number: text from "N 0 obj" to "endobj"
    int pageCount = -1;
    std::string mediaBox;
    std::vector<PdfImage> images;
};

// Reads the number after the first occurrence of the key; -1 means the key is absent, 0 also that
// no digits follow it.
inline int PdfNumberAfter(const std::string& text, const std::string& key)
{
    const std::size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

inline PdfFile ReadPdf(const std::string& pdf)
{
    PdfFile file;
    if (pdf.rfind("%PDF-", 0) != 0)
        return file.error = "no header", file;
    const std::size_t start = pdf.rfind("startxref\n");
    if (start == std::string::npos || pdf.find("%%EOF", start) == std::string::npos)
        return file.error = "no startxref", file;
    const std::size_t xref = std::strtoull(pdf.c_str() + start + 10, nullptr, 10);
    if (pdf.compare(xref, 5, "xref\n") != 0)
        return file.error = "startxref misses the table", file;
    const int count = PdfNumberAfter(pdf.substr(xref), "xref\n0 ");
    std::size_t line = pdf.find('\n', xref + 5) + 1;
    // Entries are exactly 20 bytes with the newline last, so entry n is reached by stepping,
    // without a search. Entry 0 heads the free list and has no object.
    for (int n = 0; n < count; ++n, line += 20) {
        if (line + 20 > pdf.size() || pdf[line + 19] != '\n')
            return file.error = "short xref entry", file;
        if (n == 0)
            continue;
        const std::size_t offset = std::strtoull(pdf.c_str() + line, nullptr, 10);
        const std::string head = std::to_string(n) + " 0 obj\n";
        if (pdf.compare(offset, head.size(), head) != 0)
            return file.error = "xref entry " + std::to_string(n) + " misses its object", file;
        const std::size_t end = pdf.find("endobj", offset);
        file.objects[n] = pdf.substr(offset, end - offset);
    }
    for (const auto& [n, text] : file.objects) {
        if (text.find("/Type /Pages") != std::string::npos)
            file.pageCount = PdfNumberAfter(text, "/Count ");
        const std::size_t box = text.find("/MediaBox [");
        // 11 is the length of the key with its bracket, so "/MediaBox [0 0 595 842]" leaves "0 0
        // 595 842".
        if (box != std::string::npos)
            file.mediaBox = text.substr(box + 11, text.find(']', box) - box - 11);
        if (text.find("/Subtype /Image") == std::string::npos)
            continue;
        PdfImage image;
        image.width = PdfNumberAfter(text, "/Width ");
        image.height = PdfNumberAfter(text, "/Height ");
        const int length = PdfNumberAfter(text, "/Length ");
        const std::size_t data = text.find("stream\n") + 7;
        // Capacity on the way in, bytes written on the way out. Too much data fails in uncompress;
        // too little is caught by the size comparison.
        uLongf size = static_cast<uLongf>(image.width) * image.height * 3;
        image.rgb.assign(size, '\0');
        if (uncompress(reinterpret_cast<Bytef*>(image.rgb.data()), &size,
                       reinterpret_cast<const Bytef*>(text.data() + data), static_cast<uLong>(length)) != Z_OK ||
            size != image.rgb.size())
            return file.error = "image " + std::to_string(n) + " does not inflate", file;
        file.images.push_back(std::move(image));
    }
    return file;
}

} // namespace testsupport
