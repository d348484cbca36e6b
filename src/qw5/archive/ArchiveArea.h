#pragma once
#include "platform/vcl/Strings.h"
#include "qw5/archive/ArchiveRecords.h"
#include "qw5/archive/SearchPortType.h"
#include "qw5/area/EventOperations.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumivox::qw5 {

// What the archive works on, handed by the main window. A function left
// empty does nothing (a browser not yet connected shows nothing).
struct ArchiveContext {
  // The folder of "temp.htm", "temp.xml", "Lib_Start.xml" and the style
  // sheets (the current folder), and the one of "BookMark.xml" (the program's).
  std::filesystem::path WorkingFolder;
  std::filesystem::path ProgramFolder;
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<void(const WideString& Message)> ShowMessage; // dwelled away
  std::function<AnsiString()> InputText;                      // the input field's text
  // The service's endpoint address (a setting); empty: the built-in one.
  std::function<AnsiString()> ServiceAddress;
  // Whether the machine is online; empty: the system's connection state, or a
  // service on this machine.
  std::function<bool()> IsInternetConnected;

  // ---- The browser ------------------------------------------------------------
  // Shows a page made here: Html is UTF-8; BaseUrl is the file:// address of
  // the file it was written to, against which its relative links resolve.
  std::function<void(const std::string& Html, const std::string& BaseUrl)> ShowHtml;
  // Opens a file:// address.
  std::function<void(const std::string& Url)> Navigate;
  // A new page is on its way: the page is not loaded, loading runs.
  std::function<void()> MarkPageLoad;
  // The link scan steps from link to link on the next page.
  std::function<void()> SetLinkScanStep;
  // When there is a current link on a page with links: gives it the input
  // focus and returns its name attribute. Nothing when there is no such link,
  // or its name cannot be read.
  std::function<std::optional<WideString>()> CurrentLinkName;
  // The current link is let go; no link is current until the next page.
  std::function<void()> ReleaseCurrentLink;
};

// One list query of the archive, paged by the next and previous events.
struct Db_SearchInfo {
  int Kind = 0; // 1 authors by name, 2 authors of a period, 3 works by title, 4 works of an author
  AnsiString SearchText;
  int AuthorId = -1;
  int PageIndex = 0;
  int PageSize = 20;
  void Set(int AKind, int AAuthorId, int APage, int APageSize, const AnsiString& AText);
};

struct BookMark {
  WideString Title;
  WideString WorkId; // decimal text
  WideString Page;   // the page number as the archive gave it
};

// The literature archive: connecting to its service, searching authors and
// works and paging through the lists, the period and author pages, reading a
// work page by page, the portraits, and the bookmarks. Generated pages are
// HTML in which every text from the service or the user is escaped; the
// service's own markup (facts, pages, portraits) stays markup.
class ArchiveArea : public EventOperations {
public:
  explicit ArchiveArea(ArchiveContext Context) : m_context(std::move(Context)) {}

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // ---- The client state ---------------------------------------------------------
  std::shared_ptr<SearchPortType> ArchiveService;
  ArrayOfarcsvc_rurLumivox_Author ArchiveAuthors;
  ArrayOfarcsvc_rurLumivox_Work ArchiveWorks;
  ArrayOfarcsvc_rurLumivox_Period ArchivePeriods;
  std::optional<arcsvc_rurLumivox_Work> CurrentWork;
  std::optional<arcsvc_rurLumivox_Author> CurrentAuthor;
  std::optional<arcsvc_rurLumivox_Page> CurrentPage;
  std::optional<arcsvc_rurLumivox_Period> CurrentPeriod;
  std::optional<arcsvc_rurLumivox_Portrait> CurrentPortrait;
  Db_SearchInfo ArchiveQuery;
  std::vector<BookMark> BookMarkList;

  // ---- Pages --------------------------------------------------------------------
  // Wraps the text as a whole page, writes it to "temp.htm" (UTF-16) and shows it.
  void ShowHtmlText(const WideString& Text);
  void ShowLibraryStartPage();
  bool IsInternetConnected() const;
  bool ShowArchiveList(const WideString& Prefix, const Db_SearchInfo& Query);
  void BuildArchiveListHtml(WideString& Out, const Db_SearchInfo& Query);
  WideString MakeWorkPageXml(const WideString& PageText) const;
  static WideString MakePortraitXml(const WideString& PortraitText, const std::string& StyleSheet);
  // Parses the page (no network, DTD or entities), writes it to "temp.xml" in
  // the encoding it declares and shows it transformed by the style sheet it
  // names, which must be a file of the working folder.
  void ShowXmlPage(const WideString& Xml);

  // ---- Bookmarks ------------------------------------------------------------------
  void LoadBookMarkFile(const std::string& FileName, std::vector<BookMark>& List);
  void SaveBookMarkFile(const std::string& FileName);
  void ShowBookMarkList();

private:
  WideString text(int Number, const WideString& Default) const;
  void markPageLoad() const;
  std::optional<WideString> linkName() const;
  void correct(arcsvc_rurLumivox_Author& Author) const;
  WideString authorPage(const arcsvc_rurLumivox_Author& Author, bool ForceYears);
  bool showAuthorAndWorks(const arcsvc_rurLumivox_Author& Author, bool ForceYears);
  bool page(int Step);
  bool connect();
  void showPeriodList();
  void showPeriodAuthors(const WideString& Name);
  void loadBookmark(const WideString& Name);
  void deleteBookmark(const WideString& Name);
  bool showPage(const WideString& WorkId, const WideString& PageNumber, bool Mark);
  // An XML page as bytes from File: shown through its style sheet when it
  // names one, else opened as it is.
  void ShowXmlBytes(const std::string& Bytes, const std::filesystem::path& File);

  bool performEvent(Tevent Event);

  ArchiveContext m_context;
  // An event is running: a call of the service keeps the message loop
  // turning, and a press meanwhile must not pull the state (or the service
  // itself) from under it.
  bool m_running = false;
  // A bookmark file that could not be read is never written over: the
  // bookmarks it still holds would be lost.
  bool m_bookmarkFileUnreadable = false;
};

// The one-word author name the service spells "null " + word.
inline constexpr const char16_t* ArchiveOneWordName = u"Anonym";
void correctAuthorName(WideString& Name);
void SortAuthorsByName(ArrayOfarcsvc_rurLumivox_Author& Authors, int Count);
void SortWorksByTitle(ArrayOfarcsvc_rurLumivox_Work& Works, int Count);
void SortPeriodsByStartYear(ArrayOfarcsvc_rurLumivox_Period& Periods, int Count);
// Text made safe inside HTML or XML, in an element or a quoted attribute.
WideString htmlEscape(const WideString& Text);

} // namespace lumivox::qw5
