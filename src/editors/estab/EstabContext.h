#pragma once
// The establishment tool's working database with the state of an XML run: the
// run's document, the image map the caller attaches, the log, the per-kind
// counters and the id that the next record without an "id" may receive.
#include "editors/estab/EstabImageMap.h"

#include <optional>
#include "foundation/pod/PodDatabase.h"
#include "platform/xml.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPodFloat;
class Estab;
class EstabAmmo;
class EstabForce;
class EstabForceIcon;
class EstabNation;
class EstabRadio;
class EstabService;
class EstabServiceIcon;
class EstabSide;
class EstabVehicle;
class EstabEquipment;
class EstabEquipmentSize;
class EstabFormationEffects;
class EstabWeapon;
class EstabXMLEnum;
class EstabXMLLogger;
class ZRColor;
class ZRDuration;
class ZRImage;

// What an export writes besides the images, which it always writes.
struct ExportOptions {
    bool images = true;
    bool weapons = false;
    bool vehicles = false;
    bool radios = false;
    bool ammunition = false;
    bool forces = false;
    bool formationEffects = false;
};

// The kinds an import counts, in the order of the counters.
enum EstabXMLKind : int {
    kXMLKindImage = 0,
    kXMLKindWeapon,
    kXMLKindVehicle,
    kXMLKindRadio,
    kXMLKindAmmo,
    kXMLKindSide,
    kXMLKindNation,
    kXMLKindService,
    kXMLKindForce,
    kXMLKindFormationEffects,
    kXMLKindCount
};

struct EstabXMLCounts {
    int32_t imported = 0;
    int32_t failed = 0;
};

class EstabContext final : public CPodDatabase {
public:
    // Record ids an import accepts: the database keeps no negative id (-1 is "no
    // id") and counts its next id one past the largest.
    static constexpr int32_t kMaxObjectID = INT32_MAX - 1;

    EstabContext();
    ~EstabContext();
    EstabContext(const EstabContext&) = delete;
    EstabContext& operator=(const EstabContext&) = delete;

    // ------------------------------------------------------------ runs
    // The export text: the document indented, images collected into the map when one is given.
    void ExportXML(const ExportOptions& options, std::string& text, EstabImageMap* imageMap);
    // The export transformed by "Rosterwright.xsl" from the program's folder.
    void ExportHTML(const ExportOptions& options, std::string& text);
    // The same with the style sheet looked up in the given folder.
    void ExportHTML(const ExportOptions& options, std::string& text, const std::string& styleSheetFolder);
    // Reads the text into the database. Bad records are logged and counted; a bad
    // document (not XML, another root, entities, an element with too many
    // attributes, wrong version, a non-integer id) throws before anything is
    // imported. Memory running out ends the run with std::bad_alloc.
    void ImportXML(const std::string& text, EstabImageMap& imageMap);
    // The runs attach the caller's map for their duration; callers that compose
    // their own steps attach it themselves.
    void AttachImageMap(EstabImageMap* imageMap) { m_imageMap = imageMap; }
    // The document of an export without indentation; the caller releases it.
    void BuildExportDocument(const ExportOptions& options);

    // ------------------------------------------------------------ log and counts
    void SetLogger(EstabXMLLogger* logger) { m_logger = logger; }
    EstabXMLLogger* GetLogger() const { return m_logger; }
    void Log(const std::string& text);
    void LogObjectError(const std::string& kind, int32_t id, const std::string& message);
    // The summary lines of one kind; none when both counters are zero.
    void LogKindCounts(const std::string& label, const EstabXMLCounts& counts);
    void ClearLog() { m_log.clear(); }
    const std::vector<std::string>& GetLog() const { return m_log; }

    const EstabXMLCounts& GetCounts(EstabXMLKind kind) const { return m_counts[kind]; }
    void ClearCounts();
    bool HasImportFailures() const;
    bool AllCountsZero() const;
    // The label of a kind's summary lines ("image", "ammo item", ...).
    static const char* GetCountLabel(EstabXMLKind kind);

    int32_t GetNextNewID() const { return m_nextNewId; }

    // ------------------------------------------------------------ object identity
    // The object of the id, of the class or one derived from it, loaded.
    CPodPersistent* FindObject(int32_t id, int32_t classNumber);
    // The same, but null when no object at all has the id.
    CPodPersistent* FindObjectOrNull(int32_t id, int32_t classNumber);
    // By the element's "id": null without one.
    CPodPersistent* FindObjectForElement(platform::XmlNode element, int32_t classNumber);
    // A new object of the class under the element's "id", or under a fresh id.
    CPodPersistent* CreateObjectForElement(platform::XmlNode element, int32_t classNumber);
    CPodPersistent* FindOrCreateObjectForElement(platform::XmlNode element, int32_t classNumber);
    // max(database's next id, next new id); the next new id moves on when taken.
    int32_t TakeFreshObjectID();

    // ------------------------------------------------------------ document and writers
    // A new document with its frame: the "xml" instruction and the root
    // "estab-data" with version "3". RWException_CantCreateXMLDocument when the
    // document cannot be made, and the context is then left without one.
    void CreateDocument();
    platform::XmlDocument* GetDocument() const { return m_document.get(); }
    void ReleaseDocument();

    // Each creates an element of the document for the caller to append.
    platform::XmlNode CreateElement(const std::string& name);
    platform::XmlNode CreateTextElement(const std::string& name, const std::string& text);
    platform::XmlNode CreateIntElement(const std::string& name, int32_t value);
    platform::XmlNode CreateRealElement(const std::string& name, CPodFloat value);
    platform::XmlNode CreateDurationElement(const std::string& name, const ZRDuration& value);
    platform::XmlNode CreateColourElement(const std::string& name, const ZRColor& value);
    // "width", "height", "length", "weight".
    platform::XmlNode CreateSizeElement(const std::string& name, const EstabEquipmentSize& size);

    // "id" = the object's Pod object id.
    void SetIdAttribute(platform::XmlNode element, const CPodPersistent& object);
    // "id", then "name" and "description" (empty when shorter than 3 characters).
    void WriteNameAndDescription(platform::XmlNode element, const Estab& record);
    // An element for a picture: "id" = its image number when there is a picture
    // and an image map is attached, which then gets the picture's bitmap.
    platform::XmlNode CreateImageElement(const std::string& name, ZRImage* image);
    // The picture of the child's "id" image number: null without "id",
    // RWException_MissingImage when the number has no image in the map.
    ZRImage* ReadImageElement(platform::XmlNode element, const std::string& name);

    // The enumeration's name for the value. A value without a name (a record the
    // tables do not foresee) is written as its decimal number, which the readers
    // take back, and the run logs a warning instead of failing.
    std::string EnumText(const EstabXMLEnum& descriptor, int32_t value);
    // The value of a name, or of the decimal number of a value without a name.
    int32_t EnumValue(const EstabXMLEnum& descriptor, const std::string& text);
    // The enumeration text of a child element or attribute (an XPath step).
    int32_t ReadEnum(platform::XmlNode element, const std::string& xpath, const EstabXMLEnum& descriptor);
    bool ReadBool(platform::XmlNode element, const std::string& xpath);

    // ------------------------------------------------------------ kinds
    void ExportImages(platform::XmlNode root);
    void WriteImage(platform::XmlNode element, ZRImage& image);
    void ImportImages(platform::XmlDocument& document);

    void ExportAmmo(platform::XmlNode root);
    void WriteAmmo(platform::XmlNode element, EstabAmmo& ammo);
    void ImportAmmo(platform::XmlDocument& document);

    // The block that weapons, vehicles and radios start with.
    void WriteEquipment(platform::XmlNode element, EstabEquipment& equipment);
    void ReadEquipment(platform::XmlNode element, EstabEquipment& equipment);

    void ExportWeapons(platform::XmlNode root);
    void WriteWeapon(platform::XmlNode element, EstabWeapon& weapon);
    void ImportWeapons(platform::XmlDocument& document);

    void ExportFormationEffects(platform::XmlNode root);
    void WriteFormationEffects(platform::XmlNode element, EstabFormationEffects& record);
    void ImportFormationEffects(platform::XmlDocument& document);

    // The side tree: sides with their nations, services (ranks, icon colours)
    // and unit types.
    void ExportSides(platform::XmlNode root);
    void WriteSide(platform::XmlNode element, EstabSide& side);
    void ExportNations(platform::XmlNode sideElement, EstabSide& side);
    void WriteNation(platform::XmlNode element, EstabNation& nation);
    void ExportServices(platform::XmlNode nationElement, EstabNation& nation);
    void WriteService(platform::XmlNode element, EstabService& service);
    platform::XmlNode WriteServiceIcon(const std::string& name, const EstabServiceIcon& icon);
    void ImportSides(platform::XmlDocument& document);
    void ImportNations(platform::XmlNode sideElement, EstabSide& side);
    void ImportServices(platform::XmlNode nationElement, EstabNation& nation);
    EstabServiceIcon ReadServiceIcon(platform::XmlNode parent, const std::string& name);

    void ExportForces(platform::XmlNode serviceElement, EstabService& service);
    void WriteForce(platform::XmlNode element, EstabForce& force);
    platform::XmlNode WriteForceIcon(const std::string& name, const EstabForceIcon& icon);
    void ImportForces(platform::XmlNode serviceElement, EstabService& service);
    EstabForceIcon ReadForceIcon(platform::XmlNode parent, const std::string& name);

    void ExportVehicles(platform::XmlNode root);
    void WriteVehicle(platform::XmlNode element, EstabVehicle& vehicle);
    void ImportVehicles(platform::XmlDocument& document);
    void ExportRadios(platform::XmlNode root);
    void WriteRadio(platform::XmlNode element, EstabRadio& radio);
    void ImportRadios(platform::XmlDocument& document);

    // ------------------------------------------------------------ files
    // An empty database without a file.
    bool New();
    // The file read-only; RWException_CantOpenEstabFile when it cannot be opened.
    void Open(const std::string& path);
    // The whole database as a fresh file that replaces any file at the path;
    // RWException_CantSaveEstabFile when it cannot be written. A compile from
    // sources gives the stamp its sources make; other saves get a new one.
    bool Save(const std::string& path, std::optional<int32_t> saveStamp = std::nullopt);
    // Equipment pictures that are all one blank colour go; returns how many.
    int RemoveBlankPictures();
    // On-call support follows the bombard capability; returns how many changed.
    int FixBombardCapability();
    // Image numbers that an export could not write back: out of the five-digit
    // file names, or shared by two pictures. One line per problem.
    std::vector<std::string> CheckImageNumbers();

private:
    platform::XmlDocument& Document();
    void ScanIds(platform::XmlDocument& document);
    void CountImported(EstabXMLKind kind);
    void CountFailed(EstabXMLKind kind);
    // The kind's header comment, appended to the root.
    void AppendHeader(platform::XmlNode root, const char* header);
    // Reads each element inside its own guard: a failure is logged with the
    // record's id (once known) and counted, and the next element follows.
    // The reader sets `id` as soon as the record is found.
    template <class Reader>
    void ImportElements(const std::vector<platform::XmlNode>& elements, EstabXMLKind kind, const char* errorKind,
                        Reader&& reader);
    // Every stored record of a class as a `tag` element under the root, after the
    // kind's header. The writer fills the element: write(element, record).
    template <class Record, class Writer>
    void ExportClass(platform::XmlNode root, const char* header, int32_t classNumber, const char* tag,
                     Writer&& write);
    // The records a parent lists as `tag` elements under the parent's element;
    // references to no record are left out.
    template <class RefList, class Writer>
    void ExportChildren(platform::XmlNode parentElement, const RefList& refs, const char* tag, Writer&& write);
    // The colours that unit type and service icons both carry.
    template <class Icon>
    void WriteIconColours(platform::XmlNode element, const Icon& icon);

    std::unique_ptr<platform::XmlDocument> m_document;
    EstabImageMap* m_imageMap = nullptr;
    std::vector<std::string> m_log;
    EstabXMLLogger* m_logger = nullptr;
    EstabXMLCounts m_counts[kXMLKindCount];
    int32_t m_nextNewId = 0;
    // The record being written or read, for the warnings of EnumText and EnumValue.
    const char* m_currentKind = "";
    int32_t m_currentId = -1;
};

// The stored objects of a class and of every class derived from it: classes in
// ascending number, objects in the database's order, empty entries skipped.
class EstabClassWalk {
public:
    EstabClassWalk(CPodDatabase& database, int32_t classNumber);
    bool AtEnd() const { return m_position >= m_objects.size(); }
    CPodPersistent* Current() const { return AtEnd() ? nullptr : m_objects[m_position].Get(); }
    void Next() { ++m_position; }

private:
    std::vector<CPtr<CPodPersistent>> m_objects;
    std::size_t m_position = 0;
};
