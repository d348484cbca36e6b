/*
 * Parses an XML page into a libxml2 tree, finds the style sheet it names and runs a sheet over it
 * with libxslt. The page and the sheet go through the same parse function, which sets up the
 * libraries, refuses document types and turns parser errors into XmlError. The tree then belongs
 * to a Doc, next to the encoding name that saving needs. A transformation compiles its sheet
 * afresh on each call and frees it before returning or throwing.
 */
#include "platform/xml/StyledPage.h"

#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSafety.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <climits>
#include <mutex>

namespace lumivox::xml {

struct StyledPage::Doc {
  explicit Doc(xmlDocPtr d) : doc(d) {}
  ~Doc() { xmlFreeDoc(doc); }
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  xmlDocPtr doc;
  std::string encoding; // as the declaration names it
};

namespace {

// A null input tells libxml2 that the resource cannot be loaded. The loader is set for the whole
// process, so it also governs other libxml2 users in it.
xmlParserInputPtr refuseExternal(const char*, const char*, xmlParserCtxtPtr)
{
  return nullptr;
}

void silent(void*, const char*, ...) {}

// What no sheet may do: read a file or an address (document(), imports),
// write one or make a folder.
xsltSecurityPrefsPtr lockedDown()
{
  // Built once, on first use, and not freed: libxslt keeps the pointer as its default and each
  // transformation context borrows it.
  static xsltSecurityPrefsPtr Prefs = [] {
    xsltSecurityPrefsPtr P = xsltNewSecurityPrefs();
    for (xsltSecurityOption O :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
      xsltSetSecurityPrefs(P, O, xsltSecurityForbid);
    return P;
  }();
  return Prefs;
}

void initLibrary()
{
  // Set on each call, outside the once block, because a libxml2 built with threads keeps this
  // handler per thread.
  xmlSetGenericErrorFunc(nullptr, silent);
  xsltSetGenericErrorFunc(nullptr, silent);
  static std::once_flag Once;
  std::call_once(Once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(refuseExternal);
    xsltSetDefaultSecurityPrefs(lockedDown());
  });
}

const char* cstr(const xmlChar* s)
{
  return reinterpret_cast<const char*>(s);
}

// The encoding named in the text's declaration, empty when it names none.
std::string declaredEncoding(std::string_view Text)
{
  if (Text.substr(0, 5) != "<?xml")
    return {};
  std::string_view Decl = Text.substr(0, Text.find("?>"));
  const auto At = Decl.find("encoding");
  if (At == std::string_view::npos)
    return {};
  const auto Open = Decl.find_first_of("'\"", At);
  if (Open == std::string_view::npos)
    return {};
  // The closing quote must be the same character as the opening one, so encoding='windows-1252'
  // and encoding="windows-1252" both give windows-1252.
  const auto Close = Decl.find(Decl[Open], Open + 1);
  if (Close == std::string_view::npos)
    return {};
  return std::string(Decl.substr(Open + 1, Close - Open - 1));
}

// Gives a tree that the caller must free. A null Encoding lets libxml2 work it out from the byte
// order mark or the declaration; a name given overrides both.
xmlDocPtr parse(std::string_view Bytes, const char* Encoding, const std::string& Source)
{
  initLibrary();
  if (Bytes.size() > static_cast<std::size_t>(INT_MAX))
    throw XmlError(Source + ": the text is too large");
  xmlParserCtxtPtr Ctxt = xmlNewParserCtxt();
  if (!Ctxt)
    throw XmlError(Source + ": out of memory");
  bool DeclaresEntity = false;
  refuseEntityDeclarations(Ctxt, &DeclaresEntity);
  int Options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  if (Encoding)
    Options |= XML_PARSE_IGNORE_ENC;
  xmlDocPtr D = xmlCtxtReadMemory(Ctxt, Bytes.data(), static_cast<int>(Bytes.size()), nullptr,
                                  Encoding, Options);
  // Tested before well-formedness, so that a refused declaration is reported as such and not as
  // whatever parse error it led to. A tree may exist even then and has to be freed.
  if (DeclaresEntity) {
    if (D)
      xmlFreeDoc(D);
    xmlFreeParserCtxt(Ctxt);
    throw XmlError(Source + ": declares a document type, which is not read");
  }
  if (!D || !Ctxt->wellFormed) {
    std::string Reason = "not well-formed XML";
    int Line = 0;
    // The error record belongs to the parser context, so the message and line are copied before
    // the context is freed.
    if (const xmlError* E = xmlCtxtGetLastError(Ctxt); E && E->message) {
      Reason = E->message;
      while (!Reason.empty() && (Reason.back() == '\n' || Reason.back() == ' '))
        Reason.pop_back();
      Line = E->line;
    }
    if (D)
      xmlFreeDoc(D);
    xmlFreeParserCtxt(Ctxt);
    throw XmlError(Source + (Line > 0 ? ", line " + std::to_string(Line) : std::string()) + ": " +
                   Reason);
  }
  xmlFreeParserCtxt(Ctxt);
  // Catches a document type that declares no entity, such as a plain <!DOCTYPE html>, which the
  // flag above does not report.
  if (D->intSubset || D->extSubset) {
    xmlFreeDoc(D);
    throw XmlError(Source + ": declares a document type, which is not read");
  }
  return D;
}

} // namespace

StyledPage::StyledPage(std::unique_ptr<Doc> doc) : m_doc(std::move(doc)) {}
// The destructor and the moves are defined here because unique_ptr needs the complete Doc to
// delete it, and the header only declares it.
StyledPage::~StyledPage() = default;
StyledPage::StyledPage(StyledPage&&) noexcept = default;
StyledPage& StyledPage::operator=(StyledPage&&) noexcept = default;

StyledPage StyledPage::fromText(std::string_view Utf8)
{
  auto D = std::make_unique<Doc>(parse(Utf8, "UTF-8", "page"));
  // The parse was told UTF-8, so the declared name is read from the text itself; saveToBytes uses
  // it to write the page in that encoding.
  D->encoding = declaredEncoding(Utf8);
  return StyledPage(std::move(D));
}

StyledPage StyledPage::fromBytes(std::string_view Bytes, std::string_view SourceName)
{
  auto D = std::make_unique<Doc>(parse(Bytes, nullptr, std::string(SourceName)));
  if (D->doc->encoding)
    D->encoding = cstr(D->doc->encoding);
  return StyledPage(std::move(D));
}

std::string StyledPage::saveToBytes() const
{
  xmlChar* Mem = nullptr;
  int Size = 0;
  const std::string Encoding = m_doc->encoding.empty() ? "UTF-8" : m_doc->encoding;
  // Leaves Mem null when libxml2 does not know the encoding, which is how a misspelt name in the
  // declaration comes to light.
  xmlDocDumpMemoryEnc(m_doc->doc, &Mem, &Size, Encoding.c_str());
  if (!Mem)
    throw XmlError("The page cannot be written in the encoding " + Encoding);
  std::string Out(reinterpret_cast<const char*>(Mem), static_cast<std::size_t>(Size));
  xmlFree(Mem);
  return Out;
}

std::string StyledPage::styleSheetHref() const
{
  // Looks at the top-level nodes, not inside the root element. The first xml-stylesheet
  // instruction decides: without a quoted href it gives an empty result, even if a later one has
  // it.
  for (xmlNodePtr N = m_doc->doc->children; N; N = N->next) {
    if (N->type != XML_PI_NODE || !N->name || std::string_view(cstr(N->name)) != "xml-stylesheet")
      continue;
    const std::string Content = N->content ? cstr(N->content) : "";
    const auto At = Content.find("href");
    if (At == std::string::npos)
      return {};
    const auto Open = Content.find_first_of("'\"", At);
    if (Open == std::string::npos)
      return {};
    const auto Close = Content.find(Content[Open], Open + 1);
    if (Close == std::string::npos)
      return {};
    return Content.substr(Open + 1, Close - Open - 1);
  }
  return {};
}

std::string StyledPage::transform(const std::filesystem::path& Sheet) const
{
  std::string Bytes;
  if (!readFile(Sheet, Bytes))
    throw XmlError("The style sheet \"" + Sheet.string() + "\" cannot be read");
  xmlDocPtr SheetDoc = parse(Bytes, nullptr, Sheet.filename().string());
  xsltStylesheetPtr Style = xsltParseStylesheetDoc(SheetDoc); // owns SheetDoc from here
  if (!Style) {
    // A failed compile leaves the document with the caller. After a successful one, freeing the
    // style sheet frees the document too, so it must not be freed twice.
    xmlFreeDoc(SheetDoc);
    throw XmlError("\"" + Sheet.filename().string() + "\" is not a usable style sheet");
  }
  xsltTransformContextPtr Ctxt = xsltNewTransformContext(Style, m_doc->doc);
  if (!Ctxt) {
    xsltFreeStylesheet(Style);
    throw XmlError("Out of memory for a transformation");
  }
  xsltSetCtxtSecurityPrefs(lockedDown(), Ctxt);
  xmlDocPtr Result = xsltApplyStylesheetUser(Style, m_doc->doc, nullptr, nullptr, nullptr, Ctxt);
  // A result alone does not mean success: a sheet stopped by xsl:message terminate="yes" can still
  // leave a partial tree, and the context's state tells. It is read before the context is freed.
  const bool Failed = !Result || Ctxt->state != XSLT_STATE_OK;
  xsltFreeTransformContext(Ctxt);
  std::string Out;
  if (!Failed) {
    xmlChar* Mem = nullptr;
    int Size = 0;
    // Serialising follows the sheet's xsl:output settings, so the style sheet has to outlive this
    // call.
    if (xsltSaveResultToString(&Mem, &Size, Result, Style) == 0 && Mem)
      Out.assign(reinterpret_cast<const char*>(Mem), static_cast<std::size_t>(Size));
    xmlFree(Mem);
  }
  if (Result)
    xmlFreeDoc(Result);
  xsltFreeStylesheet(Style);
  if (Failed)
    throw XmlError("The style sheet \"" + Sheet.filename().string() + "\" failed on the page");
  return Out;
}

} // namespace lumivox::xml
