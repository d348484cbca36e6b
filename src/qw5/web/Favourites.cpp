/*
 * Keeps a small XML list of links in memory as a libxml2 tree and edits that tree in place. load
 * parses the bytes and hands the tree to Impl only once the root has been checked; until then
 * every other method sees no document, and the readers give empty results while the editors do
 * nothing. Callers address links by position, and each call walks the tree again to turn the
 * position into a node. Edits stay in memory until save is called.
 */
#include "qw5/web/Favourites.h"

#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <vector>

namespace lumivox::qw5 {

namespace {

// The type test skips the text and comment nodes that lie between elements. The name must match in
// case as well.
bool named(const xmlNode* Node, const char* Name)
{
  return Node && Node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(Node->name, reinterpret_cast<const xmlChar*>(Name)) == 0;
}

xmlNode* child(xmlNode* Parent, const char* Name)
{
  for (xmlNode* C = Parent ? Parent->children : nullptr; C; C = C->next)
    if (named(C, Name))
      return C;
  return nullptr;
}

// xmlNodeGetContent returns a fresh copy with entities resolved, so it must be freed here. A
// missing element reads the same as an empty one.
std::string textOf(xmlNode* Node)
{
  if (!Node)
    return {};
  xmlChar* T = xmlNodeGetContent(Node);
  std::string Out = T ? reinterpret_cast<const char*>(T) : "";
  xmlFree(T);
  return Out;
}

// The pointer lives only as long as Text. With a literal such as x("Link") that is the end of the
// full expression, so never store the result.
const xmlChar* x(const std::string& Text)
{
  return reinterpret_cast<const xmlChar*>(Text.c_str());
}

} // namespace

struct Favourites::Impl {
  xmlDoc* doc = nullptr;
  ~Impl()
  {
    if (doc)
      xmlFreeDoc(doc);
  }
  std::vector<xmlNode*> links() const
  {
    std::vector<xmlNode*> Out;
    xmlNode* Root = doc ? xmlDocGetRootElement(doc) : nullptr;
    for (xmlNode* C = Root ? Root->children : nullptr; C; C = C->next)
      if (named(C, "Link"))
        Out.push_back(C);
    return Out;
  }
  // An index counts "Link" elements only, and is good only until the next remove. Out of range
  // gives null, which child and textOf turn into an empty string.
  xmlNode* link(int Index) const
  {
    const auto All = links();
    return Index >= 0 && Index < static_cast<int>(All.size()) ? All[static_cast<std::size_t>(Index)]
                                                              : nullptr;
  }
};

Favourites::Favourites() : m_impl(std::make_unique<Impl>()) {}
Favourites::~Favourites() = default;

std::optional<std::string> Favourites::load(const std::filesystem::path& File)
{
  // Dropping the old Impl first frees the earlier document, so a failed load leaves none and save
  // then has nothing to write over the file.
  m_impl = std::make_unique<Impl>();
  m_file = File;
  std::string Bytes;
  if (!readFile(File, Bytes))
    return std::string("it cannot be read");
  // No network, no DTD, no entities: the file is data.
  xmlDoc* Doc =
      xmlReadMemory(Bytes.data(), static_cast<int>(Bytes.size()), File.filename().string().c_str(),
                    nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!Doc) {
    const xmlError* E = xmlGetLastError();
    std::string Why = E && E->message ? E->message : "it is not well-formed XML";
    // libxml2 ends its messages with a line break, which would split the sentence the reason is
    // put into.
    while (!Why.empty() && (Why.back() == '\n' || Why.back() == ' '))
      Why.pop_back();
    if (E && E->line > 0)
      Why = "line " + std::to_string(E->line) + ": " + Why;
    return Why;
  }
  // Until m_impl takes the document below, this function owns it and must free it when turning it
  // down.
  if (!named(xmlDocGetRootElement(Doc), "Favorite")) {
    xmlFreeDoc(Doc);
    return std::string("its root element is not \"Favorite\"");
  }
  m_impl->doc = Doc;
  return std::nullopt;
}

bool Favourites::loaded() const
{
  return m_impl->doc != nullptr;
}

int Favourites::count() const
{
  return static_cast<int>(m_impl->links().size());
}

std::string Favourites::name(int Index) const
{
  return textOf(child(m_impl->link(Index), "Name"));
}

std::string Favourites::url(int Index) const
{
  return textOf(child(m_impl->link(Index), "URL"));
}

int Favourites::find(const std::string& Href) const
{
  const auto All = m_impl->links();
  for (std::size_t I = 0; I < All.size(); ++I) {
    const std::string U = textOf(child(All[I], "URL"));
    if (U == Href || U + "/" == Href)
      return static_cast<int>(I);
  }
  return -1;
}

void Favourites::add(const std::string& Name, const std::string& Url)
{
  xmlNode* Root = m_impl->doc ? xmlDocGetRootElement(m_impl->doc) : nullptr;
  if (!Root)
    return;
  xmlNode* Link = xmlNewChild(Root, nullptr, x("Link"), nullptr);
  // xmlNewTextChild escapes the text itself, so an "&" in an address can be passed as it is.
  xmlNewTextChild(Link, nullptr, x("Name"), x(Name));
  xmlNewTextChild(Link, nullptr, x("URL"), x(Url));
}

void Favourites::setUrl(int Index, const std::string& Url)
{
  xmlNode* Link = m_impl->link(Index);
  if (!Link)
    return;
  xmlNode* U = child(Link, "URL");
  if (!U)
    U = xmlNewChild(Link, nullptr, x("URL"), nullptr);
  // xmlNodeSetContent reads its text as XML content, so "?a=1&b=2" has to go in as "?a=1&amp;b=2"
  // to be read back unchanged.
  xmlChar* Escaped = xmlEncodeSpecialChars(m_impl->doc, x(Url));
  xmlNodeSetContent(U, Escaped);
  xmlFree(Escaped);
}

void Favourites::remove(int Index)
{
  xmlNode* Link = m_impl->link(Index);
  if (!Link)
    return;
  // xmlFreeNode does not detach the node, so without the unlink the tree would still point at
  // freed memory. Later links move down by one index.
  xmlUnlinkNode(Link);
  xmlFreeNode(Link);
}

void Favourites::save() const
{
  if (!m_impl->doc)
    return;
  xmlChar* Buffer = nullptr;
  int Size = 0;
  const char* Encoding =
      m_impl->doc->encoding ? reinterpret_cast<const char*>(m_impl->doc->encoding) : "UTF-8";
  xmlDocDumpMemoryEnc(m_impl->doc, &Buffer, &Size, Encoding);
  if (!Buffer)
    throw Exception("The favourites could not be written out in " + std::string(Encoding));
  const std::string Bytes(reinterpret_cast<const char*>(Buffer), static_cast<std::size_t>(Size));
  // Freed before the write, because writeFileAtomic may throw.
  xmlFree(Buffer);
  writeFileAtomic(m_file, Bytes);
}

} // namespace lumivox::qw5
