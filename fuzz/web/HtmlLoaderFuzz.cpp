// Any bytes given to the page loader end in a laid-out page or a clear
// refusal: no crash, no hang. Bytes after a NUL are an XSL stylesheet the
// page before it may name ("sheet.xsl").
#include "platform/web/TextDecode.h"
#include "platform/web/WebDocument.h"
#include "platform/web/Xslt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Fontconfig keeps patterns pango drops from its caches; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string Bytes(reinterpret_cast<const char*>(data), size);
  const auto Nul = Bytes.find('\0');
  const std::string Page = Bytes.substr(0, Nul);
  const std::string Sheet = Nul == std::string::npos ? std::string() : Bytes.substr(Nul + 1);

  std::string Html;
  if (lumivox::web::looksLikeXml(Page, "")) {
    const auto X =
        lumivox::web::applyXmlStylesheet(Page, "http://fuzz/page.xml", [&](const std::string&) {
          lumivox::web::Resource R;
          R.ok = true;
          R.bytes = Sheet;
          R.finalUrl = "http://fuzz/sheet.xsl";
          return R;
        });
    if (X.styled && !X.ok && X.message.empty())
      std::abort(); // a failure must say why
    Html = X.ok ? X.output : lumivox::web::decodeToUtf8(Page, "");
  } else {
    Html = lumivox::web::decodeToUtf8(Page, "");
  }
  std::string Message;
  auto Doc = lumivox::web::WebDocument::create(Html, "http://fuzz/page.html", nullptr, Message);
  if (!Doc) {
    if (Message.empty())
      std::abort();
    return 0;
  }
  Doc->layout(320, 240);
  for (int I = 0; I < Doc->linkCount(); ++I) {
    auto L = Doc->link(I);
    if (!L)
      std::abort();
    (void)L->href();
    L->setStyleBorder("1.0mm solid red");
    if (L->styleBorder() != "1.0mm solid red")
      std::abort();
  }
  Doc->scrollBy(5, 50);
  lumivox::Image Picture(160, 120);
  Doc->paint(Picture);
  return 0;
}
