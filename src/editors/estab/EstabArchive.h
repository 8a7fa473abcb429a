#pragma once
// The two containers of an establishment export's pictures: an image folder of
// BMP files beside the XML file, and the EXA archive that holds the XML and the
// pictures together in one zip file.
#include "editors/estab/EstabImageMap.h"
#include "editors/estab/EstabContext.h"
#include "foundation/base/ZRException.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RWException_CantOpenEstabFile : public ZRException {
public:
    RWException_CantOpenEstabFile();
};

class RWException_CantSaveEstabFile : public ZRException {
public:
    RWException_CantSaveEstabFile();
};

class RWArchiveException_CantOpen : public ZRException {
public:
    RWArchiveException_CantOpen();
};

class RWArchiveException_ReadError : public ZRException {
public:
    RWArchiveException_ReadError();
};

class RWArchiveException_MoreThanOneEstabData : public ZRException {
public:
    RWArchiveException_MoreThanOneEstabData();
};

class RWArchiveException_NoEstabData : public ZRException {
public:
    RWArchiveException_NoEstabData();
};

class RWArchiveException_UnableToWriteZip : public ZRException {
public:
    RWArchiveException_UnableToWriteZip();
};

class RWArchiveException_ErrorLoadingBitmap : public ZRException {
public:
    explicit RWArchiveException_ErrorLoadingBitmap(const std::string& entryName);
};

class RWArchiveException_ImageMultiplyDefined : public ZRException {
public:
    explicit RWArchiveException_ImageMultiplyDefined(int imageNumber);
};

// An image number that no five-digit file name can carry, so that the picture
// would be written under a name the readers skip.
class RWArchiveException_BadImageNumber : public ZRException {
public:
    explicit RWArchiveException_BadImageNumber(int imageNumber);
};

// Pictures written to an image folder that could not be written.
class RWArchiveException_CantWriteImages : public ZRException {
public:
    explicit RWArchiveException_CantWriteImages(const std::vector<std::string>& files);
};

// Pictures that an export could not write back under their numbers.
class RWArchiveException_ImageNumbers : public ZRException {
public:
    explicit RWArchiveException_ImageNumbers(const std::vector<std::string>& problems);
};

class RWException_CantWriteXMLFile : public ZRException {
public:
    explicit RWException_CantWriteXMLFile(const std::string& path);
};

class EstabArchive {
public:
    // Caps on what an archive may make us allocate: one member, and all of them.
    static constexpr std::uint64_t kMaxXMLBytes = 64u << 20;
    static constexpr std::uint64_t kMaxImageBytes = 16u << 20;
    static constexpr std::uint64_t kMaxTotalBytes = 256u << 20;

    // Replaces the file at the path atomically; RWArchiveException_UnableToWriteZip
    // (nothing changed at the path) on any failure, RWArchiveException_BadImageNumber
    // for a number outside 0 to 99999.
    void Write(const std::string& path) const;
    // Replaces the content with the archive's.
    void Read(const std::string& path);

    std::string xmlText;
    EstabImageMap images;
};

constexpr int32_t kMaxImageNumber = 99999;

// "Estab_Image_%05d.bmp".
std::string ImageFileName(int32_t imageNumber);
// "units.xml" -> "units_Images"; any other name gets "_Images" appended whole.
std::string ImageFolderFor(const std::string& xmlFileName);
// The number of "Estab_Image_" + five digits + ".bmp" (letters in any case).
std::optional<int32_t> ParseImageFileName(const std::string& fileName);

// BMP bytes of an establishment picture: "BM", a 40-byte information header, at
// least 16 bits per pixel, every size checked before anything is allocated.
// Nothing when the bytes are not such a picture.
std::optional<platform::Image> LoadEstabBitmap(const std::vector<std::uint8_t>& bytes);

// Adds the folder's pictures to the map (a number already there keeps its
// bitmap; files that do not load are skipped); true when the map holds any.
bool LoadImageFolder(const std::string& folder, EstabImageMap& images);
// Writes every picture; RWArchiveException_BadImageNumber before anything is
// written for a number outside 0 to 99999, RWArchiveException_CantWriteImages
// naming the files that could not be written.
void SaveImageFolder(const std::string& folder, const EstabImageMap& images);

// An establishment XML file read whole, at most EstabArchive::kMaxXMLBytes:
// RWException_CantReadXMLFile when it cannot be read, RWException_XMLFileTooLarge
// (before anything is read) when it is larger. The messages name the file as
// shownAs does, when given (the name the user typed, not the path resolved).
std::string ReadEstabXMLFile(const std::string& path, const std::string& shownAs = {});

class RWException_CantReadXMLFile : public ZRException {
public:
    explicit RWException_CantReadXMLFile(const std::string& path);
};

class RWException_XMLFileTooLarge : public ZRException {
public:
    explicit RWException_XMLFileTooLarge(const std::string& path);
};

// RWArchiveException_ImageNumbers when the database holds pictures that an
// export could not write back under their numbers.
void RefuseUnwritablePictures(EstabContext& context);
// An export's text and pictures as an XML file and its image folder
// (ImageFolderFor the path), each file replaced atomically: the pictures first,
// so that a folder that cannot be written leaves the XML file as it was.
void WriteEstabXMLFile(const std::string& path, const std::string& text, const EstabImageMap& images);

// Exports with their pictures. Both refuse, before writing anything, a database
// whose pictures cannot all be written back (RWArchiveException_ImageNumbers),
// and replace the files they write atomically.
void ExportEstabArchive(EstabContext& context, const ExportOptions& options, const std::string& path);
// The XML file and its image folder (ImageFolderFor the path).
void ExportEstabXMLFile(EstabContext& context, const ExportOptions& options, const std::string& path);
// Reads the archive and imports its XML with its pictures.
void ImportEstabArchive(EstabContext& context, const std::string& path);
