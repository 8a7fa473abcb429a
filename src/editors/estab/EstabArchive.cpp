/*
 * Moves estab data, one XML text and a set of numbered pictures, between an EstabContext and the
 * disk, either as a single zip archive or as an XML file with a picture folder beside it. Picture
 * numbers travel in the file names, so the name builder and the name parser must stay in step.
 * Exports check the numbers before they write, and an archive import reaches the context only
 * after the whole archive has been read. Low-level zip faults are turned into the exceptions
 * defined here, whose texts say what went wrong.
 */
#include "editors/estab/EstabArchive.h"

#include "platform/system.h"
#include "platform/zip.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

RWException_CantOpenEstabFile::RWException_CantOpenEstabFile() : ZRException("Cannot open the estab file") {}
RWException_CantSaveEstabFile::RWException_CantSaveEstabFile() : ZRException("Cannot save the estab file") {}

RWArchiveException_CantOpen::RWArchiveException_CantOpen()
    : ZRException("Unable to open Estab XML Archive (*.EXA) file.")
{
}
RWArchiveException_ReadError::RWArchiveException_ReadError()
    : ZRException("Failed while trying to read from EXA file.")
{
}
RWArchiveException_MoreThanOneEstabData::RWArchiveException_MoreThanOneEstabData()
    : ZRException("More than one set of Estab data was found inside the EXA file.")
{
}
RWArchiveException_NoEstabData::RWArchiveException_NoEstabData() : ZRException("The EXA file contains no estab data.")
{
}
RWArchiveException_UnableToWriteZip::RWArchiveException_UnableToWriteZip()
    : ZRException("Failed while writing to EXA file.")
{
}
RWArchiveException_ErrorLoadingBitmap::RWArchiveException_ErrorLoadingBitmap(const std::string& entryName)
    : ZRException("The image \"" + entryName + "\" is corrupt inside the EXA file.")
{
}
RWArchiveException_ImageMultiplyDefined::RWArchiveException_ImageMultiplyDefined(int imageNumber)
    : ZRException("Estab image #" + std::to_string(imageNumber) + " appears more than once in the EXA file.")
{
}
// The range in this text is written out by hand, so it has to change together with kMaxImageNumber
// and the five digits in the file names.
RWArchiveException_BadImageNumber::RWArchiveException_BadImageNumber(int imageNumber)
    : ZRException("Estab image #" + std::to_string(imageNumber) +
                  " cannot be written: image numbers run from 0 to 99999.")
{
}

namespace {

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

// Lengths are compared first, so a longer name that merely starts with b does not match. The casts
// are needed because tolower is undefined for negative char values.
bool EqualsNoCase(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads four bytes, lowest first: 28 00 00 00 in hex gives 40. The caller must make sure that at +
// 3 lies inside the buffer. The top byte is widened to unsigned before the shift, to keep it out
// of the sign bit of an int.
uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Callers run this before they touch the disk, so one bad number stops the save as a whole. A
// six-digit number would give a name that ParseImageFileName rejects by its length.
void CheckImageNumbers(const EstabImageMap& images)
{
    for (const auto& [number, entry] : images)
        if (number < 0 || number > kMaxImageNumber)
            throw RWArchiveException_BadImageNumber(number);
}

} // namespace

RWArchiveException_CantWriteImages::RWArchiveException_CantWriteImages(const std::vector<std::string>& files)
    : ZRException("Unable to write the image files: " + JoinNames(files))
{
}

std::string ImageFileName(int32_t imageNumber)
{
    char name[40];
    // Number 7 gives Estab_Image_00007.bmp. The zero padding keeps the names at the fixed length
    // the parser expects.
    std::snprintf(name, sizeof name, "Estab_Image_%05d.bmp", static_cast<int>(imageNumber));
    return name;
}

std::string ImageFolderFor(const std::string& xmlFileName)
{
    // The ending is dropped in either case: Map.XML gives Map_Images, while a name without it,
    // such as Map.txt, gives Map.txt_Images. The size test comes first because the subtraction
    // would wrap round on a shorter name.
    if (xmlFileName.size() >= 4 && EqualsNoCase(xmlFileName.substr(xmlFileName.size() - 4), ".xml"))
        return xmlFileName.substr(0, xmlFileName.size() - 4) + "_Images";
    return xmlFileName + "_Images";
}

// The reverse of ImageFileName, but blind to case: estab_image_00042.BMP gives 42. Signs, spaces
// and other digit counts give no number.
std::optional<int32_t> ParseImageFileName(const std::string& fileName)
{
    static const char kPrefix[] = "Estab_Image_";
    // sizeof counts the terminating zero, hence the 1 taken off. A valid name is 12 + 5 + 4 = 21
    // characters long, which also keeps the substr calls below in range.
    const std::size_t prefix = sizeof kPrefix - 1;
    if (fileName.size() != prefix + 5 + 4)
        return std::nullopt;
    if (!EqualsNoCase(fileName.substr(0, prefix), kPrefix) || !EqualsNoCase(fileName.substr(prefix + 5), ".bmp"))
        return std::nullopt;
    int32_t number = 0;
    for (std::size_t i = prefix; i < prefix + 5; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(fileName[i])))
            return std::nullopt;
        // Five digits reach at most 99999, so the sum cannot overflow.
        number = number * 10 + (fileName[i] - '0');
    }
    return number;
}

std::optional<platform::Image> LoadEstabBitmap(const std::vector<std::uint8_t>& bytes)
{
    // A BMP file starts with a 14-byte file header and a 40-byte info header. Requiring all 54
    // bytes here makes the fixed offsets read below valid.
    constexpr std::size_t kHeaders = 14 + 40;
    if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    // The info header begins with its own size, so other header variants are turned away here.
    if (Le32(bytes, 14) != 40)
        return std::nullopt;
    // The colour depth is a 16-bit value, low byte first: 18 00 in hex is 24. Palette pictures of
    // 1, 4 or 8 bits are refused.
    const unsigned bitsPerPixel = bytes[28] | (bytes[29] << 8);
    if (bitsPerPixel < 16)
        return std::nullopt;
    try {
        // the platform reader checks every size and offset against the bytes
        return platform::ReadBmp(bytes);
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so this handler must stay above the general one,
        // or lack of memory would pass for a corrupt picture.
        throw; // not a bad picture: the run cannot go on
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------- archive

void EstabArchive::Write(const std::string& path) const
{
    // Checked before the writer exists, so a bad number leaves the target path untouched.
    CheckImageNumbers(images);
    // The optional lets the writer be built in a try block of its own and live on after it. That
    // is how a failure to open is told apart from a failure to write.
    std::optional<platform::ZipWriter> zip;
    try {
        zip.emplace(platform::ToNativePath(path));
    } catch (const platform::ZipError&) {
        throw RWArchiveException_CantOpen();
    }
    try {
        // Read looks for this same member name, so the two must change together.
        zip->AddMember("Estab.xml", xmlText);
        for (const auto& [number, entry] : images) {
            const std::vector<std::uint8_t> bytes = platform::WriteBmp(entry.bitmap);
            zip->AddMember(ImageFileName(number), bytes.data(), bytes.size());
        }
        // Commit comes last, after every member has been added, and stays inside the try so that
        // its failure is reported as a write error too.
        zip->Commit();
    } catch (const std::exception&) {
        // the writer's temporary file goes with it; the path keeps what it had
        throw RWArchiveException_UnableToWriteZip();
    }
}

// Replaces what the object holds. If the file cannot be opened the old contents stay, but a later
// failure can leave part of the new ones, so the object should be dropped after an exception.
void EstabArchive::Read(const std::string& path)
{
    std::optional<platform::ZipReader> zip;
    try {
        zip.emplace(platform::ToNativePath(path));
    } catch (const platform::ZipError&) {
        throw RWArchiveException_CantOpen();
    }
    xmlText.clear();
    images.clear();
    bool haveXML = false;
    try {
        // What the headers claim is added up before a single member is read, so an
        // archive too large for memory is refused before it takes any.
        std::uint64_t total = 0;
        for (bool more = zip->GoToFirst(); more; more = zip->GoToNext()) {
            const std::uint64_t size = zip->Current().size;
            // Written as a subtraction because total + size could wrap round. The total does not
            // pass the limit, so the difference stays at 0 or above: with a limit of 100 and 70
            // counted, a member of 40 exceeds the 30 left.
            if (size > kMaxTotalBytes - total)
                throw RWArchiveException_ReadError();
            total += size;
        }
        // Every member is read and its checksum tested, also those nothing uses:
        // a damaged archive is refused whole.
        for (bool more = zip->GoToFirst(); more; more = zip->GoToNext()) {
            std::string name = zip->Current().name;
            const std::size_t slash = name.find_last_of("\\/");
            if (slash != std::string::npos)
                name = name.substr(slash + 1);
            const bool isXML = EqualsNoCase(name, "Estab.xml");
            const std::optional<int32_t> number = isXML ? std::nullopt : ParseImageFileName(name);
            if (!isXML && !number) {
                // Neither the XML nor a picture, so the contents are checked but not kept.
                zip->CheckCurrent(kMaxTotalBytes);
                continue;
            }
            // Each kind has its own size limit, on top of the limit for the archive as a whole.
            const std::vector<std::uint8_t> bytes = zip->ReadCurrent(isXML ? kMaxXMLBytes : kMaxImageBytes);
            if (isXML) {
                if (haveXML)
                    throw RWArchiveException_MoreThanOneEstabData();
                haveXML = true;
                xmlText.assign(bytes.begin(), bytes.end());
                continue;
            }
            std::optional<platform::Image> bitmap = LoadEstabBitmap(bytes);
            if (!bitmap)
                throw RWArchiveException_ErrorLoadingBitmap(name);
            // Tested before the index operator below, which would return the existing entry and
            // let a second picture overwrite the first without notice.
            if (images.count(*number))
                throw RWArchiveException_ImageMultiplyDefined(*number);
            EstabImageEntry& entry = images[*number];
            // The archive gives a picture's number but no object, so the id starts at 0.
            entry.objectId = 0;
            entry.bitmap = std::move(*bitmap);
        }
    } catch (const platform::ZipError&) {
        throw RWArchiveException_ReadError();
    }
    // This can be decided only after the loop, since the XML may stand anywhere among the members.
    if (!haveXML)
        throw RWArchiveException_NoEstabData();
}

// ---------------------------------------------------------------- image folders

bool LoadImageFolder(const std::string& folder, EstabImageMap& images)
{
    // Adds the folder's pictures to the map and is more lenient than the archive reader: what
    // cannot be used is passed over instead of ending the load.
    const std::string native = platform::ToNativePath(folder);
    for (const platform::FolderEntry& file : platform::ListFolder(native)) {
        if (file.isFolder)
            continue;
        const std::optional<int32_t> number = ParseImageFileName(file.name);
        // A number already in the map keeps its picture, whether it was there before the call or
        // came from an earlier file.
        if (!number || images.count(*number))
            continue;
        const auto bytes = platform::ReadWholeFile(native + "/" + file.name, EstabArchive::kMaxImageBytes);
        if (!bytes)
            continue;
        try {
            // Decoded into a local first, so that a file that fails to load leaves no empty entry
            // in the map.
            platform::Image bitmap = platform::ReadBmp(*bytes);
            images[*number].bitmap = std::move(bitmap);
        } catch (const std::bad_alloc&) {
            throw; // a picture lost to memory would go unnoticed
        } catch (const std::exception&) {
            // a file that does not load is skipped, as a stray file would be
        }
    }
    // Tells whether the map holds pictures at all, which includes any the caller passed in.
    return !images.empty();
}

void SaveImageFolder(const std::string& folder, const EstabImageMap& images)
{
    CheckImageNumbers(images);
    const std::string native = platform::ToNativePath(folder);
    std::error_code error;
    // The error code is not examined here: if the folder cannot be made, the writes below fail and
    // name the files. A folder that already exists is no error.
    std::filesystem::create_directories(native, error);
    std::vector<std::string> failed;
    for (const auto& [number, entry] : images) {
        const std::string name = ImageFileName(number);
        // One failure does not stop the loop, so the exception can list every picture that was not
        // written. Those that succeeded stay on disk, as do files under numbers not in the map.
        if (!platform::ReplaceFileAtomically(native + "/" + name, platform::WriteBmp(entry.bitmap)))
            failed.push_back(name);
    }
    if (!failed.empty())
        throw RWArchiveException_CantWriteImages(failed);
}

// ---------------------------------------------------------------- exports

RWArchiveException_ImageNumbers::RWArchiveException_ImageNumbers(const std::vector<std::string>& problems)
    : ZRException([&] {
          // The base class takes its text at construction, so a lambda run on the spot joins the
          // problems, one to a line.
          std::string text = "The pictures cannot be exported:";
          for (const std::string& p : problems)
              text += "\n" + p;
          return text;
      }())
{
}

RWException_CantWriteXMLFile::RWException_CantWriteXMLFile(const std::string& path)
    : ZRException("Cannot write the file " + path)
{
}

RWException_CantReadXMLFile::RWException_CantReadXMLFile(const std::string& path)
    : ZRException("Cannot read the file " + path)
{
}

// Shifting by 20 turns bytes into whole MiB: 3145728 would be shown as 3.
RWException_XMLFileTooLarge::RWException_XMLFileTooLarge(const std::string& path)
    : ZRException("The file " + path + " is larger than " + std::to_string(EstabArchive::kMaxXMLBytes >> 20) +
                  " MiB, more than an estab XML file may hold")
{
}

std::string ReadEstabXMLFile(const std::string& path, const std::string& shownAs)
{
    const std::string native = platform::ToNativePath(path);
    // Messages show this name, so a caller that reads from one path can report another; without
    // one, the path itself is shown.
    const std::string& name = shownAs.empty() ? path : shownAs;
    std::error_code error;
    // The size is asked first so that an oversized file gets its own message. If the size cannot
    // be had, no exception comes from here and the read below decides.
    const auto size = std::filesystem::file_size(native, error);
    if (!error && size > EstabArchive::kMaxXMLBytes)
        throw RWException_XMLFileTooLarge(name);
    // The limit is passed again because the file may have grown since its size was taken.
    const auto bytes = platform::ReadWholeFile(native, EstabArchive::kMaxXMLBytes);
    if (!bytes)
        throw RWException_CantReadXMLFile(name);
    return std::string(bytes->begin(), bytes->end());
}

// Both exports call this first, so the user sees every numbering problem at once, before any XML
// is built or any file is written.
void RefuseUnwritablePictures(EstabContext& context)
{
    const std::vector<std::string> problems = context.CheckImageNumbers();
    if (!problems.empty())
        throw RWArchiveException_ImageNumbers(problems);
}

void WriteEstabXMLFile(const std::string& path, const std::string& text, const EstabImageMap& images)
{
    // Pictures go first: if one cannot be written, the exception leaves the XML file as it was,
    // rather than a new one that refers to missing pictures.
    SaveImageFolder(ImageFolderFor(path), images);
    if (!platform::ReplaceFileAtomically(platform::ToNativePath(path), std::vector<std::uint8_t>(text.begin(), text.end())))
        throw RWException_CantWriteXMLFile(path);
}

void ExportEstabArchive(EstabContext& context, const ExportOptions& options, const std::string& path)
{
    RefuseUnwritablePictures(context);
    EstabArchive archive;
    // Fills the text and the pictures in one call, so both come from the same export options.
    context.ExportXML(options, archive.xmlText, &archive.images);
    archive.Write(path);
}

void ExportEstabXMLFile(EstabContext& context, const ExportOptions& options, const std::string& path)
{
    RefuseUnwritablePictures(context);
    std::string text;
    EstabImageMap images;
    context.ExportXML(options, text, &images);
    WriteEstabXMLFile(path, text, images);
}

void ImportEstabArchive(EstabContext& context, const std::string& path)
{
    // A local archive takes the read, so a damaged or incomplete file throws before the context is
    // touched.
    EstabArchive archive;
    archive.Read(path);
    context.ImportXML(archive.xmlText, archive.images);
}
