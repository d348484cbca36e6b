/*
 * Turns an XML page that names an XSL stylesheet into UTF-8 text to show. applyXmlStylesheet
 * parses the page, looks among its top-level nodes for the stylesheet's address, has the caller
 * fetch it, then parses and runs it with libxslt under limits on file access, work and depth. Page
 * and stylesheet go through the same parse, so an entity declaration stops either of them. Part of
 * the libxslt setup is process-wide and points at locals of that call, so it is undone before the
 * call returns.
 */
#include "platform/web/Xslt.h"

#include "platform/web/TextDecode.h"
#include "platform/web/Url.h"
#include "platform/xml/XmlSafety.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace lumivox::web {

namespace {

// No network, no DTD, no entity substitution; errors are ours to report.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
// Steps of the stylesheet's expressions; the program's pages need far fewer.
constexpr unsigned long kOpLimit = 5'000'000;

// These deleters let unique_ptr own libxml2 and libxslt objects, so an early return in
// applyXmlStylesheet frees what was made until then.
struct DocFree {
  void operator()(xmlDoc* D) const { xmlFreeDoc(D); }
};
struct SheetFree {
  void operator()(xsltStylesheet* S) const { xsltFreeStylesheet(S); }
};
struct PrefsFree {
  void operator()(xsltSecurityPrefs* P) const { xsltFreeSecurityPrefs(P); }
};
struct ContextFree {
  void operator()(xsltTransformContext* C) const { xsltFreeTransformContext(C); }
};

// Imports, includes and document() would read other files: refused.
xmlDocPtr refuseLoad(const xmlChar*, xmlDictPtr, int, void*, xsltLoadType)
{
  return nullptr;
}

// Takes printf-style pieces of a message. Text stops growing once it holds more than 400
// characters; one piece adds at most 511, so it ends at 911 or less however many errors a
// stylesheet causes.
void collectError(void* Context, const char* Format, ...)
{
  auto* Text = static_cast<std::string*>(Context);
  if (Text->size() > 400)
    return;
  char Buffer[512];
  va_list Args;
  va_start(Args, Format);
  std::vsnprintf(Buffer, sizeof Buffer, Format, Args);
  va_end(Args);
  *Text += Buffer;
}

// The content of a processing instruction is plain text to libxml2, so its name="value" pairs are
// picked out here. In type="text/xsl" href="a.xsl" the name href is found at 16, the equals sign
// at 20 and the quotes at 21 and 27, which gives a.xsl. The result is empty when the name is
// absent or its quote is not closed.
std::string pseudoAttribute(const std::string& Content, const std::string& Name)
{
  std::size_t At = 0;
  while ((At = Content.find(Name, At)) != std::string::npos) {
    std::size_t I = At + Name.size();
    // The name must open the text or follow a blank, so href is not taken from the end of a longer
    // name such as xhref.
    const bool Starts = At == 0 || Content[At - 1] == ' ' || Content[At - 1] == '\t';
    while (I < Content.size() && Content[I] == ' ')
      ++I;
    if (Starts && I < Content.size() && Content[I] == '=') {
      ++I;
      while (I < Content.size() && Content[I] == ' ')
        ++I;
      if (I < Content.size() && (Content[I] == '"' || Content[I] == '\'')) {
        const char Quote = Content[I];
        const auto End = Content.find(Quote, I + 1);
        if (End != std::string::npos)
          return Content.substr(I + 1, End - I - 1);
      }
    }
    At += Name.size();
  }
  return {};
}

// A page that declares an entity is refused, as every XML the program reads.
xmlDoc* parse(const std::string& Bytes, const std::string& Url, bool* DeclaresEntity = nullptr)
{
  xmlParserCtxtPtr Ctxt = xmlNewParserCtxt();
  if (!Ctxt)
    return nullptr;
  bool Declared = false;
  lumivox::xml::refuseEntityDeclarations(Ctxt, &Declared);
  xmlDoc* Doc = xmlCtxtReadMemory(Ctxt, Bytes.data(), static_cast<int>(Bytes.size()), Url.c_str(),
                                  nullptr, kParseOptions);
  xmlFreeParserCtxt(Ctxt);
  if (DeclaresEntity)
    *DeclaresEntity = Declared;
  // A tree can exist in spite of the declaration; it is dropped here. Null therefore means either
  // refused or not readable, and DeclaresEntity tells the two apart.
  if (Declared && Doc) {
    xmlFreeDoc(Doc);
    Doc = nullptr;
  }
  return Doc;
}

} // namespace

// The content type decides before the bytes do, and html is tested first: application/xhtml+xml
// contains both words and counts as HTML.
bool looksLikeXml(const std::string& Bytes, const std::string& ContentType)
{
  if (ContentType.find("html") != std::string::npos)
    return false;
  if (ContentType.find("xml") != std::string::npos)
    return true;
  std::size_t I = Bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (I < Bytes.size() && (Bytes[I] == ' ' || Bytes[I] == '\n' || Bytes[I] == '\r'))
    ++I;
  return Bytes.compare(I, 5, "<?xml") == 0;
}

XsltResult applyXmlStylesheet(const std::string& XmlBytes, const std::string& PageUrl,
                              const std::function<Resource(const std::string&)>& FetchSheet)
{
  XsltResult Result;
  if (XmlBytes.size() > static_cast<std::size_t>(PageLoader::capOf(ResourceKind::Page))) {
    Result.message = "The page is too large to show.";
    return Result;
  }
  bool DeclaresEntity = false;
  std::unique_ptr<xmlDoc, DocFree> Doc(parse(XmlBytes, PageUrl, &DeclaresEntity));
  if (!Doc) {
    // A page refused for its entities is not shown at all; one that is not
    // well-formed is shown as its text.
    Result.styled = DeclaresEntity;
    Result.message = DeclaresEntity ? "The page declares entities, which are not read."
                                    : "The page is not a well-formed XML document.";
    return Result;
  }
  std::string Href;
  // The first instruction with an accepted type decides. If it has no href the search still ends,
  // and the page comes back with styled and ok false and no message.
  for (xmlNode* N = Doc->children; N; N = N->next) {
    if (N->type != XML_PI_NODE || !N->name ||
        std::string(reinterpret_cast<const char*>(N->name)) != "xml-stylesheet")
      continue;
    const std::string Content = N->content ? reinterpret_cast<const char*>(N->content) : "";
    const std::string Type = pseudoAttribute(Content, "type");
    if (Type == "text/xsl" || Type == "application/xslt+xml" || Type == "text/xml" ||
        Type == "application/xml") {
      Href = pseudoAttribute(Content, "href");
      break;
    }
  }
  if (Href.empty())
    return Result;
  Result.styled = true;
  const std::string SheetUrl = resolveUrl(PageUrl, Href);
  const Resource Sheet = FetchSheet(SheetUrl);
  if (!Sheet.ok) {
    Result.message = "The page's stylesheet could not be loaded. " + Sheet.message;
    return Result;
  }
  // Must be set before the stylesheet is parsed, because libxslt loads imports and includes during
  // that parse.
  xsltSetLoaderFunc(refuseLoad);
  std::string Errors;
  xsltSetGenericErrorFunc(&Errors, collectError);
  std::unique_ptr<xsltSecurityPrefs, PrefsFree> Prefs(xsltNewSecurityPrefs());
  for (const xsltSecurityOption O :
       {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
        XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
    xsltSetSecurityPrefs(Prefs.get(), O, xsltSecurityForbid);
  xsltSetDefaultSecurityPrefs(Prefs.get());
  // libxslt now holds pointers to Prefs and Errors, which die when this function returns, so each
  // exit below calls Finish first.
  auto Finish = [&] {
    xsltSetDefaultSecurityPrefs(nullptr);
    xsltSetGenericErrorFunc(nullptr, nullptr);
  };

  xmlDoc* SheetDoc = parse(Sheet.bytes, Sheet.finalUrl);
  std::unique_ptr<xsltStylesheet, SheetFree> Style(SheetDoc ? xsltParseStylesheetDoc(SheetDoc)
                                                            : nullptr);
  // Once parsed, the stylesheet owns SheetDoc and frees it along with itself; after a failed parse
  // the tree is still ours to free.
  if (!Style) {
    if (SheetDoc)
      xmlFreeDoc(SheetDoc);
    Finish();
    Result.message = "The page's stylesheet is not a usable XSL stylesheet.";
    return Result;
  }
  std::unique_ptr<xsltTransformContext, ContextFree> Context(
      xsltNewTransformContext(Style.get(), Doc.get()));
  std::unique_ptr<xmlDoc, DocFree> Out;
  if (Context) {
    xsltSetCtxtSecurityPrefs(Prefs.get(), Context.get());
    // A stylesheet that works on without end (templates calling each other
    // ever more often) is stopped.
    Context->opLimit = kOpLimit;
    Context->maxTemplateDepth = 1000;
    Out.reset(
        xsltApplyStylesheetUser(Style.get(), Doc.get(), nullptr, nullptr, nullptr, Context.get()));
  }
  // A run that was stopped, by the operation limit for example, can still leave an output tree.
  // The context's state is checked too, so a half-made page is not shown.
  if (!Out || (Context && Context->state != XSLT_STATE_OK)) {
    Context.reset();
    Finish();
    Result.message = "The page's stylesheet failed on it.";
    return Result;
  }
  xmlChar* Text = nullptr;
  int Length = 0;
  const bool Saved = xsltSaveResultToString(&Text, &Length, Out.get(), Style.get()) == 0;
  // Saving an empty result succeeds with a null Text, which becomes an empty page rather than an
  // error.
  std::string Bytes = Saved && Text ? std::string(reinterpret_cast<char*>(Text), Length) : "";
  xmlFree(Text);
  // The result was written in the encoding the stylesheet asks for, so it has to be decoded from
  // that one.
  const std::string Encoding =
      Style->encoding ? reinterpret_cast<const char*>(Style->encoding) : "UTF-8";
  Context.reset();
  Finish();
  if (!Saved) {
    Result.message = "The page's stylesheet made nothing to show.";
    return Result;
  }
  Result.output = decodeToUtf8(Bytes, Encoding);
  Result.ok = true;
  return Result;
}

} // namespace lumivox::web
