/*
 * Answers the archive events: it asks the service, keeps the answers in the public state, builds
 * HTML or XML pages from them and hands these to the browser callbacks. connect has to succeed
 * before an event can reach the service, while the start page, the bookmark list and the deleting
 * or adding of bookmarks do without it. perform lets in one event at a time and performEvent
 * chooses the action. Later events go on from what earlier ones left: ArchiveQuery for paging a
 * list, CurrentPage for paging a work. The links written into the lists carry record ids as their
 * names, which come back through linkName.
 */
#include "qw5/archive/ArchiveArea.h"

#include "platform/net/WinInet.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>

namespace lumivox::qw5 {

namespace {

WideString dec(int Value)
{
  return fromUtf8(std::to_string(Value));
}

// The selection sort of the lists: each later record replaces the candidate
// only when strictly smaller, so of equal keys the first found stays.
template <typename R, typename Less, typename Touch>
void selectionSort(std::vector<R>& Records, int Count, Less IsLess, Touch Prepare)
{
  // Capping at the real size keeps a too large Count from indexing past the end.
  Count = std::min<int>(Count, static_cast<int>(Records.size()));
  if (Count < 2)
    return;
  for (int I = 0; I < Count - 1; ++I) {
    // Prepare runs before a record is compared, so the order follows the prepared value. It meets
    // the same record again in later passes and must therefore change nothing the second time.
    Prepare(Records[static_cast<std::size_t>(I)]);
    int Candidate = I;
    for (int J = I + 1; J < Count; ++J) {
      Prepare(Records[static_cast<std::size_t>(J)]);
      if (IsLess(Records[static_cast<std::size_t>(J)],
                 Records[static_cast<std::size_t>(Candidate)]))
        Candidate = J;
    }
    // The swap can carry a record past its equal: 2a, 2b, 1 becomes 1, 2b, 2a. Do not build on the
    // order of equal keys.
    std::swap(Records[static_cast<std::size_t>(I)], Records[static_cast<std::size_t>(Candidate)]);
  }
}

// A service on this machine needs no network beyond loopback.
bool isLoopbackAddress(const std::string& Url)
{
  auto Start = Url.find("://");
  if (Start == std::string::npos)
    return false;
  Start += 3;
  std::string Host = Url.substr(Start, Url.find('/', Start) - Start);
  if (const auto At = Host.rfind('@'); At != std::string::npos)
    Host = Host.substr(At + 1);
  // A bracketed IPv6 address has colons of its own, so it is decided before the port is cut off at
  // the first colon.
  if (!Host.empty() && Host[0] == '[')
    return Host.rfind("[::1]", 0) == 0;
  Host = Host.substr(0, Host.find(':'));
  std::transform(Host.begin(), Host.end(), Host.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Host == "localhost" || Host.rfind("127.", 0) == 0;
}

} // namespace

// ---- Helpers --------------------------------------------------------------------

void Db_SearchInfo::Set(int AKind, int AAuthorId, int APage, int APageSize, const AnsiString& AText)
{
  // Each field is set, so nothing of the query before stays behind in a reused object.
  Kind = AKind;
  AuthorId = AAuthorId;
  PageIndex = APage;
  PageSize = APageSize;
  SearchText = AText;
}

WideString htmlEscape(const WideString& Text)
{
  WideString Out;
  Out.reserve(Text.size());
  // One pass over the input, so the ampersand of an escape just written is not escaped again.
  // Calling this twice on a text would do that, so escape once, where the text joins the page. The
  // apostrophe counts because the pages here put attribute values in single quotes.
  for (char16_t C : Text) {
    switch (C) {
    case u'&':
      Out += u"&amp;";
      break;
    case u'<':
      Out += u"&lt;";
      break;
    case u'>':
      Out += u"&gt;";
      break;
    case u'"':
      Out += u"&quot;";
      break;
    case u'\'':
      Out += u"&#39;";
      break;
    default:
      Out += C;
    }
  }
  return Out;
}

void correctAuthorName(WideString& Name)
{
  // Only the exact text "null Anonym" is changed, to "Anonym". A corrected name no longer matches,
  // so repeated calls do no harm, as the sort needs.
  if (Name == WideString(u"null ") + ArchiveOneWordName)
    Name = ArchiveOneWordName;
}

void SortAuthorsByName(ArrayOfarcsvc_rurLumivox_Author& Authors, int Count)
{
  // Names are corrected as part of the sort, so that "null Anonym" takes its place as "Anonym" and
  // not among the names in "n".
  selectionSort(
      Authors, Count, [](const auto& A, const auto& B) { return A.name < B.name; },
      [](auto& A) { correctAuthorName(A.name); });
}

void SortWorksByTitle(ArrayOfarcsvc_rurLumivox_Work& Works, int Count)
{
  selectionSort(
      Works, Count, [](const auto& A, const auto& B) { return A.title < B.title; }, [](auto&) {});
}

void SortPeriodsByStartYear(ArrayOfarcsvc_rurLumivox_Period& Periods, int Count)
{
  selectionSort(
      Periods, Count, [](const auto& A, const auto& B) { return A.startYear < B.startYear; },
      [](auto&) {});
}

WideString ArchiveArea::text(int Number, const WideString& Default) const
{
  return m_context.Translate ? m_context.Translate(Number, Default) : Default;
}

void ArchiveArea::markPageLoad() const
{
  if (m_context.MarkPageLoad)
    m_context.MarkPageLoad();
}

std::optional<WideString> ArchiveArea::linkName() const
{
  // Nothing comes back both without a browser and without a current link. performEvent takes
  // either as an event with nothing to do and returns true.
  if (!m_context.CurrentLinkName)
    return std::nullopt;
  return m_context.CurrentLinkName();
}

void ArchiveArea::correct(arcsvc_rurLumivox_Author& Author) const
{
  correctAuthorName(Author.name);
}

bool ArchiveArea::IsInternetConnected() const
{
  // A callback has the last word: when it answers false, neither the system nor the loopback
  // address is asked.
  if (m_context.IsInternetConnected)
    return m_context.IsInternetConnected();
  if (InternetGetConnectedState(nullptr, 0))
    return true;
  return ArchiveService && isLoopbackAddress(ArchiveService->endpoint());
}

// ---- Showing pages ----------------------------------------------------------------

void ArchiveArea::ShowHtmlText(const WideString& Text)
{
  // Text goes in as markup, so callers escape the plain parts before they get here.
  const WideString Html = u"<html><body>" + Text + u"</body></html>";
  const std::filesystem::path File = m_context.WorkingFolder / "temp.htm";
  // The file is written first because its address becomes the base of the page's relative links.
  // The address needs a full path, hence absolute below, while the browser gets the same page as
  // UTF-8.
  writeFileAtomic(File, encodeUtf16LeWithBom(Html + u"\r\n"));
  if (m_context.ShowHtml)
    m_context.ShowHtml(toUtf8(Html), "file://" + std::filesystem::absolute(File).string());
}

void ArchiveArea::ShowLibraryStartPage()
{
  const auto File = findExisting(m_context.WorkingFolder / "Lib_Start.xml");
  // A missing start page is normal and gives the welcome text; one that exists but cannot be read
  // throws.
  if (!File || !std::filesystem::is_regular_file(*File)) {
    ShowHtmlText(text(178, u"Welcome to the online Library."));
    return;
  }
  std::string Bytes;
  if (!readFile(*File, Bytes))
    throw EInOutError("Cannot open file \"" + File->string() + "\"");
  ShowXmlBytes(Bytes, *File);
}

// ---- The lists ----------------------------------------------------------------------

bool ArchiveArea::ShowArchiveList(const WideString& Prefix, const Db_SearchInfo& Query)
{
  if (!IsInternetConnected()) {
    if (m_context.ShowMessage)
      m_context.ShowMessage(u"No connection to internet");
    return false;
  }
  // Kind 2 writes a heading without asking the service, so it passes without one.
  const bool NeedsService = Query.Kind == 1 || Query.Kind == 3 || Query.Kind == 4;
  if (NeedsService && !ArchiveService)
    return false; // not connected to the library yet
  WideString Out = Prefix;
  BuildArchiveListHtml(Out, Query);
  // Marked only after the service has answered: if building the list throws, the page on screen
  // does not count as being replaced.
  markPageLoad();
  if (m_context.SetLinkScanStep)
    m_context.SetLinkScanStep();
  ShowHtmlText(Out);
  return true;
}

void ArchiveArea::BuildArchiveListHtml(WideString& Out, const Db_SearchInfo& Query)
{
  // With PageIndex 2 and PageSize 20, Skip is 40 and First is 41; seven records received then give
  // "(7: 41 - 47 )" in the count line.
  const int Skip = Query.PageIndex * Query.PageSize;
  const int First = Skip + 1;
  const WideString Search = ansiToWide(Query.SearchText);
  auto countLine = [&](int Count) {
    Out += u" (" + dec(Count) + u": " + dec(First) + u" - " + dec(Skip + Count) + u" )<hr>";
  };
  auto countOf = [&](std::size_t Received) {
    // getAuthors is not told a page size and may return more than a page. Of 350 records received,
    // the first 20 are sorted and shown.
    return std::min<int>(Query.PageSize, static_cast<int>(Received));
  };
  switch (Query.Kind) {
  case 1: {
    Out += text(181, u"Authors' name includes: ") + htmlEscape(Search);
    ArchiveAuthors = Search.empty()
                         ? ArchiveService->getAuthors()
                         : ArchiveService->getAuthorsByNameStartFrom(Search, Query.PageSize, Skip);
    const int Count = countOf(ArchiveAuthors.size());
    // An empty answer leaves the heading alone, without count line or links.
    if (Count < 1)
      return;
    SortAuthorsByName(ArchiveAuthors, Count);
    countLine(Count);
    for (int K = 0; K < Count; ++K) {
      auto& A = ArchiveAuthors[static_cast<std::size_t>(K)];
      // Needed although the sort corrects names too: with a single record the sort returns before
      // it prepares anything.
      correct(A);
      Out += u"<a href='author' name = '" + dec(A.authorID) + u"'>" + htmlEscape(A.name);
      // The years appear only when both are known; a 0 in either leaves out the whole range.
      if (A.birthYear != 0 && A.deathYear != 0)
        Out += u" (<i>" + dec(A.birthYear) + u" - " + dec(A.deathYear) + u"</i>)";
      Out += u" </a> <br>";
    }
    return;
  }
  case 2:
    Out += text(182, u"Authors belong to period: ") + htmlEscape(Search);
    return;
  case 3: {
    Out += text(183, u"Works's title includes: ") + htmlEscape(Search);
    ArchiveWorks = Search.empty()
                       ? ArchiveService->getAllWorks(Query.PageSize)
                       : ArchiveService->getWorksByTitleStartFrom(Search, Query.PageSize, Skip);
    const int Count = countOf(ArchiveWorks.size());
    if (Count < 1)
      return;
    SortWorksByTitle(ArchiveWorks, Count);
    countLine(Count);
    for (int K = 0; K < Count; ++K) {
      const auto& W = ArchiveWorks[static_cast<std::size_t>(K)];
      // Numbering runs on over the pages: the third record of the second page is 21 + 2 = 23.
      Out += dec(First + K) + u": <a href='work' name='" + dec(W.workID) + u"'>" +
             htmlEscape(W.title) + u"   (<i>" + htmlEscape(W.authorName) + u"</i> " +
             dec(W.numberOfPages) + text(180, u"pages") + u")</a><br>";
    }
    return;
  }
  case 4: {
    // An id of 0 means no author, and Out keeps just the prefix it came with.
    if (Query.AuthorId == 0)
      return;
    // The author is fetched anew and replaces CurrentAuthor, so a reference into the old value
    // reads the new one from here on.
    CurrentAuthor = ArchiveService->getAuthor(dec(Query.AuthorId));
    correct(*CurrentAuthor);
    Out += text(184, u"Works by: ") + htmlEscape(CurrentAuthor->name);
    ArchiveWorks = ArchiveService->getWorksByAuthorStartFrom(dec(CurrentAuthor->authorID),
                                                             Query.PageSize, Skip);
    const int Count = countOf(ArchiveWorks.size());
    if (Count < 1)
      return;
    SortWorksByTitle(ArchiveWorks, Count);
    countLine(Count);
    for (int K = 0; K < Count; ++K) {
      const auto& W = ArchiveWorks[static_cast<std::size_t>(K)];
      Out += dec(First + K) + u": <a href='work' name='" + dec(W.workID) + u"'>" +
             htmlEscape(W.title) + u" (" + dec(W.numberOfPages) + text(180, u"pages") +
             u")</a><br>";
    }
    return;
  }
  default:
    return;
  }
}

void ArchiveArea::showPeriodList()
{
  ArchivePeriods = ArchiveService->getPeriods();
  markPageLoad();
  WideString Out = text(185, u"Period: ") + u"<hr>";
  // The period list is not paged, so the whole answer is sorted and shown.
  SortPeriodsByStartYear(ArchivePeriods, static_cast<int>(ArchivePeriods.size()));
  for (const auto& P : ArchivePeriods)
    Out += u"<a href='period' name='" + dec(P.periodID) + u"'>" + htmlEscape(P.name) + u"  (<i>" +
           dec(P.startYear) + u" - " + dec(P.endYear) + u"</i>)" + u"</a><br>";
  ShowHtmlText(Out);
}

void ArchiveArea::showPeriodAuthors(const WideString& Name)
{
  const int Id = StrToInt(wideToAnsi(Name)); // before any call: a bad name asks nothing
  CurrentPeriod = ArchiveService->getPeriod(Name);
  ArchiveAuthors = ArchiveService->getAuthors();
  WideString Out = text(182, u"Authors belong to period: ") + htmlEscape(CurrentPeriod->name) +
                   u"  (<i>" + dec(CurrentPeriod->startYear) + u" - " +
                   dec(CurrentPeriod->endYear) + u"</i>)<hr>";
  if (!ArchiveAuthors.empty())
    SortAuthorsByName(ArchiveAuthors, static_cast<int>(ArchiveAuthors.size()));
  // The service is asked for its authors as a whole, and the period is picked out here by
  // comparing periodID with the number in the link's name.
  for (const auto& A : ArchiveAuthors)
    if (A.periodID == Id)
      Out += u"<a href='author' name = '" + dec(A.authorID) + u"'>" + htmlEscape(A.name) + u"(<i>" +
             dec(A.birthYear) + u" - " + dec(A.deathYear) + u"</i>) </a> <br>";
  markPageLoad();
  if (m_context.SetLinkScanStep)
    m_context.SetLinkScanStep();
  ShowHtmlText(Out);
}

WideString ArchiveArea::authorPage(const arcsvc_rurLumivox_Author& Author, bool ForceYears)
{
  // The picture folder is derived from the service's endpoint, so the pictures follow a change of
  // the service address.
  const std::string Folder = archiveImageFolder(ArchiveService->endpoint());
  WideString Out = u"<img src = '" + htmlEscape(fromUtf8(Folder) + Author.img) + u"' ><br>";
  Out += htmlEscape(Author.name);
  // ForceYears writes the years even when they are 0. Without it, and with a year missing, the
  // closing rule is left out as well.
  if (ForceYears || (Author.birthYear != 0 && Author.deathYear != 0))
    Out += u" (" + dec(Author.birthYear) + u" - " + dec(Author.deathYear) + u")<hr>";
  // The facts are the service's own markup and go in unescaped, unlike the name above.
  Out += Author.facts + u"<hr>";
  CurrentPeriod = ArchiveService->getPeriod(dec(Author.periodID));
  Out += text(185, u"Period: ") + htmlEscape(CurrentPeriod->name) + u"<hr>";
  return Out;
}

bool ArchiveArea::showAuthorAndWorks(const arcsvc_rurLumivox_Author& Author, bool ForceYears)
{
  // Author may be *CurrentAuthor, which the list query below overwrites. What is needed from it
  // has to be read before ShowArchiveList is called.
  const WideString Prefix = authorPage(Author, ForceYears);
  // Stored in ArchiveQuery so that the next and previous events page through this author's works.
  // Those pages come without the prefix, so the portrait and facts stand on the first one only.
  ArchiveQuery.Set(4, Author.authorID, 0, 20, "");
  return ShowArchiveList(Prefix, ArchiveQuery);
}

bool ArchiveArea::page(int Step)
{
  const int Before = ArchiveQuery.PageIndex;
  // A step back from page 0 stays at 0 and shows the first page again.
  ArchiveQuery.PageIndex = std::max(0, Before + Step);
  try {
    // A refused list, for example without a connection, puts the index back, so that repeated
    // presses do not move it away from the page on screen.
    if (!ShowArchiveList(u"", ArchiveQuery))
      ArchiveQuery.PageIndex = Before;
  } catch (...) {
    // The page asked for was never shown: the next step starts from the one on screen.
    ArchiveQuery.PageIndex = Before;
    throw;
  }
  return true;
}

// ---- The events -----------------------------------------------------------------------

bool ArchiveArea::connect()
{
  BookMarkList.clear();
  LoadBookMarkFile("BookMark.xml", BookMarkList);
  const AnsiString Address = m_context.ServiceAddress ? m_context.ServiceAddress() : AnsiString();
  auto Service = GetSearchPortType(false, Address);
  if (!Service)
    throw Exception(
        "The library's service address \"" + Address +
        "\" is not an http or https address (Qw5.ini, [Library] LibraryServiceAddress).");
  // Replaced only once the new service exists, so a bad address leaves an earlier connection in
  // use.
  ArchiveService = std::move(Service);
  markPageLoad();
  ShowLibraryStartPage();
  return true;
}

bool ArchiveArea::perform(Tevent Event, const AnsiString& /*Parameter*/, int /*IntParameter*/,
                          int /*Action*/)
{
  if (m_running)
    return false; // the press came while the archive was still answering the last one
  m_running = true;
  // The guard clears the flag on every way out, exceptions included. Without it one failed service
  // call would block all later events.
  struct Done {
    bool& running;
    ~Done() { running = false; }
  } Guard{m_running};
  return performEvent(Event);
}

bool ArchiveArea::performEvent(Tevent Event)
{
  // The events down to the service check work on local files and state, so they stay usable before
  // the library is connected.
  if (Event == eCONNECTLIBRARY)
    return connect();
  if (Event == eSETPAGECONTENT) {
    ShowLibraryStartPage();
    return true;
  }
  if (Event == eSHOWBOOKMARKLIST) {
    ShowBookMarkList();
    return true;
  }
  if (Event == eDELETEBOOKMARK) {
    if (const auto Name = linkName())
      deleteBookmark(*Name);
    return true;
  }
  if (Event == eBOOKMARK) {
    if (!CurrentPage)
      return false; // no work page to keep
    const WideString Title = ansiToWide(m_context.InputText ? m_context.InputText() : AnsiString());
    // Refused before it joins the list: a title the file cannot carry would
    // make every later save fail.
    if (xml::firstUnwritableChar(Title) >= 0 ||
        xml::firstUnwritableChar(CurrentPage->pageNumber) >= 0)
      throw Exception("The bookmark's title holds a character that cannot be saved.");
    // The bookmark joins the list before the save, because SaveBookMarkFile is given a file name
    // only and no record. The page number is kept as the service spelled it, since it is text and
    // not a counted index.
    BookMarkList.push_back({Title, dec(CurrentPage->workID), CurrentPage->pageNumber});
    SaveBookMarkFile("BookMark.xml");
    return true;
  }
  // What follows asks the service: nothing to ask before the library is connected.
  if (!ArchiveService)
    return false;
  switch (Event) {
  case eGETAUTHORLIST:
  case eGETWORKLIST:
    // A new search starts at page 0 with 20 records to a page. The author id of -1 plays no part
    // in kinds 1 and 3.
    ArchiveQuery.Set(Event == eGETAUTHORLIST ? 1 : 3, -1, 0, 20,
                     m_context.InputText ? m_context.InputText() : AnsiString());
    return ShowArchiveList(u"", ArchiveQuery);
  case eGETNEXTWORKLIST:
  case eGETNEXTAUTHORLIST:
    // Work and author events share one step, because ArchiveQuery already holds which kind of list
    // is being paged.
    return page(+1);
  case eGETPREVIOUSWORKLIST:
  case eGETPREVIOUSAUTHORLIST:
    return page(-1);
  case eGOTOCURRENTLIST:
    // The stored query is put to the service again, so the list shown is a fresh one at the same
    // page.
    return ShowArchiveList(u"", ArchiveQuery);
  case eGETPERIODLIST:
    showPeriodList();
    return true;
  case eGETPERIOD:
    if (const auto Name = linkName())
      showPeriodAuthors(*Name);
    return true;
  case eSHOWSELECTEDAUTHOR: {
    const auto Name = linkName();
    if (!Name)
      return true;
    CurrentAuthor = ArchiveService->getAuthor(*Name);
    correct(*CurrentAuthor);
    markPageLoad();
    return showAuthorAndWorks(*CurrentAuthor, false);
  }
  case eGETAUTHORBYWORKID:
    if (!CurrentWork) {
      // With no work held, the page being read still names its work by id, and that is enough to
      // fetch it.
      if (!CurrentPage)
        return false; // no work read yet
      CurrentWork = ArchiveService->getWork(dec(CurrentPage->workID));
    }
    CurrentAuthor = ArchiveService->getAuthor(dec(CurrentWork->authorID));
    correct(*CurrentAuthor);
    return showAuthorAndWorks(*CurrentAuthor, true);
  case eGETWORK: {
    const auto Name = linkName();
    if (!Name)
      return true;
    CurrentWork = ArchiveService->getWork(*Name);
    CurrentAuthor = ArchiveService->getAuthor(dec(CurrentWork->authorID));
    correct(*CurrentAuthor);
    // The work, its author and the first page are all fetched before anything is shown, so a
    // failing call leaves the old page on screen. CurrentWork and CurrentAuthor may already be the
    // new ones by then.
    CurrentPage = ArchiveService->getFirstPage(*Name);
    // The link belongs to the page about to go, so it is released before the new page is shown.
    if (m_context.ReleaseCurrentLink)
      m_context.ReleaseCurrentLink();
    ShowXmlPage(MakeWorkPageXml(CurrentPage->text));
    return true;
  }
  case eGETNEXTPAGE:
    // An empty next page number marks the last page. The event returns false there, while going
    // back from the first page returns true and does nothing.
    if (!CurrentPage || CurrentPage->nextPageNumber.empty())
      return false;
    return showPage(dec(CurrentPage->workID), CurrentPage->nextPageNumber, false);
  case eGETPREVIOUSPAGE:
    if (CurrentPage && !CurrentPage->prevPageNumber.empty())
      showPage(dec(CurrentPage->workID), CurrentPage->prevPageNumber, true);
    return true;
  case eGOTOAUTHORPORT:
    if (!CurrentPage)
      return false; // no work read yet
    // Taken from the page being read rather than from CurrentWork, which may belong to another
    // work.
    CurrentWork = ArchiveService->getWork(dec(CurrentPage->workID));
    CurrentPortrait = ArchiveService->getAuthorPortrait(dec(CurrentWork->authorID));
    ShowXmlPage(MakePortraitXml(CurrentPortrait->text, "PortraitStyleSheet.xsl"));
    return true;
  case eGETPERIODPORTRAIT:
    if (const auto Name = linkName()) {
      CurrentPortrait = ArchiveService->getPeriodPortrait(*Name);
      ShowXmlPage(MakePortraitXml(CurrentPortrait->text, "PeriodPortraits.xsl"));
    }
    return true;
  case eLOADBOOKMARK:
    if (const auto Name = linkName())
      loadBookmark(*Name);
    return true;
  default:
    return askNotImplemented();
  }
}

bool ArchiveArea::showPage(const WideString& WorkId, const WideString& PageNumber, bool Mark)
{
  // PageNumber can refer into CurrentPage itself, as it does for the next and previous page.
  // getPage has finished with it before the assignment replaces the page; do not read it after
  // this line.
  CurrentPage = ArchiveService->getPage(WorkId, PageNumber);
  if (Mark)
    markPageLoad();
  ShowXmlPage(MakeWorkPageXml(CurrentPage->text));
  return true;
}

} // namespace lumivox::qw5
