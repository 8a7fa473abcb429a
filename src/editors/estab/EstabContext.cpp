/*
 * Runs the parts of an XML import or export that the record kinds share: the document, enumeration
 * text, the log and counters, and the mapping from record ids to stored objects. CreateDocument or
 * another step that sets the document has to come before the element makers, which throw without
 * one. Lookups by element check the "id" before they search, and creation takes that id or a fresh
 * one. Enumeration warnings name the record held in m_currentKind and m_currentId, so those must
 * be current when values are converted. The walk at the end gathers a class tree's objects up
 * front.
 */
#include "editors/estab/EstabContext.h"

#include "editors/estab/EstabXML.h"
#include "editors/estab/EstabXMLEnum.h"
#include "editors/estab/EstabXMLExceptions.h"
#include "editors/estab/EstabXMLLogger.h"
#include "foundation/pod/PodClass.h"

#include <cstring>

using platform::XmlDocument;
using platform::XmlNode;

EstabContext::EstabContext() : CPodDatabase(CPodClassRegistry::Get()) {}

EstabContext::~EstabContext()
{
    ReleaseDocument();
}

// ---------------------------------------------------------------- document

void EstabContext::CreateDocument()
{
    // The old document goes first and the new one is built in a local, so a failure at any step
    // leaves the context with no document rather than a stale or half-framed one.
    m_document.reset();
    std::unique_ptr<XmlDocument> document;
    try {
        document = XmlDocument::Create();
    } catch (const platform::XmlError&) {
        throw RWException_CantCreateXMLDocument();
    }
    // XML requires this instruction ahead of the root element, so it is appended first.
    document->AppendChild(document->CreateProcessingInstruction("xml", "version='1.0'"));
    XmlNode root = document->AppendChild(document->CreateElement("estab-data"));
    root.SetAttribute("version", "3");
    m_document = std::move(document);
}

void EstabContext::ReleaseDocument()
{
    m_document.reset();
}

XmlDocument& EstabContext::Document()
{
    // Turns a missing document into an exception instead of a null dereference in the element
    // makers.
    if (!m_document)
        throw platform::XmlError("No XML document is open");
    return *m_document;
}

XmlNode EstabContext::CreateElement(const std::string& name)
{
    return Document().CreateElement(name);
}

XmlNode EstabContext::CreateTextElement(const std::string& name, const std::string& text)
{
    XmlNode element = CreateElement(name);
    element.SetText(text);
    return element;
}

XmlNode EstabContext::CreateIntElement(const std::string& name, int32_t value)
{
    return CreateTextElement(name, std::to_string(value));
}

void EstabContext::SetIdAttribute(XmlNode element, const CPodPersistent& object)
{
    element.SetAttribute("id", std::to_string(object.GetObjectID()));
}

void EstabContext::AppendHeader(XmlNode root, const char* header)
{
    root.AppendChild(Document().CreateComment(header));
}

// ---------------------------------------------------------------- enumerations

namespace {

bool HasName(const EstabXMLEnum& descriptor, int32_t value)
{
    for (const EstabXMLEnum::Pair& p : descriptor.GetTable())
        if (p.value == value)
            return true;
    return false;
}

} // namespace

// Looks the value up before calling NameOf, so a value missing from the table takes the warning
// path and comes out as, for example, "42".
std::string EstabContext::EnumText(const EstabXMLEnum& descriptor, int32_t value)
{
    if (HasName(descriptor, value))
        return descriptor.NameOf(value);
    Log("Warning: object " + std::to_string(m_currentId) + " (" + m_currentKind + "): " + descriptor.GetName() +
        " has no name for the value " + std::to_string(value) + "; written as the number");
    return std::to_string(value);
}

int32_t EstabContext::EnumValue(const EstabXMLEnum& descriptor, const std::string& text)
{
    // Names are tried first, so a table entry that itself looks like a number wins over the
    // numeric reading below.
    for (const EstabXMLEnum::Pair& p : descriptor.GetTable())
        if (std::strlen(p.name) == text.size() && text.compare(p.name) == 0)
            return p.value;
    // The export's form of a value without a name: exactly its decimal number,
    // so that "07" still fails where "7" is a name.
    int32_t value = 0;
    // A number is taken only when its value has no name. If 3 is named in the table, the text "3"
    // is not read here and goes on to ValueOf.
    if (EstabXMLParseInt(text, value) && std::to_string(value) == text && !HasName(descriptor, value)) {
        Log("Warning: object " + std::to_string(m_currentId) + " (" + m_currentKind + "): " + descriptor.GetName() +
            " value " + text + " has no name; read as the number");
        return value;
    }
    return descriptor.ValueOf(text);
}

int32_t EstabContext::ReadEnum(XmlNode element, const std::string& xpath, const EstabXMLEnum& descriptor)
{
    return EnumValue(descriptor, ReadTextElement(element, xpath));
}

bool EstabContext::ReadBool(XmlNode element, const std::string& xpath)
{
    return BoolFromXML(ReadTextElement(element, xpath));
}

// ---------------------------------------------------------------- log and counts

namespace {

// Indexed by EstabXMLKind, so the order must match the enumeration: kXMLKindAmmo is 4 and gives
// "ammo item". A new kind needs its label at the same position.
const char* const kCountLabels[kXMLKindCount] = {"image", "weapon", "vehicle", "radio", "ammo item",
                                                 "side",  "nation", "service", "force", "formation effect"};

std::string Plural(int32_t count) { return count == 1 ? "" : "s"; }

// Counters wrap rather than overflow.
void Increment(int32_t& counter) { counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u); }

} // namespace

const char* EstabContext::GetCountLabel(EstabXMLKind kind)
{
    return kCountLabels[kind];
}

// The logger is optional and not owned; the text is kept in m_log either way.
void EstabContext::Log(const std::string& text)
{
    if (m_logger)
        m_logger->WriteLine(text);
    m_log.push_back(text);
}

void EstabContext::LogObjectError(const std::string& kind, int32_t id, const std::string& message)
{
    if (m_logger)
        m_logger->WriteObjectError(kind, id, message);
    // Formatted here because m_log holds plain lines, while the logger is given the separate
    // parts.
    m_log.push_back(EstabXMLLogger::FormatObjectError(kind, id, message));
}

void EstabContext::LogKindCounts(const std::string& label, const EstabXMLCounts& counts)
{
    if (counts.imported == 0 && counts.failed == 0)
        return;
    // Written even for zero once something failed: with 0 imported and 2 failed, the label
    // "weapon" gives "0 weapons imported" and then "2 weapons FAILED to import".
    Log("  " + std::to_string(counts.imported) + " " + label + Plural(counts.imported) + " imported");
    if (counts.failed != 0)
        Log("  " + std::to_string(counts.failed) + " " + label + Plural(counts.failed) + " FAILED to import");
}

void EstabContext::ClearCounts()
{
    for (EstabXMLCounts& c : m_counts)
        c = EstabXMLCounts();
}

bool EstabContext::HasImportFailures() const
{
    uint32_t sum = 0;
    // Added as unsigned, since a signed sum of large counters could overflow.
    for (const EstabXMLCounts& c : m_counts)
        sum += static_cast<uint32_t>(c.failed);
    return sum != 0;
}

bool EstabContext::AllCountsZero() const
{
    for (const EstabXMLCounts& c : m_counts)
        if (c.imported != 0 || c.failed != 0)
            return false;
    return true;
}

void EstabContext::CountImported(EstabXMLKind kind)
{
    Increment(m_counts[kind].imported);
}

void EstabContext::CountFailed(EstabXMLKind kind)
{
    Increment(m_counts[kind].failed);
}

// ---------------------------------------------------------------- object identity

namespace {

// Accepts 0 to 2147483646; 2147483647 is refused so that the id one past the largest still fits in
// an int32_t.
void CheckObjectID(int32_t id)
{
    if (id < 0 || id > EstabContext::kMaxObjectID)
        throw RWException_ObjectIDOutOfRange(id);
}

std::string ClassNameOf(const CPodClassRegistry& registry, int32_t classNumber)
{
    const char* name = registry.GetName(classNumber);
    return name ? name : std::to_string(classNumber);
}

} // namespace

// Searches the requested class tree first, then the tree of the base class. A hit only in the
// second means the id belongs to an object of another type, which throws; a miss in both returns
// null.
CPodPersistent* EstabContext::FindObjectOrNull(int32_t id, int32_t classNumber)
{
    CPodObjectHandle handle = FindInClassTree(classNumber, id, false);
    if (!handle.IsResolved()) {
        CPodObjectHandle other = FindInClassTree(PodClassNo::CPodPersistent, id, false);
        if (!other.IsResolved())
            return nullptr;
        throw RWException_ObjectIDPointsToWrongType(ClassNameOf(GetRegistry(), classNumber), id,
                                                    ClassNameOf(GetRegistry(), other.GetClassNumber()));
    }
    // The entry exists at this point, so a load that yields nothing is an error and not the null
    // that means "no such id".
    CPodPersistent* object = Load(handle);
    if (!object)
        throw RWException_CannotFindRequiredObject(ClassNameOf(GetRegistry(), classNumber), id);
    return object;
}

CPodPersistent* EstabContext::FindObject(int32_t id, int32_t classNumber)
{
    CPodPersistent* object = FindObjectOrNull(id, classNumber);
    if (!object)
        throw RWException_CannotFindRequiredObject(ClassNameOf(GetRegistry(), classNumber), id);
    return object;
}

// Null has two meanings here: the element has no "id", or no object has that id. A malformed or
// out-of-range id throws.
CPodPersistent* EstabContext::FindObjectForElement(XmlNode element, int32_t classNumber)
{
    if (!element.Attribute("id"))
        return nullptr;
    const int32_t id = ReadIntAttribute(element, "id");
    CheckObjectID(id);
    return FindObjectOrNull(id, classNumber);
}

int32_t EstabContext::TakeFreshObjectID()
{
    const int32_t databaseNext = GetNextObjectID();
    int32_t id = databaseNext;
    // With the database at 10 and m_nextNewId at 15, this returns 15 and moves on to 16. With the
    // database at 20 it returns 20 and leaves 15 alone, so the next call differs only once the
    // database's own counter has moved.
    if (m_nextNewId >= databaseNext) {
        id = m_nextNewId;
        // Stops the counter at kMaxObjectID + 1, which is INT32_MAX; another increment would
        // overflow.
        if (id <= kMaxObjectID)
            ++m_nextNewId;
    }
    // the database's counter stops at the top instead of wrapping
    if (id < 0 || id > kMaxObjectID)
        throw RWException_NoFreeObjectID();
    return id;
}

// Does not look for an object already stored under the id; FindOrCreateObjectForElement does that
// first.
CPodPersistent* EstabContext::CreateObjectForElement(XmlNode element, int32_t classNumber)
{
    int32_t id = -1;
    if (element.Attribute("id")) {
        id = ReadIntAttribute(element, "id");
        CheckObjectID(id);
    } else {
        id = TakeFreshObjectID();
    }
    CPtr<CPodPersistent> object = GetRegistry().Create(classNumber);
    if (!object)
        throw ZRException("Cannot create an object of class " + ClassNameOf(GetRegistry(), classNumber));
    // Set before Add, so that the object enters the database under its final id.
    object->SetObjectID(id);
    Add(object.Get());
    return object.Get();
}

CPodPersistent* EstabContext::FindOrCreateObjectForElement(XmlNode element, int32_t classNumber)
{
    // An id held by an object of another type throws inside the lookup, so no second object is
    // created under it.
    if (CPodPersistent* object = FindObjectForElement(element, classNumber))
        return object;
    return CreateObjectForElement(element, classNumber);
}

// ---------------------------------------------------------------- walks

EstabClassWalk::EstabClassWalk(CPodDatabase& database, int32_t classNumber)
{
    // The class maps are read below, so the index has to be loaded first.
    database.LoadIndex();
    const CPodClassRegistry& registry = database.GetRegistry();
    for (int32_t number = CPodClassRegistry::kMin; number <= CPodClassRegistry::kMax; ++number) {
        if (!registry.IsRegistered(number) || !registry.DerivesFrom(number, classNumber))
            continue;
        CPodEntryMap* map = database.GetClassMap(number);
        if (!map)
            continue;
        // Ids are copied out before anything is loaded, so Find and Load never run while the map
        // is being iterated.
        std::vector<int32_t> ids;
        for (const auto& [id, entry] : *map)
            if (!entry.IsEmpty())
                ids.push_back(id);
        for (int32_t id : ids) {
            CPodObjectHandle handle = database.Find(number, id, false);
            // Entries that load to nothing are left out, so Current returns null only at the end.
            // The CPtr elements hold a reference to each object for as long as the walk exists.
            if (CPodPersistent* object = database.Load(handle))
                m_objects.emplace_back(object);
        }
    }
}
