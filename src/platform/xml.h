#pragma once
// An XML document object over libxml2 and libxslt: building, parsing, XPath
// selection, serialising and XSL transformation. All text crossing this interface
// (names, values, XPath expressions, documents as text) is Windows-1252 bytes.
//
// Parsing never touches the network or the file system on the document's behalf:
// no DTD is loaded, no entity is substituted, and a document that declares an
// external entity is refused. Every failure throws an XmlError, the library
// running out of memory included (our own allocations throw std::bad_alloc): a
// document is either read whole or refused.
//
// Nodes are handles into their document and stay valid for the document's life,
// also after they were removed from the tree.
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

namespace platform {

class XmlError : public std::exception {
public:
    explicit XmlError(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// A document that is not well-formed XML: the parser's reason and the line
// (0 when the parser could not tell).
class XmlParseError : public XmlError {
public:
    XmlParseError(std::string reason, int line);
    const std::string& Reason() const { return m_reason; }
    int Line() const { return m_line; }

private:
    std::string m_reason;
    int m_line;
};

// What a parse refuses besides documents that are not well formed, for documents
// of a known shape.
struct XmlParseLimits {
    // Entity declarations of any kind (external ones are always refused).
    bool refuseEntities = false;
    // The most attributes one element may carry, namespace declarations included;
    // 0 for no cap. Under a cap attribute list declarations are refused too, as
    // their defaults would add attributes.
    std::size_t maxAttributes = 0;
};

enum class XmlNodeType { Element, Attribute, Text, CData, Comment, ProcessingInstruction, Document, Other };

class XmlDocument;

class XmlNode {
public:
    XmlNode() = default;
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const XmlNode& other) const = default;

    XmlNodeType Type() const;
    // Element and attribute name, processing instruction target; "#text" and the
    // like for the others.
    std::string Name() const;
    // The namespace of an element or attribute; empty for none.
    std::string NamespaceUri() const;
    // The text of the node and everything below it; an attribute's value. A text
    // that cannot be read (out of memory) throws.
    std::string Text() const;
    // An element's children are replaced by one text node (none for empty text);
    // other nodes take the text as their value.
    void SetText(std::string_view text);

    std::optional<std::string> Attribute(std::string_view name) const;
    void SetAttribute(std::string_view name, std::string_view value);
    bool RemoveAttribute(std::string_view name);
    std::vector<XmlNode> Attributes() const;

    // The source line the parser met the node on; 0 for nodes built in memory.
    int Line() const;

    XmlNode Parent() const;
    XmlNode FirstChild() const;
    XmlNode LastChild() const;
    XmlNode NextSibling() const;
    XmlNode PreviousSibling() const;
    std::vector<XmlNode> Children() const;

    // Moves the node (from wherever it is) to the end of this node's children.
    XmlNode AppendChild(XmlNode child);
    // Moves the node in front of `before`, a child of this node; a null `before` appends.
    XmlNode InsertBefore(XmlNode child, XmlNode before);
    // Takes a child out of the tree; the handle stays usable.
    XmlNode RemoveChild(XmlNode child);

    // XPath with this node as the context node; results in document order.
    std::vector<XmlNode> SelectNodes(std::string_view xpath) const;
    // The first result, or a null node.
    XmlNode SelectSingleNode(std::string_view xpath) const;

    XmlDocument& OwnerDocument() const;
    // The node as XML text.
    std::string Serialise() const;

private:
    friend class XmlDocument;
    explicit XmlNode(_xmlNode* node) : m_node(node) {}
    _xmlNode* Raw() const;

    _xmlNode* m_node = nullptr;
};

class XmlDocument {
public:
    // An empty document.
    static std::unique_ptr<XmlDocument> Create();
    // Parses Windows-1252 text; an encoding named in the text is ignored.
    static std::unique_ptr<XmlDocument> Parse(std::string_view text, const XmlParseLimits& limits = {});
    // Parses a file, whose encoding the file itself declares (UTF-8 when it does not).
    static std::unique_ptr<XmlDocument> ParseFile(const std::string& path);

    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    XmlNode Node() const;
    // The root element, or a null node.
    XmlNode DocumentElement() const;

    XmlNode CreateElement(std::string_view name);
    XmlNode CreateTextNode(std::string_view text);
    XmlNode CreateComment(std::string_view text);
    XmlNode CreateProcessingInstruction(std::string_view target, std::string_view data);

    XmlNode AppendChild(XmlNode child) { return Node().AppendChild(child); }
    std::vector<XmlNode> SelectNodes(std::string_view xpath) const { return Node().SelectNodes(xpath); }
    XmlNode SelectSingleNode(std::string_view xpath) const { return Node().SelectSingleNode(xpath); }

    // The document as text: its top-level nodes, each followed by a line feed.
    // No declaration is added: a document carries one as a processing instruction.
    std::string Serialise() const;

    // Applies the style sheet document to this document and gives the output text
    // (by the style sheet's output method). The style sheet may not read or write
    // files or reach the network.
    std::string Transform(const XmlDocument& stylesheet) const;

    // Largest file ParseFile reads.
    static constexpr std::size_t kMaxFileSize = 256u * 1024 * 1024;

private:
    struct State;
    explicit XmlDocument(_xmlDoc* doc);
    // Takes the parsed document over, freeing it when that fails.
    static std::unique_ptr<XmlDocument> Adopt(_xmlDoc* doc);
    friend class XmlNode;

    _xmlDoc* m_doc;
    std::unique_ptr<State> m_state;
};

} // namespace platform
