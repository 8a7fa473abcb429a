/*
 * Wraps libxml2 and libxslt for callers that work in Windows-1252: text is converted to UTF-8 on
 * its way into the tree and back on its way out. Parse and ParseFile both run through ParseBytes,
 * which scans the raw bytes, parses them under an error capture and hands a raw document to Adopt.
 * An XmlNode is only a pointer into such a tree, so it finds its XmlDocument through the State
 * stored in the document's _private field. Nodes taken out of the tree go on State's loose list
 * instead of being freed at once. EnsureInit has to run before the library is used.
 */
#include "platform/xml.h"

#include "platform/system.h"
#include "platform/xml_text.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

struct XmlDocument::State {
    // OwnerDocument follows this pointer from any node, so it must name the live XmlDocument; an
    // object that changed address would have to update it.
    XmlDocument* owner = nullptr;
    // Nodes that may be out of the tree (created, removed): freed with the document
    // when they are still detached, so that every handle stays valid until then.
    std::vector<xmlNodePtr> loose;
};

namespace {

// Message text of the current capture, in the library's UTF-8. It is thread local because the
// handlers get no context pointer and must find the right buffer by thread.
thread_local std::string t_errors;
thread_local int t_errorLine = 0;
// The worst level of anything the library reported, and whether memory ran out:
// the library can stop short and still hand back a result.
thread_local int t_worstLevel = XML_ERR_NONE;
// Kept apart from the level so that callers can say "out of memory" instead of showing whichever
// message came first.
thread_local bool t_outOfMemory = false;

// The first error is the one worth showing: later ones follow from it.
void CaptureStructured(void*, xmlErrorPtr error)
{
    if (error == nullptr)
        return;
    // The level and the memory flag are updated for every report, even when the message is dropped
    // because an earlier one is already held.
    t_worstLevel = std::max<int>(t_worstLevel, error->level);
    if (error->code == XML_ERR_NO_MEMORY)
        t_outOfMemory = true;
    if (error->message != nullptr && t_errors.empty()) {
        t_errors = error->message;
        t_errorLine = error->line;
    }
}

// Handler for libxslt's formatted messages. A message may arrive in several calls, so the pieces
// are appended, unlike in CaptureStructured. Each piece is cut to 511 bytes plus the terminator.
void CaptureGeneric(void*, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    t_errors += buffer;
}

// Nothing is ever loaded on a document's behalf: DTDs, entities, style sheet imports.
xmlParserInputPtr RefuseExternal(const char*, const char*, xmlParserCtxtPtr)
{
    // A null input makes the library treat the resource as one that could not be loaded.
    return nullptr;
}

// Sets up process-wide library state once, whichever thread comes first; call_once makes the
// others wait until it is complete. The methods that parse, create, query or transform call it
// first.
void EnsureInit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternal);
        xsltInit();
        xsltSetGenericErrorFunc(nullptr, CaptureGeneric);
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        for (auto option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                            XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
        // The library keeps this pointer as its default and Transform fetches it again, so the
        // preferences must stay allocated for the life of the process.
        xsltSetDefaultSecurityPrefs(prefs);
    });
}

// Routes the library's messages on this thread into t_errors while it lives.
class ErrorCapture {
public:
    // Remembers the handler that was installed before, so that the destructor can put it back. The
    // results are shared thread-local variables, so a second capture on the same thread wipes what
    // the first one gathered; read them before starting another.
    ErrorCapture() : m_oldHandler(xmlStructuredError), m_oldContext(xmlStructuredErrorContext)
    {
        t_errors.clear();
        t_errorLine = 0;
        t_worstLevel = XML_ERR_NONE;
        t_outOfMemory = false;
        xmlSetStructuredErrorFunc(nullptr, CaptureStructured);
    }
    ~ErrorCapture() { xmlSetStructuredErrorFunc(m_oldContext, m_oldHandler); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // Library messages usually end in a newline, which would break up the exception text built
    // around them. An empty answer means nothing was reported, and callers then leave out the ":
    // reason" part.
    std::string Text() const
    {
        std::string text = t_errors;
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return Utf8ToWindows1252(text);
    }
    // An error (not a warning) was reported since the capture began.
    bool Failed() const { return t_worstLevel >= XML_ERR_ERROR || t_outOfMemory; }
    bool OutOfMemory() const { return t_outOfMemory; }

private:
    xmlStructuredErrorFunc m_oldHandler;
    void* m_oldContext;
};

// Borrows the string's buffer, so the string must outlive the use of the pointer. The library
// reads up to the first zero byte, so an embedded zero would cut the text short.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// A text the library built for us; none means it could not (memory ran out).
std::string TakeXmlString(xmlChar* s)
{
    // Takes ownership of the text. The local guard frees it even when the conversion throws.
    if (s == nullptr)
        throw XmlError("Out of memory while reading XML text");
    struct Free {
        xmlChar* s;
        ~Free() { xmlFree(s); }
    } free{s};
    return Utf8ToWindows1252(reinterpret_cast<const char*>(s));
}

// For strings still owned by the tree: nothing is freed, and null gives an empty string instead of
// the exception that TakeXmlString throws.
std::string Cp(const xmlChar* s)
{
    return s == nullptr ? std::string() : Utf8ToWindows1252(reinterpret_cast<const char*>(s));
}

// Bytes that XML 1.0 cannot carry would make the output unreadable.
void CheckText(std::string_view text, const char* what)
{
    for (char c : text) {
        // The cast matters where char is signed: byte 0xE9 would otherwise be negative, count as
        // below 0x20 and be refused. With it, 0xE9 is 233 and passes, while 0x07 is refused as
        // "control character 7".
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
            throw XmlError(std::string("XML cannot hold control character ") + std::to_string(b) + " in " + what);
    }
}

// Answers the name in UTF-8, ready for the library. The zero byte is looked for separately because
// the validator stops there and would judge "a\0b" as just "a". Colons are valid in an XML name,
// so "p:item" passes.
std::string CheckedName(std::string_view name, const char* what)
{
    std::string utf8 = Windows1252ToUtf8(name);
    if (utf8.empty() || utf8.find('\0') != std::string::npos || xmlValidateName(X(utf8), 0) != 0)
        throw XmlError(std::string("Invalid XML ") + what + " name \"" + std::string(name) + "\"");
    return utf8;
}

// Builds "prefix:name" in UTF-8, or the bare name when the node has no namespace or the namespace
// has no prefix. It also takes attributes, because xmlAttr and xmlNode begin with the same fields
// and both hold an ns pointer.
std::string QualifiedName(xmlNodePtr n)
{
    std::string name = n->name != nullptr ? reinterpret_cast<const char*>(n->name) : "";
    if (n->ns != nullptr && n->ns->prefix != nullptr)
        name = std::string(reinterpret_cast<const char*>(n->ns->prefix)) + ":" + name;
    return name;
}

// Matches on the prefix as written, not on the namespace URI: "p:x" does not find "q:x" even when
// both prefixes stand for the same URI. The search is linear and the name must already be UTF-8.
xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& utf8Name)
{
    for (xmlAttrPtr a = element->properties; a != nullptr; a = a->next) {
        if (QualifiedName(reinterpret_cast<xmlNodePtr>(a)) == utf8Name)
            return a;
    }
    return nullptr;
}

std::string Dump(xmlDocPtr doc, xmlNodePtr node)
{
    xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
    if (buffer == nullptr)
        throw XmlError("Out of memory while writing XML");
    // Level 0 and format 0 add no indentation, so the output has only the white space that is in
    // the tree. With no encoding named, the bytes come out as UTF-8.
    xmlNodeDumpOutput(buffer, doc, node, 0, 0, nullptr);
    xmlOutputBufferFlush(buffer);
    std::string out(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer)), xmlOutputBufferGetSize(buffer));
    // Closing the buffer frees it, so the content is copied and the error flag read before that;
    // the exception waits until the buffer is gone.
    bool failed = buffer->error != 0;
    xmlOutputBufferClose(buffer);
    if (failed)
        throw XmlError("Failed to write XML");
    return out;
}

// Tells entities whose content lies outside the document from those with their value inline. The
// cast is valid only after the type test, since only an entity declaration has an etype field.
bool IsExternalEntity(xmlNodePtr n)
{
    if (n->type != XML_ENTITY_DECL)
        return false;
    auto type = reinterpret_cast<xmlEntityPtr>(n)->etype;
    return type == XML_EXTERNAL_GENERAL_PARSED_ENTITY || type == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY ||
           type == XML_EXTERNAL_PARAMETER_ENTITY;
}

// What the parse's declaration hooks refuse; the hooks must not throw through
// the library, so they only note the reason and stop the parser.
struct DeclarationGuard {
    // Stays null until a hook refuses something. ParseBytes tests it to tell a refusal from an
    // ordinary syntax error.
    const char* refusal = nullptr;
    int line = 0;
};
// Points at the guard on the stack of the ParseBytes call running on this thread, and is null
// between parses.
thread_local DeclarationGuard* t_guard = nullptr;

void Refuse(void* ctx, const char* why)
{
    auto ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    // Only the first refusal is kept, so the reason and line describe the declaration that stopped
    // the parse.
    if (t_guard != nullptr && t_guard->refusal == nullptr) {
        t_guard->refusal = why;
        t_guard->line = ctxt->input != nullptr ? ctxt->input->line : 0;
    }
    xmlStopParser(ctxt);
}

void RefuseEntityDecl(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
{
    Refuse(ctx, "entity declarations are not allowed");
}

void RefuseUnparsedEntityDecl(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
{
    Refuse(ctx, "entity declarations are not allowed");
}

void RefuseAttributeDecl(void* ctx, const xmlChar*, const xmlChar*, int, int, const xmlChar*, xmlEnumerationPtr tree)
{
    xmlFreeEnumeration(tree); // the handler owns it
    Refuse(ctx, "attribute list declarations are not allowed");
}

// Answers the offset just after the end marker. In "<!--a-->b", searching for "-->" from 4 finds
// it at 5 and gives 8. If the marker is missing the answer is the end of the text, which lets the
// scanning loops finish.
std::size_t SkipPast(const std::string& s, std::size_t from, const char* end)
{
    const std::size_t at = s.find(end, from);
    return at == std::string::npos ? s.size() : at + std::strlen(end);
}

// A declaration ("<!DOCTYPE", "<!ENTITY", ...) from just after its "<!": quoted
// texts, a bracketed internal subset with its comments and instructions.
std::size_t SkipDeclaration(const std::string& s, std::size_t i)
{
    char quote = 0;
    while (i < s.size()) {
        const char c = s[i];
        // Inside quotes only the same quote character counts, so the ">" in <!ENTITY a "x>y"> does
        // not end the declaration, nor does an apostrophe within double quotes.
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            ++i;
        } else if (c == '"' || c == '\'') {
            quote = c;
            ++i;
        } else if (c == '>') {
            return i + 1;
        } else if (c == '[') {
            ++i;
            // Inside the brackets a "]" or ">" may belong to a comment, an instruction or a nested
            // declaration. These are skipped whole, the nested declaration by a call to this same
            // function, so that only the subset's own "]" ends the loop.
            while (i < s.size() && s[i] != ']') {
                if (s.compare(i, 4, "<!--") == 0)
                    i = SkipPast(s, i + 4, "-->");
                else if (s.compare(i, 2, "<?") == 0)
                    i = SkipPast(s, i + 2, "?>");
                else if (s.compare(i, 2, "<!") == 0)
                    i = SkipDeclaration(s, i + 2);
                else
                    ++i;
            }
            if (i < s.size())
                ++i;
        } else {
            ++i;
        }
    }
    return i;
}

// The library checks an element's attributes for duplicates pair by pair, which
// takes minutes for a few hundred thousand; so the text is scanned for start
// tags first. In a start tag of well-formed XML every "=" outside quotes
// belongs to one attribute. Answers the offset of the first tag over the cap.
std::optional<std::size_t> FindCrowdedElement(const std::string& s, std::size_t maxAttributes)
{
    std::size_t i = 0;
    while ((i = s.find('<', i)) != std::string::npos) {
        if (s.compare(i, 4, "<!--") == 0) {
            i = SkipPast(s, i + 4, "-->");
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            // Comments, CDATA, instructions and declarations are skipped first because they may
            // hold "<" and "=" that belong to no start tag. The longer "<!--" and "<![CDATA[" must
            // be tested before the plain "<!".
            i = SkipPast(s, i + 9, "]]>");
        } else if (s.compare(i, 2, "<?") == 0) {
            i = SkipPast(s, i + 2, "?>");
        } else if (s.compare(i, 2, "<!") == 0) {
            i = SkipDeclaration(s, i + 2);
        } else if (s.compare(i, 2, "</") == 0) {
            i = SkipPast(s, i + 2, ">");
        } else {
            const std::size_t start = i;
            std::size_t count = 0;
            char quote = 0;
            for (++i; i < s.size(); ++i) {
                const char c = s[i];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    // The cap itself is allowed. With a cap of 2, <a x="1" y="=" z="3"> counts x
                    // and y, ignores the quoted "=", and reaches 3 at z, so the offset of its "<"
                    // is returned.
                    if (++count > maxAttributes)
                        return start;
                } else if (c == '>' || c == '<') {
                    // i stays on the character that ended the tag. After a stray "<" the outer
                    // find starts at that same character and reads it as a new tag.
                    break;
                }
            }
        }
    }
    return std::nullopt;
}

int LineAt(const std::string& s, std::size_t offset)
{
    return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string ElementNameAt(const std::string& s, std::size_t offset)
{
    // offset is that of the "<", so "<item a=" gives "item". The loop stops once 64 bytes are
    // taken, which keeps a huge name out of the error message.
    std::size_t end = offset + 1;
    while (end < s.size() && end - offset <= 64 &&
           std::string_view(" \t\r\n/>=\"'").find(s[end]) == std::string_view::npos)
        ++end;
    return s.substr(offset + 1, end - offset - 1);
}

struct ContextFree {
    void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};
struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

// Checks run from the cheapest on: size, attribute scan, then the parse. Either a whole,
// well-formed document is returned, which the caller then owns and must free, or an exception is
// thrown. A null url is allowed.
xmlDocPtr ParseBytes(const std::string& bytes, const char* url, const XmlParseLimits& limits,
                     bool ignoreDeclaredEncoding)
{
    EnsureInit();
    // xmlCtxtReadMemory takes the length as an int, so a larger size could not be passed on
    // correctly.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw XmlParseError("document too large", 0);
    if (limits.maxAttributes > 0) {
        if (const auto crowded = FindCrowdedElement(bytes, limits.maxAttributes))
            throw XmlParseError(Utf8ToWindows1252("element \"" + ElementNameAt(bytes, *crowded) + "\" has more than " +
                                                  std::to_string(limits.maxAttributes) + " attributes"),
                                LineAt(bytes, *crowded));
    }
    ErrorCapture capture;
    std::unique_ptr<xmlParserCtxt, ContextFree> ctxt(xmlNewParserCtxt());
    if (ctxt == nullptr || ctxt->sax == nullptr)
        throw XmlError("Cannot create the XML parser");
    DeclarationGuard guard;
    // Replacing these hooks on the parser's own handler table affects this parse alone. Without
    // refuseEntities, internal entity declarations pass here, and external ones are caught after
    // the parse.
    if (limits.refuseEntities) {
        ctxt->sax->entityDecl = RefuseEntityDecl;
        ctxt->sax->unparsedEntityDecl = RefuseUnparsedEntityDecl;
    }
    // An attribute list declaration can give default attributes to elements, and
    // FindCrowdedElement does not see those because they are not written in the start tag.
    if (limits.maxAttributes > 0)
        ctxt->sax->attributeDecl = RefuseAttributeDecl;
    // Clears t_guard on every way out, exceptions included, so that it never points at a guard
    // whose stack frame has gone.
    struct GuardScope {
        GuardScope(DeclarationGuard* g) { t_guard = g; }
        ~GuardScope() { t_guard = nullptr; }
    } guardScope(&guard);
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (ignoreDeclaredEncoding)
        options |= XML_PARSE_IGNORE_ENC;
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), url, nullptr, options));
    // Running out of memory can leave the document cut short but marked well
    // formed; any error at all refuses it.
    const bool outOfMemory = capture.OutOfMemory() || ctxt->errNo == XML_ERR_NO_MEMORY;
    const bool ok = doc != nullptr && ctxt->wellFormed && ctxt->nsWellFormed && !capture.Failed() && !outOfMemory &&
                    ctxt->errNo != XML_ERR_USER_STOP && guard.refusal == nullptr;
    if (!ok) {
        std::string reason;
        int line = 0;
        // The refusal comes first because stopping the parser raises an error of its own that says
        // less. Next is memory, then the first captured message, and last the error stored in the
        // parser context.
        if (guard.refusal != nullptr) {
            reason = guard.refusal;
            line = guard.line;
        } else if (outOfMemory) {
            reason = "out of memory";
        } else {
            reason = t_errors;
            line = t_errorLine;
            if (xmlErrorPtr error = xmlCtxtGetLastError(ctxt.get());
                reason.empty() && error != nullptr && error->message != nullptr) {
                reason = error->message;
                line = error->line;
            }
        }
        if (reason.empty())
            reason = "unknown error";
        // Trailing newlines go before XmlParseError adds " on line N", which would otherwise land
        // on a line of its own.
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
            reason.pop_back();
        throw XmlParseError(Utf8ToWindows1252(reason), std::max(line, 0));
    }
    if (doc->intSubset != nullptr) {
        for (xmlNodePtr n = doc->intSubset->children; n != nullptr; n = n->next) {
            if (IsExternalEntity(n))
                throw XmlParseError("external entities are not allowed", 0);
        }
    }
    // Ownership leaves the smart pointer here; Adopt takes it up in both callers.
    return doc.release();
}

// The value goes in as it is, never read as markup or entity references.
void SetAttributeValue(xmlAttrPtr a, const std::string& utf8Value)
{
    // The new text is made before the old one is freed, so a failed allocation leaves the
    // attribute's value unchanged. The old nodes can go at once, without the loose list, because
    // FirstChild and LastChild give no handles to what lies below an attribute.
    xmlNodePtr text = xmlNewDocText(a->doc, X(utf8Value));
    if (text == nullptr)
        throw XmlError("Out of memory while building XML");
    if (a->children != nullptr)
        xmlFreeNodeList(a->children);
    text->parent = reinterpret_cast<xmlNodePtr>(a);
    a->children = a->last = text;
}

bool CanHoldChildren(xmlNodePtr n)
{
    return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE;
}

// Puts a detached node into parent's child list before the given sibling, or at the end when that
// is null. The links are set by hand because xmlAddChild merges adjacent text nodes and frees the
// one passed in, which would leave a caller's handle dangling. The four list ends and both
// neighbours must agree afterwards.
void Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before)
{
    node->parent = parent;
    if (before != nullptr) {
        node->next = before;
        node->prev = before->prev;
        if (before->prev != nullptr)
            before->prev->next = node;
        else
            parent->children = node;
        before->prev = node;
    } else {
        node->next = nullptr;
        node->prev = parent->last;
        if (parent->last != nullptr)
            parent->last->next = node;
        else
            parent->children = node;
        parent->last = node;
    }
}

} // namespace

XmlParseError::XmlParseError(std::string reason, int line)
    : XmlError(line > 0 ? reason + " on line " + std::to_string(line) : reason), m_reason(std::move(reason)),
      m_line(line)
{
}

// ---------------------------------------------------------------- XmlNode

_xmlNode* XmlNode::Raw() const
{
    // Navigation answers an empty XmlNode when there is nothing to return, so using such a result
    // without testing it ends in this exception and not in a crash.
    if (m_node == nullptr)
        throw XmlError("Use of a null XML node");
    return m_node;
}

XmlNodeType XmlNode::Type() const
{
    switch (Raw()->type) {
    case XML_ELEMENT_NODE: return XmlNodeType::Element;
    case XML_ATTRIBUTE_NODE: return XmlNodeType::Attribute;
    case XML_TEXT_NODE: return XmlNodeType::Text;
    case XML_CDATA_SECTION_NODE: return XmlNodeType::CData;
    case XML_COMMENT_NODE: return XmlNodeType::Comment;
    case XML_PI_NODE: return XmlNodeType::ProcessingInstruction;
    case XML_DOCUMENT_NODE: return XmlNodeType::Document;
    default: return XmlNodeType::Other;
    }
}

std::string XmlNode::Name() const
{
    xmlNodePtr n = Raw();
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
        return Utf8ToWindows1252(QualifiedName(n));
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    case XML_DOCUMENT_NODE: return "#document";
    default: return Cp(n->name);
    }
}

std::string XmlNode::NamespaceUri() const
{
    xmlNodePtr n = Raw();
    if ((n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE) || n->ns == nullptr || n->ns->href == nullptr)
        return {};
    return Cp(n->ns->href);
}

// Null from the library means different things by node type: out of memory for elements,
// attributes and documents, but possibly just no content for the others. Each group is handled
// apart because TakeXmlString throws on null.
std::string XmlNode::Text() const
{
    xmlNodePtr n = Raw();
    switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_DOCUMENT_NODE:
        // the library always makes a text of these, if it can
        return TakeXmlString(xmlNodeGetContent(n));
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return n->content == nullptr ? std::string() : TakeXmlString(xmlNodeGetContent(n));
    default: {
        // declarations and references to undeclared entities have none
        xmlChar* text = xmlNodeGetContent(n);
        return text == nullptr ? std::string() : TakeXmlString(text);
    }
    }
}

void XmlNode::SetText(std::string_view text)
{
    xmlNodePtr n = Raw();
    // The text is checked before the node is touched, so a refused character leaves the old
    // content in place.
    CheckText(text, "text");
    const std::string utf8 = Windows1252ToUtf8(text);
    switch (n->type) {
    case XML_ELEMENT_NODE: {
        auto& state = *OwnerDocument().m_state;
        // Children are detached and listed, not freed, because callers may still hold handles to
        // them. Each one keeps its own subtree.
        while (xmlNodePtr child = n->children) {
            xmlUnlinkNode(child);
            state.loose.push_back(child);
        }
        // Empty text leaves the element with no children at all, instead of one empty text node.
        if (!utf8.empty()) {
            xmlNodePtr t = xmlNewDocText(n->doc, X(utf8));
            if (t == nullptr)
                throw XmlError("Out of memory while building XML");
            Link(n, t, nullptr);
        }
        break;
    }
    case XML_ATTRIBUTE_NODE:
        SetAttributeValue(reinterpret_cast<xmlAttrPtr>(n), utf8);
        break;
    case XML_COMMENT_NODE:
        if (utf8.find("--") != std::string::npos || (!utf8.empty() && utf8.back() == '-'))
            throw XmlError("XML comment text cannot hold \"--\" or end in \"-\"");
        xmlNodeSetContent(n, X(utf8));
        break;
    case XML_CDATA_SECTION_NODE:
        if (utf8.find("]]>") != std::string::npos)
            throw XmlError("A CDATA section cannot hold \"]]>\"");
        xmlNodeSetContent(n, X(utf8));
        break;
    case XML_PI_NODE:
        if (utf8.find("?>") != std::string::npos)
            throw XmlError("A processing instruction cannot hold \"?>\"");
        xmlNodeSetContent(n, X(utf8));
        break;
    case XML_TEXT_NODE:
        xmlNodeSetContent(n, X(utf8));
        break;
    default:
        throw XmlError("This XML node cannot take text");
    }
}

// Separates a missing attribute, nullopt, from one that is present but empty, an empty string.
// Nodes other than elements also answer nullopt.
std::optional<std::string> XmlNode::Attribute(std::string_view name) const
{
    xmlNodePtr n = Raw();
    if (n->type != XML_ELEMENT_NODE)
        return std::nullopt;
    xmlAttrPtr a = FindAttribute(n, Windows1252ToUtf8(name));
    if (a == nullptr)
        return std::nullopt;
    return TakeXmlString(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value)
{
    xmlNodePtr n = Raw();
    if (n->type != XML_ELEMENT_NODE)
        throw XmlError("Only an element can have attributes");
    const std::string utf8Name = CheckedName(name, "attribute");
    CheckText(value, "an attribute value");
    const std::string utf8Value = Windows1252ToUtf8(value);
    // An existing attribute keeps its node and its place, so handles to it see the new value. A
    // new one stores the whole name, prefix included, which is how FindAttribute will look for it.
    if (xmlAttrPtr a = FindAttribute(n, utf8Name)) {
        SetAttributeValue(a, utf8Value);
        return;
    }
    if (xmlNewProp(n, X(utf8Name), X(utf8Value)) == nullptr)
        throw XmlError("Out of memory while building XML");
}

bool XmlNode::RemoveAttribute(std::string_view name)
{
    xmlNodePtr n = Raw();
    if (n->type != XML_ELEMENT_NODE)
        return false;
    xmlAttrPtr a = FindAttribute(n, Windows1252ToUtf8(name));
    if (a == nullptr)
        return false;
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(a));
    // The detached attribute is listed so that handles to it remain usable until the document is
    // destroyed.
    OwnerDocument().m_state->loose.push_back(reinterpret_cast<xmlNodePtr>(a));
    return true;
}

std::vector<XmlNode> XmlNode::Attributes() const
{
    std::vector<XmlNode> out;
    xmlNodePtr n = Raw();
    if (n->type == XML_ELEMENT_NODE) {
        for (xmlAttrPtr a = n->properties; a != nullptr; a = a->next)
            out.push_back(XmlNode(reinterpret_cast<xmlNodePtr>(a)));
    }
    return out;
}

int XmlNode::Line() const
{
    // The library answers -1 when it knows no line, as for nodes built in memory; that and
    // anything beyond int become 0, which stands for unknown.
    const long line = xmlGetLineNo(Raw());
    return line > 0 && line <= INT_MAX ? static_cast<int>(line) : 0;
}

XmlNode XmlNode::Parent() const
{
    xmlNodePtr n = Raw();
    return n->type == XML_DOCUMENT_NODE ? XmlNode() : XmlNode(n->parent);
}

XmlNode XmlNode::FirstChild() const
{
    xmlNodePtr n = Raw();
    return n->type == XML_ATTRIBUTE_NODE ? XmlNode() : XmlNode(n->children);
}

XmlNode XmlNode::LastChild() const
{
    xmlNodePtr n = Raw();
    return n->type == XML_ATTRIBUTE_NODE ? XmlNode() : XmlNode(n->last);
}

// For an attribute this gives the element's next attribute, since attributes are linked through
// the same field; PreviousSibling does the same backwards.
XmlNode XmlNode::NextSibling() const
{
    xmlNodePtr n = Raw();
    return n->type == XML_DOCUMENT_NODE ? XmlNode() : XmlNode(n->next);
}

XmlNode XmlNode::PreviousSibling() const
{
    xmlNodePtr n = Raw();
    return n->type == XML_DOCUMENT_NODE ? XmlNode() : XmlNode(n->prev);
}

// The handles are collected up front, so a caller can move or remove children while walking the
// result.
std::vector<XmlNode> XmlNode::Children() const
{
    std::vector<XmlNode> out;
    for (XmlNode c = FirstChild(); c; c = c.NextSibling())
        out.push_back(c);
    return out;
}

XmlNode XmlNode::AppendChild(XmlNode child)
{
    return InsertBefore(child, XmlNode());
}

// Attaches or moves child in front of before, or to the end when before is a null node. Every rule
// is checked before the tree is changed, so a refused call leaves both places as they were.
XmlNode XmlNode::InsertBefore(XmlNode child, XmlNode before)
{
    xmlNodePtr parent = Raw();
    xmlNodePtr node = child.Raw();
    xmlNodePtr ref = before.m_node;
    if (!CanHoldChildren(parent))
        throw XmlError("This XML node cannot have children");
    if (node->doc != parent->doc)
        throw XmlError("The XML node belongs to another document");
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
        if (parent->type == XML_DOCUMENT_NODE)
            throw XmlError("Text cannot stand at the top of an XML document");
        break;
    default:
        throw XmlError("This XML node cannot be a child");
    }
    if (ref != nullptr && (ref->parent != parent || ref->type == XML_ATTRIBUTE_NODE))
        throw XmlError("The reference node is not a child of this node");
    // Putting a node before itself changes nothing, and it must be caught here: after unlinking,
    // Link would make the node its own neighbour.
    if (ref == node)
        return child;
    // Walks from the new parent up to the top. Meeting the node there means it would become its
    // own ancestor, a loop cut off from the tree.
    for (xmlNodePtr a = parent; a != nullptr; a = a->parent) {
        if (a == node)
            throw XmlError("An XML node cannot be placed below itself");
    }
    if (parent->type == XML_DOCUMENT_NODE && node->type == XML_ELEMENT_NODE) {
        for (xmlNodePtr c = parent->children; c != nullptr; c = c->next) {
            // The node itself is left out of the test, so the root can be moved among the comments
            // and instructions around it.
            if (c->type == XML_ELEMENT_NODE && c != node)
                throw XmlError("An XML document has only one root element");
        }
    }
    if (node->parent != nullptr)
        xmlUnlinkNode(node);
    Link(parent, node, ref);
    return child;
}

XmlNode XmlNode::RemoveChild(XmlNode child)
{
    xmlNodePtr parent = Raw();
    xmlNodePtr node = child.Raw();
    if (node->parent != parent || node->type == XML_ATTRIBUTE_NODE)
        throw XmlError("The XML node is not a child of this node");
    xmlUnlinkNode(node);
    // A node that was created here is already on the list and is now added again; the destructor
    // sorts out such duplicates.
    OwnerDocument().m_state->loose.push_back(node);
    return child;
}

// Evaluates the expression with this node as the context, so relative paths start here. No
// namespace prefixes are registered on the context, so the expression cannot use those the
// document declares. An empty result is normal; a bad expression, or one yielding a number, string
// or boolean, throws.
std::vector<XmlNode> XmlNode::SelectNodes(std::string_view xpath) const
{
    xmlNodePtr n = Raw();
    EnsureInit();
    ErrorCapture capture;
    xmlXPathContextPtr ctx = xmlXPathNewContext(n->doc);
    if (ctx == nullptr)
        throw XmlError("Out of memory for XPath");
    ctx->node = n;
    const std::string expr = Windows1252ToUtf8(xpath);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expr), ctx);
    xmlXPathFreeContext(ctx);
    // a node set that could not grow is handed back short, with only the error to tell
    if (result != nullptr && capture.Failed()) {
        xmlXPathFreeObject(result);
        throw XmlError("XPath expression \"" + std::string(xpath) + "\" failed" +
                       (capture.OutOfMemory() ? std::string(": out of memory") : std::string()));
    }
    if (result == nullptr) {
        std::string why = capture.Text();
        throw XmlError("Invalid XPath expression \"" + std::string(xpath) + "\"" + (why.empty() ? "" : ": " + why));
    }
    std::vector<XmlNode> out;
    if (result->type != XPATH_NODESET) {
        xmlXPathFreeObject(result);
        throw XmlError("XPath expression \"" + std::string(xpath) + "\" does not select nodes");
    }
    if (result->nodesetval != nullptr) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr found = result->nodesetval->nodeTab[i];
            // Namespace entries are not tree nodes and belong to the result set, which is freed
            // below, so a handle to one would not last.
            if (found != nullptr && found->type != XML_NAMESPACE_DECL)
                out.push_back(XmlNode(found));
        }
    }
    xmlXPathFreeObject(result);
    return out;
}

// Runs the whole query and then takes its first node, so a single match costs as much as the full
// set. No match gives a null node.
XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const
{
    auto nodes = SelectNodes(xpath);
    return nodes.empty() ? XmlNode() : nodes.front();
}

XmlDocument& XmlNode::OwnerDocument() const
{
    xmlNodePtr n = Raw();
    // A detached node still has its doc pointer, so this works for nodes outside the tree too. It
    // relies on _private having been set by the XmlDocument constructor.
    return *static_cast<XmlDocument::State*>(n->doc->_private)->owner;
}

std::string XmlNode::Serialise() const
{
    xmlNodePtr n = Raw();
    if (n->type == XML_DOCUMENT_NODE)
        return OwnerDocument().Serialise();
    return Utf8ToWindows1252(Dump(n->doc, n));
}

// ---------------------------------------------------------------- XmlDocument

XmlDocument::XmlDocument(_xmlDoc* doc) : m_doc(doc), m_state(std::make_unique<State>())
{
    // State is on the heap, so the address stored in _private holds for as long as the document
    // object does.
    m_state->owner = this;
    m_doc->_private = m_state.get();
}

XmlDocument::~XmlDocument()
{
    auto& loose = m_state->loose;
    // A node that was created, attached and later removed is listed twice; sorting brings equal
    // pointers together so that unique can drop the repeats. The loose nodes must go before
    // xmlFreeDoc, because freeing a node consults its document to learn which strings belong to
    // the shared dictionary.
    std::sort(loose.begin(), loose.end());
    loose.erase(std::unique(loose.begin(), loose.end()), loose.end());
    for (xmlNodePtr n : loose) {
        if (n->parent != nullptr)
            continue; // part of the document or of another detached tree
        if (n->type == XML_ATTRIBUTE_NODE)
            xmlFreeProp(reinterpret_cast<xmlAttrPtr>(n));
        else
            xmlFreeNode(n);
    }
    m_doc->_private = nullptr;
    xmlFreeDoc(m_doc);
}

std::unique_ptr<XmlDocument> XmlDocument::Create()
{
    EnsureInit();
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (doc == nullptr)
        throw XmlError("Cannot create the XML document");
    return std::unique_ptr<XmlDocument>(new XmlDocument(doc));
}

std::unique_ptr<XmlDocument> XmlDocument::Adopt(_xmlDoc* doc)
{
    // Until the XmlDocument is built, this pointer owns the tree and frees it if the constructor
    // throws. Afterwards the destructor of the new object does so, and release prevents a second
    // free.
    std::unique_ptr<xmlDoc, DocFree> owned(doc);
    std::unique_ptr<XmlDocument> document(new XmlDocument(doc));
    owned.release();
    return document;
}

std::unique_ptr<XmlDocument> XmlDocument::Parse(std::string_view text, const XmlParseLimits& limits)
{
    // The converted text is UTF-8 whatever it declares. Naming that encoding would
    // make the library convert a copy of the whole text, and when that copy cannot
    // be made it reads through a null pointer; so the declaration is ignored and
    // the library's own detection finds UTF-8, which a zero byte could only fool.
    if (text.find('\0') != std::string_view::npos)
        throw XmlParseError("the document holds a zero byte", 0);
    return Adopt(ParseBytes(Windows1252ToUtf8(text), nullptr, limits, true));
}

// Unlike Parse, the bytes go to the parser unconverted, and the encoding that the file declares is
// honoured. The default limits apply.
std::unique_ptr<XmlDocument> XmlDocument::ParseFile(const std::string& path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        throw XmlError("Cannot open the XML file \"" + path + "\"");
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw XmlError("Cannot read the XML file \"" + path + "\"");
    // The size is checked before the buffer is allocated. It is read from the open descriptor, so
    // it belongs to the same file that is then read.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kMaxFileSize)
        throw XmlError("The XML file \"" + path + "\" is too large");
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One read may deliver less than was asked for: a file of 10 bytes may come as 6 and then
        // 4. An interrupted call is repeated, and an end of file before the expected size is an
        // error, since the rest of the buffer would be zero bytes.
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw XmlError("Cannot read the XML file \"" + path + "\"");
        done += static_cast<std::size_t>(n);
    }
    return Adopt(ParseBytes(bytes, path.c_str(), XmlParseLimits(), false));
}

XmlNode XmlDocument::Node() const
{
    return XmlNode(reinterpret_cast<xmlNodePtr>(m_doc));
}

// Comments and instructions at the top are passed over; a document without a root element gives a
// null node.
XmlNode XmlDocument::DocumentElement() const
{
    return XmlNode(xmlDocGetRootElement(m_doc));
}

// The element starts out detached and is listed at once, so that it is freed with the document
// even if it is never inserted. A name such as "p:item" is stored whole and bound to no namespace,
// so NamespaceUri is empty for it.
XmlNode XmlDocument::CreateElement(std::string_view name)
{
    const std::string utf8 = CheckedName(name, "element");
    xmlNodePtr n = xmlNewDocNode(m_doc, nullptr, X(utf8), nullptr);
    if (n == nullptr)
        throw XmlError("Out of memory while building XML");
    m_state->loose.push_back(n);
    return XmlNode(n);
}

XmlNode XmlDocument::CreateTextNode(std::string_view text)
{
    CheckText(text, "text");
    // The converted temporary lives until the end of this full expression, which is long enough
    // because the library copies the text.
    xmlNodePtr n = xmlNewDocText(m_doc, X(Windows1252ToUtf8(text)));
    if (n == nullptr)
        throw XmlError("Out of memory while building XML");
    m_state->loose.push_back(n);
    return XmlNode(n);
}

XmlNode XmlDocument::CreateComment(std::string_view text)
{
    CheckText(text, "a comment");
    const std::string utf8 = Windows1252ToUtf8(text);
    // XML forbids "--" inside a comment, and a final "-" would run into the closing mark and give
    // "--->".
    if (utf8.find("--") != std::string::npos || (!utf8.empty() && utf8.back() == '-'))
        throw XmlError("XML comment text cannot hold \"--\" or end in \"-\"");
    xmlNodePtr n = xmlNewDocComment(m_doc, X(utf8));
    if (n == nullptr)
        throw XmlError("Out of memory while building XML");
    m_state->loose.push_back(n);
    return XmlNode(n);
}

XmlNode XmlDocument::CreateProcessingInstruction(std::string_view target, std::string_view data)
{
    const std::string utf8Target = CheckedName(target, "processing instruction");
    CheckText(data, "a processing instruction");
    const std::string utf8Data = Windows1252ToUtf8(data);
    if (utf8Data.find("?>") != std::string::npos)
        throw XmlError("A processing instruction cannot hold \"?>\"");
    xmlNodePtr n = xmlNewDocPI(m_doc, X(utf8Target), X(utf8Data));
    if (n == nullptr)
        throw XmlError("Out of memory while building XML");
    m_state->loose.push_back(n);
    return XmlNode(n);
}

// Writes the top-level nodes one by one, each followed by a newline, and so without an XML
// declaration. A comment and an empty root come out as "<!--c-->\n<a/>\n".
std::string XmlDocument::Serialise() const
{
    std::string utf8;
    for (xmlNodePtr n = m_doc->children; n != nullptr; n = n->next) {
        utf8 += Dump(m_doc, n);
        utf8 += '\n';
    }
    return Utf8ToWindows1252(utf8);
}

// Applies the style sheet to this document and answers the result as Windows-1252 text. There are
// no smart pointers here, so each failure path frees what exists by then before it throws.
std::string XmlDocument::Transform(const XmlDocument& stylesheet) const
{
    EnsureInit();
    ErrorCapture capture;
    t_errors.clear();
    // the style sheet object takes its document over, so it gets a copy
    xmlDocPtr copy = xmlCopyDoc(stylesheet.m_doc, 1);
    if (copy == nullptr)
        throw XmlError("Out of memory for the style sheet");
    // The copy must not refer to the State of the document it came from.
    copy->_private = nullptr;
    xsltStylesheetPtr style = xsltParseStylesheetDoc(copy);
    if (style == nullptr) {
        // When parsing fails, no style sheet object has taken the copy over, so it is freed here.
        // On success xsltFreeStylesheet frees it.
        xmlFreeDoc(copy);
        std::string why = capture.Text();
        throw XmlError("Invalid style sheet" + (why.empty() ? std::string() : ": " + why));
    }
    xsltTransformContextPtr ctxt = xsltNewTransformContext(style, m_doc);
    if (ctxt == nullptr) {
        xsltFreeStylesheet(style);
        throw XmlError("Out of memory for the transformation");
    }
    // Puts the bans on file and network access from EnsureInit on this run.
    xsltSetCtxtSecurityPrefs(xsltGetDefaultSecurityPrefs(), ctxt);
    xmlDocPtr result = xsltApplyStylesheetUser(style, m_doc, nullptr, nullptr, nullptr, ctxt);
    // A result may exist even though the run went wrong, so the context's state is tested as well,
    // and before the context is freed.
    const bool failed = result == nullptr || ctxt->state == XSLT_STATE_ERROR || ctxt->state == XSLT_STATE_STOPPED;
    xsltFreeTransformContext(ctxt);
    if (failed) {
        if (result != nullptr)
            xmlFreeDoc(result);
        xsltFreeStylesheet(style);
        std::string why = capture.Text();
        throw XmlError("The XSL transformation failed" + (why.empty() ? std::string() : ": " + why));
    }
    // UTF-8 whatever the style sheet asks for: the text leaves here as Windows-1252
    xmlOutputBufferPtr buffer = xmlAllocOutputBuffer(nullptr);
    if (buffer == nullptr) {
        xmlFreeDoc(result);
        xsltFreeStylesheet(style);
        throw XmlError("Out of memory for the transformation");
    }
    // The style sheet is still needed here, since it holds the output settings, such as the
    // method, that govern how the result is written.
    const int written = xsltSaveResultTo(buffer, result, style);
    xmlOutputBufferFlush(buffer);
    std::string out(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer)), xmlOutputBufferGetSize(buffer));
    xmlOutputBufferClose(buffer);
    xmlFreeDoc(result);
    xsltFreeStylesheet(style);
    // Tested only after everything has been freed, so this exception leaks nothing.
    if (written < 0)
        throw XmlError("Cannot write the result of the XSL transformation");
    return Utf8ToWindows1252(out);
}

} // namespace platform
