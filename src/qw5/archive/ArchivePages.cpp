// The work and portrait pages: XML pages that name their style sheet.
#include "qw5/archive/ArchiveArea.h"

#include "platform/os/CodePage.h"
#include "platform/os/Exception.h"
#include "platform/os/Files.h"
#include "platform/xml/StyledPage.h"
#include "platform/xml/XmlDocument.h"

namespace lumivox::qw5 {

namespace {

// The service's text from the first Tag on; all of it when there is none.
WideString from(const WideString& Text, const WideString& Tag)
{
  const auto At = Text.find(Tag);
  return At == WideString::npos ? Text : Text.substr(At);
}

constexpr const char16_t* Declaration = u"<?xml version='1.0' encoding='ISO-8859-1'?> ";

// A sheet is a file of the working folder, named by itself.
bool plainFileName(const std::string& Name)
{
  // The name is later joined to the page's own folder, so a separator or a drive colon would let
  // it point elsewhere: "a.xsl" passes, "b/a.xsl" does not.
  return !Name.empty() && Name.find_first_of("/\\:") == std::string::npos && Name != "." &&
         Name != "..";
}

} // namespace

// Drops what the service sent before the first div. The rest goes in as markup, unescaped, whereas
// a plain text would need htmlEscape.
WideString ArchiveArea::MakePortraitXml(const WideString& PortraitText,
                                        const std::string& StyleSheet)
{
  return Declaration +
         (u"<?xml-stylesheet type='text/xsl' href='" + fromUtf8(StyleSheet) + u"'?>") +
         u"<Portrait>" + from(PortraitText, u"<div>") + u"</Portrait>";
}

WideString ArchiveArea::MakeWorkPageXml(const WideString& PageText) const
{
  WideString Out = Declaration;
  Out += u"<?xml-stylesheet type='text/xsl' href='WorkStyleSheet.xsl'?><work>";
  if (CurrentPage && !CurrentPage->pageNumber.empty())
    Out += u"<PageNumber>" + htmlEscape(CurrentPage->pageNumber) + u"</PageNumber>";
  // An empty element only marks that there is a neighbouring page; its number stays in
  // CurrentPage, which must therefore be set before this call.
  if (CurrentPage && !CurrentPage->prevPageNumber.empty())
    Out += u"<PrevPage></PrevPage>";
  if (CurrentPage && !CurrentPage->nextPageNumber.empty())
    Out += u"<NextPage></NextPage>";
  Out += from(PageText, u"<pb");
  Out += u"</work>";
  return Out;
}

void ArchiveArea::ShowXmlPage(const WideString& Xml)
{
  const xml::StyledPage Page = xml::StyledPage::fromText(toUtf8(Xml));
  // The page has to lie in the working folder, because ShowXmlBytes looks for the style sheet
  // beside it. Each page shown replaces the one before.
  const std::filesystem::path File = m_context.WorkingFolder / "temp.xml";
  writeFileAtomic(File, Page.saveToBytes());
  ShowXmlBytes(Page.saveToBytes(), File);
}

void ArchiveArea::ShowXmlBytes(const std::string& Bytes, const std::filesystem::path& File)
{
  const xml::StyledPage Page = xml::StyledPage::fromBytes(Bytes, File.filename().string());
  const std::string Url = "file://" + std::filesystem::absolute(File).string();
  const std::string Sheet = Page.styleSheetHref();
  if (Sheet.empty()) {
    // Without a sheet the viewer opens the file itself, so it must already be on disk; the bytes
    // alone are not enough here.
    if (m_context.Navigate)
      m_context.Navigate(Url);
    return;
  }
  if (!plainFileName(Sheet))
    throw xml::XmlError("The style sheet \"" + Sheet + "\" is not a file beside the page");
  const auto Found = findExisting(File.parent_path() / Sheet);
  if (!Found)
    throw xml::XmlError("The style sheet \"" + Sheet + "\" is missing");
  // Transformed before the viewer is checked, so a faulty sheet raises even when no viewer is set.
  // Found carries the name as spelt on disk.
  const std::string Html = Page.transform(*Found);
  if (m_context.ShowHtml)
    m_context.ShowHtml(Html, Url);
}

} // namespace lumivox::qw5
