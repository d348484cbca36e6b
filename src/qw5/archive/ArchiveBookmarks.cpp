// The bookmarks of archive pages and their file, "BookMark.xml".
#include "qw5/archive/ArchiveArea.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"
#include "platform/xml/XmlDocument.h"

namespace lumivox::qw5 {

namespace {

WideString dec(int Value)
{
  return fromUtf8(std::to_string(Value));
}

// A number in plain decimal form; a page the archive named otherwise stays as
// it was written, so one odd page number does not make the file unreadable.
WideString pageText(const xml::Node& Page)
{
  const WideString Text = Page.text();
  int Value = 0;
  if (TryStrToInt(wideToAnsi(Text), Value))
    return dec(Value);
  return Text;
}

} // namespace

void ArchiveArea::LoadBookMarkFile(const std::string& FileName, std::vector<BookMark>& List)
{
  const auto File = findExisting(m_context.ProgramFolder / FileName);
  if (!File)
    return;
  m_bookmarkFileUnreadable = true;
  const xml::Document Doc = xml::Document::loadFromFile(File->string());
  const xml::Node Root = Doc.root();
  if (Root.name() != "BookMarks")
    throw xml::XmlError(FileName + " is not a bookmark file: its root is <" + Root.name() + ">");
  for (const xml::Node& Item : Root.children()) {
    if (!Item.isElement())
      continue;
    BookMark B;
    B.Title = Item.child("Title").text();
    B.WorkId = dec(Item.child("WorkId").integer());
    B.Page = pageText(Item.child("Page"));
    List.push_back(std::move(B));
  }
  m_bookmarkFileUnreadable = false;
}

void ArchiveArea::SaveBookMarkFile(const std::string& FileName)
{
  if (m_bookmarkFileUnreadable)
    throw EInOutError(FileName +
                      " could not be read and is kept as it is; the bookmark is not saved.");
  xml::Document Doc;
  xml::Node Root = Doc.createRoot("BookMarks");
  for (const BookMark& B : BookMarkList) {
    xml::Node Item = Root.addChild("BookMark");
    Item.addChild("Title").setText(B.Title);
    Item.addChild("WorkId").setText(B.WorkId);
    Item.addChild("Page").setText(B.Page);
  }
  // The file as it is spelt on disk, if it is there (data made on Windows).
  const auto Existing = findExisting(m_context.ProgramFolder / FileName);
  Doc.saveToFile(Existing ? *Existing : m_context.ProgramFolder / FileName);
}

void ArchiveArea::ShowBookMarkList()
{
  markPageLoad();
  WideString Out = text(179, u"Bookmark list:") + u"<hr>";
  for (std::size_t I = 0; I < BookMarkList.size(); ++I) {
    const BookMark& B = BookMarkList[I];
    Out += u"<a href='bookmark' name='" + dec(static_cast<int>(I)) + u"'>" + htmlEscape(B.Title) +
           u"(<i>" + text(180, u"Page: ") + htmlEscape(B.Page) + u"</i>)" + u"</a><br>";
  }
  ShowHtmlText(Out);
}

void ArchiveArea::loadBookmark(const WideString& Name)
{
  const int Index = StrToInt(wideToAnsi(Name));
  if (Index < 0 || Index >= static_cast<int>(BookMarkList.size()))
    throw Exception("There is no bookmark " + std::to_string(Index) + ".");
  const BookMark B = BookMarkList[static_cast<std::size_t>(Index)];
  showPage(B.WorkId, B.Page, false);
}

void ArchiveArea::deleteBookmark(const WideString& Name)
{
  const int Index = StrToInt(wideToAnsi(Name));
  if (Index < 0 || Index >= static_cast<int>(BookMarkList.size()))
    return; // a link of another page: nothing of the list to delete
  BookMarkList.erase(BookMarkList.begin() + Index);
  ShowBookMarkList();
  SaveBookMarkFile("BookMark.xml");
}

} // namespace lumivox::qw5
