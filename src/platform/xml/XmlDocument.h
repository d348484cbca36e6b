#pragma once
#include "platform/vcl/Strings.h"
#include "platform/vcl/SysUtils.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The XML document service the layout, favourites, recent-file and bookmark
// lists read and write through. Parsing is strict: a file that is not
// well-formed XML is refused, never repaired. Nothing outside the bytes given
// is ever loaded: no network, no external entities, no external DTD, and
// entities are not expanded.
namespace lumivox::xml {

// Every failure of the service: a file that cannot be read, malformed XML, a
// missing element or attribute, a value that is not what was asked for.
class XmlError : public Exception {
public:
  using Exception::Exception;
};

class Document;

// A handle to one node of a document; it keeps its document alive. A handle
// can be absent (a child that is not there): reading a value from an absent
// node fails with an error naming the element, and it has no children.
// Reading never changes the document.
class Node {
public:
  Node() = default;

  bool exists() const { return m_node != nullptr; }
  explicit operator bool() const { return exists(); }
  bool isElement() const;
  // The element's name; for an absent node, the name it was looked up by.
  std::string name() const;

  // ---- Children ---------------------------------------------------------------
  // The children as a reader counts them: elements, and text that holds more
  // than whitespace. Comments, processing instructions and whitespace-only
  // text between elements are not children, so a pretty-printed file with
  // comments has the same children as a compact one.
  std::vector<Node> children() const;
  // The first child element of that name, or an absent node of that name.
  Node child(std::string_view childName) const;
  // The child elements of that name, in document order.
  std::vector<Node> childElements(std::string_view childName) const;

  // ---- Values -----------------------------------------------------------------
  // The element's text (all of it, whitespace included); empty for an empty
  // element. Fails on an element that holds elements or an entity reference.
  WideString text() const;
  // The text as a 32-bit integer: decimal with an optional sign, or
  // hexadecimal after "$" or "0x"; whitespace around it is allowed. Fails when
  // the element is missing, empty or holds no such number.
  int integer() const;
  bool hasAttribute(std::string_view attributeName) const;
  // The attribute's text, empty when it is missing.
  WideString attribute(std::string_view attributeName) const;
  // Fails when the attribute is missing or is not an integer.
  int intAttribute(std::string_view attributeName) const;

  // ---- Building -----------------------------------------------------------------
  // All of these fail on an absent node. Texts that hold a character an XML
  // file cannot carry (control characters other than tab, line feed and
  // carriage return, U+FFFE, U+FFFF, a lone surrogate) are refused with an
  // error naming the character.
  Node addChild(std::string_view childName);
  // Inserts a new element before the child at position (of children()); a
  // position at or past the end appends.
  Node insertChild(std::size_t position, std::string_view childName);
  // The first child element of that name, added when there is none.
  Node childOrAdd(std::string_view childName);
  void setText(const WideString& value);
  void setText(std::string_view ascii);
  void setInteger(int value);
  void setAttribute(std::string_view attributeName, const WideString& value);
  void setAttribute(std::string_view attributeName, std::string_view ascii);
  void setAttribute(std::string_view attributeName, int value);
  // Removes every child node. Handles to removed nodes stay safe to hold (they
  // live on with the document) but no longer belong to the tree.
  void clearChildren();

  // Handles are equal when they name the same node.
  friend bool operator==(const Node& a, const Node& b) { return a.m_node == b.m_node; }

private:
  friend class Document;
  struct Shared;
  Node(std::shared_ptr<Shared> doc, void* node, std::string missingName = {});
  void requireElement(const char* what) const;
  std::string rawText() const;

  std::shared_ptr<Shared> m_doc;
  void* m_node = nullptr;    // the library's node; null when absent
  std::string m_missingName; // for an absent node: what was looked up
};

// A whole document. Copies share the same document.
class Document {
public:
  // An empty document: no root element yet.
  Document();

  // Parses bytes in any encoding the document declares or marks (UTF-16 with
  // its byte-order mark, UTF-8, Latin-1, ...). sourceName only names the
  // document in error texts. Throws XmlError with the line and the reason.
  static Document loadFromBytes(std::string_view bytes, std::string_view sourceName = "document");
  // Reads the file (a Windows-style path is mapped, and found case-
  // insensitively when the exact name is missing) and parses it.
  static Document loadFromFile(const std::string& fileName);

  // The root element; absent when the document has none.
  Node root() const;
  // Whether the text declared a document type (<!DOCTYPE ...>). Its
  // declarations are never acted on; a reader that must not see one at all
  // (a SOAP message) refuses the document.
  bool hasDocumentType() const;
  // Makes a root element of that name, replacing any root there was.
  Node createRoot(std::string_view rootName);

  // The document as UTF-16 little-endian text behind a byte-order mark,
  // starting with <?xml version="1.0" encoding="utf-16" standalone="yes"?>
  // and a line end, elements written without whitespace between them.
  std::string saveToBytes() const;
  // Writes saveToBytes() whole or not at all (temporary file and rename);
  // throws EInOutError naming the path.
  void saveToFile(const std::filesystem::path& path) const;

private:
  explicit Document(std::shared_ptr<Node::Shared> shared);
  std::shared_ptr<Node::Shared> m_shared;
};

// The first character of text that an XML 1.0 file cannot carry, or -1 when
// every character can be written. A lone surrogate counts as such a character.
long firstUnwritableChar(const WideString& text);

} // namespace lumivox::xml
