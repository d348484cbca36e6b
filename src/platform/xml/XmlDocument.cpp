/*
 * Reads XML into a libxml2 tree, hands out Node handles to read and change it, and writes it back
 * as UTF-16 with a byte order mark. Handles share ownership of the tree with the Document, so a
 * Node stays usable after its Document is gone. A child lookup that finds nothing gives an empty
 * Node that remembers the name asked for; lookups can be chained through it, and a numeric read or
 * a change then throws with that name. Strings are UTF-16 on the caller's side and UTF-8 inside
 * the tree, converted in the Node methods.
 */
#include "platform/xml/XmlDocument.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlSafety.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace lumivox::xml {

struct Node::Shared {
  explicit Shared(xmlDocPtr d) : doc(d) {}
  ~Shared()
  {
    // The removed nodes go first: xmlFreeNode asks the document's dictionary which strings it may
    // free, so the document must still exist.
    for (xmlNodePtr n : removed)
      xmlFreeNode(n);
    xmlFreeDoc(doc);
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  // Removed nodes live on with the document, so that a handle somebody still
  // holds never points into freed memory.
  void remove(xmlNodePtr n)
  {
    // Unlinking keeps a node either in the tree or in the list; in both, it would be freed twice.
    xmlUnlinkNode(n);
    removed.push_back(n);
  }
  xmlDocPtr doc;
  std::vector<xmlNodePtr> removed;
};

namespace {

// Nothing the parser meets may pull in another file or a network resource.
xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr)
{
  return nullptr;
}

// The library reports some encoding errors on its own channel as well; they
// reach the caller through the parse result, never through standard error.
void silent(void*, const char*, ...) {}

void initLibrary()
{
  xmlSetGenericErrorFunc(nullptr, silent);
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(refuseExternal);
  });
}

xmlNodePtr asNode(void* p)
{
  return static_cast<xmlNodePtr>(p);
}

const char* cstr(const xmlChar* s)
{
  return reinterpret_cast<const char*>(s);
}

// Element names with their prefix, as the document spells them.
std::string qualifiedName(xmlNodePtr n)
{
  std::string name = n->name ? cstr(n->name) : "";
  if (n->ns && n->ns->prefix)
    name = std::string(cstr(n->ns->prefix)) + ":" + name;
  return name;
}

bool isXmlSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool onlySpace(const xmlChar* s)
{
  if (!s)
    return true;
  for (; *s; ++s)
    if (!isXmlSpace(static_cast<char>(*s)))
      return false;
  return true;
}

// Decides what children() lists and what insertChild() counts. Layout whitespace, comments and
// processing instructions are passed over: <a> <b/>x<!--c--></a> has two children, b and the text
// x.
bool countsAsChild(xmlNodePtr c)
{
  switch (c->type) {
  case XML_ELEMENT_NODE:
  case XML_ENTITY_REF_NODE:
    return true;
  case XML_TEXT_NODE:
  case XML_CDATA_SECTION_NODE:
    return !onlySpace(c->content);
  default:
    return false;
  }
}

std::string angled(std::string_view name)
{
  return "<" + std::string(name) + ">";
}

// The class library's integer syntax, whitespace around it allowed.
bool parseInteger(std::string_view s, int& value)
{
  // Takes an optional sign, then decimal digits or hex digits after $ or 0x. Thus "$1F" and " 0x1f
  // " give 31 and "-$10" gives -16. On failure value is left as it was.
  while (!s.empty() && isXmlSpace(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isXmlSpace(s.back()))
    s.remove_suffix(1);
  if (s.empty())
    return false;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  bool hex = false;
  if (!s.empty() && s.front() == '$') {
    hex = true;
    s.remove_prefix(1);
  } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    hex = true;
    s.remove_prefix(2);
  }
  if (s.empty())
    return false;
  std::int64_t v = 0;
  if (hex) {
    // Eight hex digits fill 32 bits. Leading zeros count as digits, so "$000000001" is refused.
    if (s.size() > 8)
      return false;
    for (char c : s) {
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      else
        return false;
      v = v * 16 + d;
    }
    // Hex digits are a 32-bit pattern, not a magnitude: "$FFFFFFFF" gives -1, and "-$FFFFFFFF"
    // gives 1.
    auto bits = static_cast<std::uint32_t>(v);
    if (negative)
      bits = 0u - bits;
    value = static_cast<int>(bits);
    return true;
  }
  for (char c : s) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
    // Checked after each digit so that a long number cannot overflow v. The limit is one above
    // INT_MAX to let "-2147483648" through; the range test after the sign then refuses
    // "2147483648".
    if (v > static_cast<std::int64_t>(INT_MAX) + 1)
      return false;
  }
  if (negative)
    v = -v;
  if (v < INT_MIN || v > INT_MAX)
    return false;
  value = static_cast<int>(v);
  return true;
}

std::string codePointName(long c)
{
  char buf[24];
  // Pads to at least four digits, so a vertical tab is named U+000B.
  std::snprintf(buf, sizeof buf, "U+%04lX", c);
  return buf;
}

// Callers run this before they touch the tree, so a refused value leaves the old content in place.
void requireWritable(const WideString& value)
{
  long bad = firstUnwritableChar(value);
  if (bad >= 0)
    throw XmlError("The text holds the character " + codePointName(bad) +
                   ", which an XML file cannot carry");
}

// The pointer lasts as long as s. Passing a temporary is fine inside a single call, since libxml2
// copies names and values, but the result must not be stored.
const xmlChar* xstr(const std::string& s)
{
  return reinterpret_cast<const xmlChar*>(s.c_str());
}

// ---- Writing ----------------------------------------------------------------

void escapeInto(std::string& out, const char* s, bool attribute)
{
  // Works byte by byte on UTF-8; bytes of non-ASCII characters match no case and pass unchanged. A
  // null s adds nothing. Quotes, tabs and line feeds are escaped in attributes and left as they
  // are in text.
  for (; s && *s; ++s) {
    switch (*s) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    // A reader turns a raw CR into LF (and tabs and line ends in attributes
    // into blanks); written as references they come back as they were.
    case '\r':
      out += "&#13;";
      break;
    case '"':
      out += attribute ? "&quot;" : "\"";
      break;
    case '\n':
      out += attribute ? "&#10;" : "\n";
      break;
    case '\t':
      out += attribute ? "&#9;" : "\t";
      break;
    default:
      out += *s;
    }
  }
}

void writeNode(std::string& out, xmlNodePtr n)
{
  switch (n->type) {
  case XML_ELEMENT_NODE: {
    std::string name = qualifiedName(n);
    out += '<';
    out += name;
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
      out += ' ';
      if (a->ns && a->ns->prefix) {
        out += cstr(a->ns->prefix);
        out += ':';
      }
      out += cstr(a->name);
      out += "=\"";
      // Joins the pieces of the value into one newly allocated string. It can be null for an empty
      // attribute, which escapeInto accepts, giving name="".
      xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
      escapeInto(out, cstr(v), true);
      xmlFree(v);
      out += '"';
    }
    // An element emptied by setText with an empty value has no child left, so it comes out as
    // <name/>.
    if (!n->children) {
      out += "/>";
      return;
    }
    out += '>';
    for (xmlNodePtr c = n->children; c; c = c->next)
      writeNode(out, c);
    out += "</";
    out += name;
    out += '>';
    return;
  }
  case XML_TEXT_NODE:
  // CDATA is written as ordinary escaped text: <![CDATA[a<b]]> becomes a&lt;b, which reads back as
  // the same value.
  case XML_CDATA_SECTION_NODE:
    escapeInto(out, cstr(n->content), false);
    return;
  case XML_ENTITY_REF_NODE:
    out += '&';
    out += cstr(n->name);
    out += ';';
    return;
  case XML_COMMENT_NODE:
    out += "<!--";
    out += cstr(n->content);
    out += "-->";
    return;
  case XML_PI_NODE:
    out += "<?";
    out += cstr(n->name);
    if (n->content && *n->content) {
      out += ' ';
      out += cstr(n->content);
    }
    out += "?>";
    return;
  default:
    return;
  }
}

// A layout re-saved as UTF-8 by an editor that kept our declaration: the
// bytes themselves say they are 8-bit text (a UTF-8 mark, or "<" and "?" as
// single bytes), so the label is wrong and the bytes are read as UTF-8.
bool eightBitLabelledUtf16(std::string_view bytes)
{
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    bytes.remove_prefix(3);
  // Real UTF-16 stops here: its "<" is paired with a zero byte, so the five single bytes do not
  // match.
  if (bytes.substr(0, 5) != "<?xml")
    return false;
  std::string_view decl = bytes.substr(0, bytes.find("?>"));
  auto at = decl.find("encoding");
  if (at == std::string_view::npos)
    return false;
  std::string value;
  // Skips the 8 letters of "encoding" and gathers up to six lower-cased characters, passing over
  // blanks, quotes and the equals sign. "UTF-16LE" is cut to "utf-16" and matches. "utf-8"
  // followed by standalone gives "utf-8s", which does not.
  for (char c : decl.substr(at + 8)) {
    if (c == '=' || c == ' ' || c == '"' || c == '\'')
      continue;
    if (value.size() >= 6)
      break;
    value += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return value == "utf-16" || value.rfind("utf16", 0) == 0;
}

} // namespace

// Gives the value of the first UTF-16 unit that XML 1.0 cannot hold, not its position, or -1 when
// there is none.
long firstUnwritableChar(const WideString& text)
{
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate followed by a low one, such as D83D DE00, is one valid character and both
      // units are skipped. Either half alone is returned as unwritable.
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return c;
    }
    if (c >= 0xDC00 && c <= 0xDFFF)
      return c;
    if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF)
      return c;
  }
  return -1;
}

// ---- Node -------------------------------------------------------------------

Node::Node(std::shared_ptr<Shared> doc, void* node, std::string missingName)
    : m_doc(std::move(doc)), m_node(node), m_missingName(std::move(missingName))
{
}

bool Node::isElement() const
{
  return m_node && asNode(m_node)->type == XML_ELEMENT_NODE;
}

// Works for an empty handle too, where it gives the name that was looked for, so error messages
// can use it without a check.
std::string Node::name() const
{
  if (!m_node)
    return m_missingName;
  xmlNodePtr n = asNode(m_node);
  if (n->type == XML_ELEMENT_NODE)
    return qualifiedName(n);
  if (n->type == XML_ENTITY_REF_NODE)
    return "&" + std::string(cstr(n->name)) + ";";
  return "#text";
}

// Guards the changing methods. An empty handle and a text or entity handle fail with different
// messages; what completes the sentence "Cannot ... text content".
void Node::requireElement(const char* what) const
{
  if (!m_node)
    throw XmlError("The element " + angled(m_missingName) + " is missing");
  if (!isElement())
    throw XmlError(std::string("Cannot ") + what + " text content");
}

std::vector<Node> Node::children() const
{
  std::vector<Node> out;
  if (!isElement())
    return out;
  for (xmlNodePtr c = asNode(m_node)->children; c; c = c->next)
    if (countsAsChild(c))
      out.push_back(Node(m_doc, c));
  return out;
}

// Gives the first element whose prefixed name matches. On an empty or text handle the search is
// skipped and the new name is remembered, so in root().child("a").child("b") with no a, a later
// error names b.
Node Node::child(std::string_view childName) const
{
  if (isElement())
    for (xmlNodePtr c = asNode(m_node)->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE && qualifiedName(c) == childName)
        return Node(m_doc, c);
  return Node(m_doc, nullptr, std::string(childName));
}

std::vector<Node> Node::childElements(std::string_view childName) const
{
  std::vector<Node> out;
  if (isElement())
    for (xmlNodePtr c = asNode(m_node)->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE && qualifiedName(c) == childName)
        out.push_back(Node(m_doc, c));
  return out;
}

// Joins the element's own text and CDATA pieces and passes over comments, so a<!--x-->b gives
// "ab". A nested element or an entity reference throws, since the joined text would silently lose
// part of the content. An empty handle gives an empty string, not an error.
std::string Node::rawText() const
{
  if (!m_node)
    return {};
  xmlNodePtr n = asNode(m_node);
  if (n->type != XML_ELEMENT_NODE)
    return n->content ? cstr(n->content) : "";
  std::string out;
  for (xmlNodePtr c = n->children; c; c = c->next) {
    switch (c->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
      if (c->content)
        out += cstr(c->content);
      break;
    case XML_ELEMENT_NODE:
      throw XmlError("The element " + angled(qualifiedName(n)) + " holds elements, not a value");
    case XML_ENTITY_REF_NODE:
      throw XmlError("The element " + angled(qualifiedName(n)) +
                     " uses an entity reference, which is not read");
    default:
      break;
    }
  }
  return out;
}

WideString Node::text() const
{
  return fromUtf8(rawText());
}

int Node::integer() const
{
  if (!m_node)
    throw XmlError("The element " + angled(m_missingName) + " is missing");
  std::string s = rawText();
  int value = 0;
  // A blank value gets its own message; parseInteger would refuse it as well, but the text quoted
  // in the error would then show nothing.
  if (s.find_first_not_of(" \t\r\n") == std::string::npos)
    throw XmlError("The element " + angled(name()) + " has no value");
  if (!parseInteger(s, value))
    throw XmlError("'" + s + "' in " + angled(name()) + " is not a valid integer value");
  return value;
}

bool Node::hasAttribute(std::string_view attributeName) const
{
  return isElement() && xmlHasProp(asNode(m_node), xstr(std::string(attributeName))) != nullptr;
}

// An absent attribute and one with an empty value both read as empty; hasAttribute tells them
// apart.
WideString Node::attribute(std::string_view attributeName) const
{
  if (!isElement())
    return {};
  xmlChar* v = xmlGetProp(asNode(m_node), xstr(std::string(attributeName)));
  if (!v)
    return {};
  WideString out = fromUtf8(cstr(v));
  xmlFree(v);
  return out;
}

int Node::intAttribute(std::string_view attributeName) const
{
  // Comes first so that the error names the missing element rather than its attribute. A text
  // handle ends up in the "has no attribute" error below.
  if (!m_node)
    throw XmlError("The element " + angled(m_missingName) + " is missing");
  std::string attr(attributeName);
  xmlChar* v = isElement() ? xmlGetProp(asNode(m_node), xstr(attr)) : nullptr;
  if (!v)
    throw XmlError("The element " + angled(name()) + " has no attribute \"" + attr + "\"");
  std::string s = cstr(v);
  xmlFree(v);
  int value = 0;
  if (!parseInteger(s, value))
    throw XmlError("'" + s + "' in the attribute \"" + attr + "\" of " + angled(name()) +
                   " is not a valid integer value");
  return value;
}

Node Node::addChild(std::string_view childName)
{
  requireElement("add an element to");
  // The name is stored as given, without a namespace. A name with a prefix such as "p:x" keeps its
  // colon in the local name, and qualifiedName gives the same spelling back, so child("p:x") finds
  // it.
  xmlNodePtr c = xmlNewDocNode(m_doc->doc, nullptr, xstr(std::string(childName)), nullptr);
  xmlAddChild(asNode(m_node), c);
  return Node(m_doc, c);
}

// The position counts the entries of children(), not raw tree nodes. In <a> <b/> <c/></a>,
// position 1 puts the new element directly before c, after the whitespace. A position at or past
// the end appends.
Node Node::insertChild(std::size_t position, std::string_view childName)
{
  requireElement("insert an element into");
  std::vector<Node> kids = children();
  if (position >= kids.size())
    return addChild(childName);
  xmlNodePtr c = xmlNewDocNode(m_doc->doc, nullptr, xstr(std::string(childName)), nullptr);
  xmlAddPrevSibling(asNode(kids[position].m_node), c);
  return Node(m_doc, c);
}

// With several children of that name the first is returned and the others stay. On an empty handle
// the lookup fails and addChild throws.
Node Node::childOrAdd(std::string_view childName)
{
  Node found = child(childName);
  return found ? found : addChild(childName);
}

void Node::clearChildren()
{
  requireElement("clear");
  xmlNodePtr n = asNode(m_node);
  xmlNodePtr c = n->children;
  while (c) {
    // Read before the removal, because unlinking clears the node's own next pointer.
    xmlNodePtr next = c->next;
    m_doc->remove(c);
    c = next;
  }
}

void Node::setText(const WideString& value)
{
  requireElement("set the text of");
  // Has to come before clearChildren, or a refused character would cost the element its old text.
  requireWritable(value);
  clearChildren();
  std::string utf8 = toUtf8(value);
  if (!utf8.empty())
    xmlAddChild(asNode(m_node),
                xmlNewDocTextLen(m_doc->doc, xstr(utf8), static_cast<int>(utf8.size())));
}

void Node::setText(std::string_view ascii)
{
  setText(fromUtf8(std::string(ascii)));
}

void Node::setInteger(int value)
{
  // The view points into a temporary string that lives until the whole call has returned.
  setText(std::string_view(std::to_string(value)));
}

void Node::setAttribute(std::string_view attributeName, const WideString& value)
{
  requireElement("set an attribute of");
  requireWritable(value);
  // Replaces the value of an attribute that exists and adds one that does not.
  xmlSetProp(asNode(m_node), xstr(std::string(attributeName)), xstr(toUtf8(value)));
}

void Node::setAttribute(std::string_view attributeName, std::string_view ascii)
{
  setAttribute(attributeName, fromUtf8(std::string(ascii)));
}

void Node::setAttribute(std::string_view attributeName, int value)
{
  setAttribute(attributeName, std::string_view(std::to_string(value)));
}

// ---- Document ---------------------------------------------------------------

Document::Document(std::shared_ptr<Node::Shared> shared) : m_shared(std::move(shared)) {}

// Starts with no root element, so root() gives an empty handle until createRoot is called.
Document::Document()
{
  initLibrary();
  xmlDocPtr d = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (!d)
    throw XmlError("Out of memory for an XML document");
  m_shared = std::make_shared<Node::Shared>(d);
}

Document Document::loadFromBytes(std::string_view bytes, std::string_view sourceName)
{
  initLibrary();
  std::string source(sourceName);
  // xmlCtxtReadMemory takes the length as an int, and a larger size would be cut by the cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    throw XmlError(source + ": the file is too large");
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt)
    throw XmlError(source + ": out of memory");
  bool declaresEntity = false;
  refuseEntityDeclarations(ctxt, &declaresEntity);
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // With the wrong label ignored and no other encoding given, libxml2 reads the bytes as UTF-8.
  if (eightBitLabelledUtf16(bytes))
    options |= XML_PARSE_IGNORE_ENC;
  xmlDocPtr d = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                  nullptr, options);
  // Reported ahead of parse errors, so the refusal is the reason the caller sees. A document type
  // without entities passes and can be asked for with hasDocumentType.
  if (declaresEntity) {
    if (d)
      xmlFreeDoc(d);
    xmlFreeParserCtxt(ctxt);
    throw XmlError(source + ": the document declares entities, which are not read");
  }
  if (!d || !ctxt->wellFormed) {
    std::string reason = "not well-formed XML";
    int line = 0;
    if (const xmlError* e = xmlCtxtGetLastError(ctxt); e && e->message) {
      reason = e->message;
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
      line = e->line;
    }
    if (d)
      xmlFreeDoc(d);
    xmlFreeParserCtxt(ctxt);
    throw XmlError(source + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " +
                   reason);
  }
  xmlFreeParserCtxt(ctxt);
  return Document(std::make_shared<Node::Shared>(d));
}

Document Document::loadFromFile(const std::string& fileName)
{
  // The resolved path is the one opened, while errors keep the name the caller gave.
  std::filesystem::path path = resolveForReading(fileName);
  std::string bytes;
  if (!readFile(path, bytes))
    throw EInOutError("Cannot open file \"" + fileName + "\"");
  return loadFromBytes(bytes, fileName);
}

Node Document::root() const
{
  // Without a root element this is an empty handle, and errors about it speak of <root>.
  return Node(m_shared, xmlDocGetRootElement(m_shared->doc), "root");
}

bool Document::hasDocumentType() const
{
  return m_shared->doc->intSubset != nullptr || m_shared->doc->extSubset != nullptr;
}

Node Document::createRoot(std::string_view rootName)
{
  xmlNodePtr r = xmlNewDocNode(m_shared->doc, nullptr, xstr(std::string(rootName)), nullptr);
  xmlNodePtr old = xmlDocSetRootElement(m_shared->doc, r);
  // libxml2 has already detached the old root and handed it over. It joins the removed nodes
  // instead of being freed, so handles into the old tree stay valid.
  if (old)
    m_shared->removed.push_back(old);
  return Node(m_shared, r);
}

std::string Document::saveToBytes() const
{
  // The text is built in UTF-8 although the declaration says utf-16; the label becomes true with
  // the conversion of the whole string at the end.
  std::string utf8 = "<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\"?>\r\n";
  // Comments and processing instructions around the root keep their order. Other top-level nodes,
  // such as a document type, are left out.
  for (xmlNodePtr n = m_shared->doc->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE || n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE) {
      writeNode(utf8, n);
      if (n->type == XML_ELEMENT_NODE)
        utf8 += "\r\n";
    }
  return encodeUtf16LeWithBom(fromUtf8(utf8));
}

void Document::saveToFile(const std::filesystem::path& path) const
{
  // The bytes are complete before the file is touched, so an error while building them leaves an
  // existing file unchanged.
  writeFileAtomic(path, saveToBytes());
}

} // namespace lumivox::xml
