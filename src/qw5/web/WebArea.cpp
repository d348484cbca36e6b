/*
 * Drives an embedded browser from program events, two timers and the browser's own callbacks,
 * which meet in m_state. Starting a navigation clears WWWPageLoaded, and that idles both timer
 * handlers until pageComplete sets it again, counts the links and marks the first one. From there
 * linkScanTick moves the mark from link to link, and the follow, copy, edit and delete actions
 * work on the link it rests on. Changes to the favourites go to disk before the page is reloaded.
 */
#include "qw5/web/WebArea.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/Timer.h"
#include "platform/web/WebBrowser.h"

#include <cmath>
#include <filesystem>

namespace lumivox::qw5 {

using lumivox::web::WebDocument;
using lumivox::web::WebElement;

namespace {

bool isBlank(char C)
{
  return C == ' ';
}

// White space and control characters around a typed text.
std::string trimmed(const std::string& Text)
{
  // The cast matters: where char is signed, bytes above 127 are negative and would be stripped as
  // if they were control characters.
  auto Around = [](char C) { return static_cast<unsigned char>(C) <= ' '; };
  std::size_t A = 0;
  std::size_t B = Text.size();
  while (A < B && Around(Text[A]))
    ++A;
  while (B > A && Around(Text[B - 1]))
    --B;
  return Text.substr(A, B - A);
}

// Changes ASCII letters only, whatever the locale, so the bytes of other characters pass through
// untouched.
char lowered(char C)
{
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// The length of "scheme://" at the start, 0 when there is none.
std::size_t schemeLength(const std::string& Text)
{
  std::size_t I = 0;
  while (I < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[I])) || Text[I] == '+' ||
                             Text[I] == '-' || Text[I] == '.'))
    ++I;
  if (I == 0 || !std::isalpha(static_cast<unsigned char>(Text[0])))
    return 0;
  return Text.compare(I, 3, "://") == 0 ? I + 3 : 0;
}

} // namespace

std::string WebArea::normaliseAddress(const std::string& Typed, bool AddScheme)
{
  std::string Text = trimmed(Typed);
  // Takes out spaces inside the text too; a tab in the middle stays, as only the ends were trimmed
  // of control characters.
  std::erase_if(Text, isBlank);
  std::size_t Start = schemeLength(Text);
  if (Start == 0 && AddScheme) {
    Text = "http://" + Text;
    Start = 7;
  }
  // The scheme and the host name are case-blind; the rest of an address is not.
  for (std::size_t I = 0; I < Start; ++I)
    Text[I] = lowered(Text[I]);
  // With no path, query or fragment the search gives npos, and min brings that back to the end of
  // the text.
  const std::size_t HostEnd = std::min(Text.find_first_of("/?#", Start), Text.size());
  const std::size_t At = Text.rfind('@', HostEnd == 0 ? 0 : HostEnd - 1);
  const std::size_t HostStart = (At != std::string::npos && At >= Start) ? At + 1 : Start;
  for (std::size_t I = HostStart; I < HostEnd; ++I)
    Text[I] = lowered(Text[I]);
  return Text;
}

// The browser is created with BrowserArea as its owner, so this class never deletes it.
WebArea::WebArea(TWinControl& BrowserArea, WebContext Context)
    : m_area(BrowserArea), m_context(std::move(Context)), m_browser(new TWebBrowser(&BrowserArea))
{
  m_browser->SetParent(&BrowserArea);
  m_browser->SetAlign(alClient);
  // The program's files and the working folder it writes its pages into.
  std::error_code Ec;
  // The error_code form of current_path does not throw; on failure it gives an empty path.
  m_browser->setProgramFolders({programDir(), std::filesystem::current_path(Ec)});
  if (m_context.WorkingFolder.empty())
    m_context.WorkingFolder = std::filesystem::current_path(Ec);

  m_browser->OnBeforeNavigate2 = [this](TWebBrowser*, const std::string&, bool, bool&) {
    // The page is being replaced: the link's border need not come back.
    m_state.WWWPageLoaded = false;
    m_state.WWWLoading = true;
    m_state.WWWLinkMarked = false;
    m_state.WWWLinkElement.reset();
  };
  m_browser->OnDocumentComplete = [this](TWebBrowser*, const std::shared_ptr<WebDocument>&,
                                         const std::string&) { pageComplete(); };
  if (m_context.ScrollTimer)
    m_context.ScrollTimer->OnTimer = [this](TObject*) { scrollTick(); };
  if (m_context.LinkScanTimer)
    m_context.LinkScanTimer->OnTimer = [this](TObject*) { linkScanTick(); };
}

WebArea::~WebArea()
{
  // The timers outlive the area in the window's teardown.
  if (m_context.ScrollTimer)
    m_context.ScrollTimer->OnTimer = nullptr;
  if (m_context.LinkScanTimer)
    m_context.LinkScanTimer->OnTimer = nullptr;
  // The browser belongs to the browser area and can outlive this object, while its handlers hold
  // this.
  m_browser->OnBeforeNavigate2 = nullptr;
  m_browser->OnDocumentComplete = nullptr;
}

// ---- The browser's documents ------------------------------------------------------

std::shared_ptr<WebElement> WebArea::browserLink(int Index) const
{
  // Null for a missing document, an index out of range or a link that is not an anchor. Such a
  // link is still counted, so a scan can land on an index that has no element.
  const auto Doc = m_browser->Document();
  if (!Doc || Index < 0 || Index >= Doc->linkCount())
    return nullptr;
  auto Link = Doc->link(Index);
  return Link && Link->isAnchor() ? Link : nullptr;
}

std::shared_ptr<WebDocument> WebArea::frameDocument(int Index) const
{
  const auto Doc = m_browser->Document();
  if (!Doc || Index < 0 || Index >= Doc->frameCount())
    return nullptr;
  return Doc->frameDocument(Index);
}

namespace {

// Does for a frame's document what browserLink does for the top one, with the same null results.
std::shared_ptr<WebElement> documentLink(const std::shared_ptr<WebDocument>& Doc, int Index)
{
  if (!Doc || Index < 0 || Index >= Doc->linkCount())
    return nullptr;
  auto Link = Doc->link(Index);
  return Link && Link->isAnchor() ? Link : nullptr;
}

int linksOf(const std::shared_ptr<WebDocument>& Doc)
{
  return Doc ? Doc->linkCount() : 0;
}

} // namespace

// On a page with frames only the frames' links count, not those of the top document: frames with
// 3, 0 and 5 links give 8. A frame without a document adds 0.
int WebArea::liveLinkCount() const
{
  const auto Doc = m_browser->Document();
  if (!Doc)
    return 0;
  if (Doc->frameCount() < 1)
    return Doc->linkCount();
  int Sum = 0;
  for (int I = 0; I < Doc->frameCount(); ++I)
    Sum += linksOf(Doc->frameDocument(I));
  return Sum;
}

// Also stops the scan and sets its interval back to the setting, so a caller that wants to scan
// must start the timer afterwards. While the page is not complete the old count is kept.
void WebArea::CountBrowserLinks()
{
  if (m_context.LinkScanTimer) {
    m_context.LinkScanTimer->SetEnabled(false);
    if (m_context.ScanSpeed)
      m_context.LinkScanTimer->SetInterval(m_context.ScanSpeed());
  }
  if (m_state.WWWPageLoaded && m_browser->ReadyState() == READYSTATE_COMPLETE)
    m_state.WWWNumLinks = liveLinkCount();
}

// Call this only when a navigation really follows: scrollTick and linkScanTick do nothing until
// pageComplete sets the flags back.
void WebArea::startNavigation()
{
  m_state.WWWPageLoaded = false;
  m_state.WWWLoading = true;
}

// Puts back the border that mark saved and lets go of the element. WWWLinkMarked is left as it
// was; linkScanTick clears it and mark sets it.
void WebArea::unmark()
{
  if (m_state.WWWLinkMarked && m_state.WWWLinkElement) {
    m_state.WWWLinkElement->focus();
    m_state.WWWLinkElement->setStyleBorder(m_state.WWWLinkOldBorder);
  }
  m_state.WWWLinkElement.reset();
}

// Every mark needs an unmark before the same element is marked again, or the red border would be
// saved as the old one. The flag is set even without an element, which is why unmark tests both.
void WebArea::mark()
{
  m_state.WWWLinkMarked = true;
  if (auto& E = m_state.WWWLinkElement) {
    E->focus();
    m_state.WWWLinkOldBorder = E->styleBorder();
    E->focus();
    E->setStyleBorder(kLinkMark);
  }
}

void WebArea::pageComplete()
{
  // Must be set before CountBrowserLinks, which counts only on a loaded page.
  m_state.WWWPageLoaded = true;
  m_state.WWWLoading = false;
  m_state.WWWCurrentLink = 0;
  CountBrowserLinks();
  const auto Doc = m_browser->Document();
  m_state.WWWNumFrames = Doc ? Doc->frameCount() : 0;
  m_state.WWWCurrentFrame = 0;
  if (m_state.WWWNumLinks == 0)
    return;
  unmark();
  // With frames the start is link 0 of frame 0, matching the two indexes reset above. If that
  // frame has no links the element is null and nothing is drawn.
  m_state.WWWLinkElement =
      m_state.WWWNumFrames > 0 ? documentLink(frameDocument(0), 0) : browserLink(0);
  mark();
  if (m_state.LinkScanMode == "Step" && m_context.LinkScanTimer)
    m_context.LinkScanTimer->SetEnabled(false);
  if (m_context.ArrangeLayout)
    m_context.ArrangeLayout();
}

// ---- Gaze scrolling -----------------------------------------------------------------

void WebArea::scrollTick()
{
  if (!m_state.WWWPageLoaded || !m_context.Pointer || !m_area.Visible())
    return;
  const TPoint P = m_context.Pointer();
  // The pointer and the area's Left and Top share one coordinate system, so the difference is the
  // position inside the area.
  const int X = P.X - m_area.Left();
  const int Y = P.Y - m_area.Top();
  const int W = m_area.Width();
  const int H = m_area.Height();
  if (!(X > 0 && X < W && Y > 0 && Y < H))
    return;
  const double Dx = 4.0 * X / W - 2.5;
  // The cube gives a calm middle and faster edges. At half height it is 0; at nine tenths it is
  // 1.2 cubed, 1.728, which is cut to 1. Between one sixth and five sixths of the height the value
  // stays below 1, so the page does not move up or down.
  const double Dy = std::pow(3.0 * Y / H - 1.5, 3);
  m_browser->ScrollBy(static_cast<int>(std::trunc(Dx)), static_cast<int>(std::trunc(Dy)));
}

// ---- The link scan ------------------------------------------------------------------

void WebArea::linkScanTick()
{
  // Moves the mark by LinkScanStep links. The old border is restored first, then the index is
  // walked one link at a time so that wrapping and frame changes also work in a jump, and only the
  // link reached at the end is marked.
  WebState& S = m_state;
  if (!S.WWWPageLoaded || S.WWWLoading || S.WWWNumLinks == 0)
    return;
  if (S.WWWLinkMarked && S.WWWLinkElement)
    unmark();
  S.WWWLinkElement.reset();
  for (int Step = 0; Step < S.LinkScanStep; ++Step) {
    if (S.WWWNumFrames == 0) {
      // The page may have fewer links than were counted: the live count bounds it.
      const int N = liveLinkCount();
      if (N <= 0) {
        S.WWWCurrentLink = 0;
        S.WWWLinkElement.reset();
        break;
      }
      // Wraps at both ends and also recovers from an index the page no longer has. With N = 5,
      // down from 4 gives 0, up from 0 gives 4, and up from 9 gives 4 as well.
      if (S.WWWScanUp)
        S.WWWCurrentLink =
            S.WWWCurrentLink - 1 < 0 || S.WWWCurrentLink - 1 >= N ? N - 1 : S.WWWCurrentLink - 1;
      else
        S.WWWCurrentLink =
            S.WWWCurrentLink + 1 >= N || S.WWWCurrentLink + 1 < 0 ? 0 : S.WWWCurrentLink + 1;
      S.WWWLinkElement = browserLink(S.WWWCurrentLink);
      continue;
    }
    const int Frames = S.WWWNumFrames;
    if (S.WWWCurrentFrame < 0 || S.WWWCurrentFrame >= Frames)
      S.WWWCurrentFrame = 0;
    // The frame's links are counted anew in each step; a frame that has gone counts as 0 and is
    // left at once.
    int N = linksOf(frameDocument(S.WWWCurrentFrame));
    int Next = S.WWWScanUp ? S.WWWCurrentLink - 1 : S.WWWCurrentLink + 1;
    if (S.WWWScanUp && Next >= N)
      Next = N - 1; // the frame lost links
    // Going down through frames with 2, 0 and 3 links from link 1 of frame 0, Next is 2, so the
    // scan leaves, passes the empty frame and lands on link 0 of frame 2.
    const bool Leave = S.WWWScanUp ? Next < 0 : Next >= N;
    if (Leave) {
      // Every frame is looked at once at most: none may have links any more.
      bool Found = false;
      // The last try comes back to the frame the scan started in, so a page with links in one
      // frame only wraps round within it.
      for (int Tries = 0; Tries < Frames && !Found; ++Tries) {
        // Adding Frames keeps the remainder from going negative: from frame 0 of 3, up gives 2.
        S.WWWCurrentFrame = S.WWWScanUp ? (S.WWWCurrentFrame - 1 + Frames) % Frames
                                        : (S.WWWCurrentFrame + 1) % Frames;
        N = linksOf(frameDocument(S.WWWCurrentFrame));
        Found = N > 0;
      }
      if (!Found) {
        S.WWWCurrentFrame = 0;
        S.WWWCurrentLink = 0;
        S.WWWLinkElement.reset();
        break;
      }
      Next = S.WWWScanUp ? N - 1 : 0;
    }
    S.WWWCurrentLink = Next;
    S.WWWLinkElement = documentLink(frameDocument(S.WWWCurrentFrame), S.WWWCurrentLink);
  }
  // In "Step" mode the jump of 7 holds for one tick.
  if (S.LinkScanMode == "Step" && S.LinkScanStep != 1)
    S.LinkScanStep = 1;
  S.WWWLinkMarked = false;
  mark();
  // "Step" mode makes one move per scan event; in "Fast" mode the timer keeps running.
  if (S.LinkScanMode == "Step" && m_context.LinkScanTimer)
    m_context.LinkScanTimer->SetEnabled(false);
}

// ---- The events ---------------------------------------------------------------------

bool WebArea::perform(Tevent Event, const AnsiString& Parameter, int, int)
{
  TTimer* Scan = m_context.LinkScanTimer;
  auto startScan = [&] {
    if (Scan)
      Scan->SetEnabled(true);
  };
  // Handled events return true even when there was nothing to do; the rest go to
  // askNotImplemented.
  switch (Event) {
  case eWWWTOURL:
    startNavigation();
    m_state.LinkScanMode = "Step";
    // The home page is the favourites file itself, opened in the browser.
    m_browser->Navigate(Parameter == "HomePage"
                            ? "file://" + (m_context.WorkingFolder / "favor.xml").string()
                            : Parameter);
    return true;
  case eWWWTOURLININPUT: {
    startNavigation();
    const AnsiString Typed = m_context.InputText ? m_context.InputText() : AnsiString();
    // No scheme is added here, unlike for a stored favourite.
    m_browser->Navigate(normaliseAddress(Typed, false));
    if (m_context.SetInputText)
      m_context.SetInputText("");
    return true;
  }
  case eWWWBACK: {
    const std::string Home = "file://" + (m_context.WorkingFolder / "favor.xml").string();
    // Already at home, Back does nothing. It returns before startNavigation, since no page would
    // then complete and scanning and scrolling would stay idle.
    if (m_browser->LocationURL() == Home)
      return true;
    startNavigation();
    m_browser->GoBack();
    return true;
  }
  case eWWWFORWARD:
    startNavigation();
    m_browser->GoForward();
    return true;
  case eWWWSCANLINKSUP:
  case eWWWSCANLINKSDOWN:
    CountBrowserLinks();
    m_state.WWWScanUp = Event == eWWWSCANLINKSUP;
    // Has to follow CountBrowserLinks, which switches the timer off.
    startScan();
    return true;
  case eWWWSCANLINKSSTOP:
    if (Scan)
      Scan->SetEnabled(false);
    return true;
  case eWWWSCANLINKSFASTER:
  case eWWWSCANLINKSSLOWER:
    // 1000 ms becomes 900 or 1100. The two are not exact opposites: 900 slowed again gives 990.
    // When ScanSpeed is set, the next CountBrowserLinks puts the setting's interval back.
    if (Scan)
      Scan->SetInterval(
          static_cast<int>(Scan->Interval() * (Event == eWWWSCANLINKSFASTER ? 0.9 : 1.1)));
    return true;
  case eWWWFOLLOWLINK: {
    if (!m_state.WWWLinkElement || m_state.WWWNumLinks <= 0)
      return true;
    // The local copy keeps the element alive while the state lets go of it below.
    const auto Link = m_state.WWWLinkElement;
    Link->focus();
    const std::string Href = Link->href();
    if (Href.empty())
      return true; // an address that cannot be read: the page stays as it is
    startNavigation();
    m_state.WWWLinkElement.reset();
    m_browser->Navigate(Href);
    return true;
  }
  case eWWWSWITCHSCAN:
    if (Scan)
      Scan->SetEnabled(false);
    m_state.LinkScanMode = m_state.LinkScanMode == "Step" ? "Fast" : "Step";
    return true;
  case eWWWSCANJUMP:
    CountBrowserLinks();
    startScan();
    // The jump goes in the direction of the last up or down scan event.
    m_state.LinkScanStep = 7;
    return true;
  case eWWWADDLINK:
    AddFavoriteFromInput();
    return true;
  case eWWWDELETELINK:
    if (m_state.WWWPageLoaded)
      changeFavourite(true);
    return true;
  case eWWWEDITLINK:
    changeFavourite(false);
    return true;
  default:
    return askNotImplemented();
  }
}

// ---- Favourites ---------------------------------------------------------------------

std::optional<WideString> WebArea::loadFavourites()
{
  // A missing file is no problem to report, but m_favourites then stays as it was, and while it is
  // not loaded adding, editing and deleting change nothing on disk.
  const auto File = m_context.WorkingFolder / "favor.xml";
  std::error_code Ec;
  if (!std::filesystem::exists(File, Ec))
    return std::nullopt;
  if (const auto Problem = m_favourites.load(File))
    return u"The favourites file " + ansiToWide("\"" + File.string() + "\"") +
           u" cannot be read (" + ansiToWide(*Problem) +
           u"). Lumivox runs without favourites and leaves the file as it is.";
  return std::nullopt;
}

// Puts the address where changeFavourite reads its replacement from, so it can be altered there
// before an edit event.
void WebArea::CopyLinkToInput()
{
  if (m_state.WWWNumLinks <= 0 || !m_state.WWWLinkElement)
    return;
  m_state.WWWLinkElement->focus();
  if (m_context.SetInputText)
    m_context.SetInputText(m_state.WWWLinkElement->href());
}

void WebArea::AddFavoriteFromInput()
{
  const AnsiString Typed = m_context.InputText ? m_context.InputText() : AnsiString();
  if (m_favourites.loaded()) {
    m_favourites.add("New Link", normaliseAddress(Typed, true));
    // Saved before the reload, so the page shows the new entry if it is the favourites file. If
    // save throws, the typed address stays in the input field.
    m_favourites.save();
  }
  m_browser->Reload();
  CountBrowserLinks();
  if (m_context.SetInputText)
    m_context.SetInputText("");
}

void WebArea::changeFavourite(bool Delete)
{
  if (m_state.WWWNumLinks <= 0 || !m_state.WWWLinkElement)
    return;
  m_state.WWWLinkElement->focus();
  const std::string Href = m_state.WWWLinkElement->href();
  if (Href.empty())
    return;
  if (m_favourites.loaded()) {
    // The favourite is found by address, not by the link's number on the page, which need not
    // agree with the list. With duplicates the first one is changed.
    const int Match = m_favourites.find(Href);
    if (Match >= 0) {
      if (Delete)
        m_favourites.remove(Match);
      else
        m_favourites.setUrl(
            Match, normaliseAddress(m_context.InputText ? m_context.InputText() : "", true));
    }
    m_favourites.save();
  }
  m_browser->Reload();
  if (m_browser->ReadyState() == READYSTATE_COMPLETE)
    m_state.WWWNumLinks = liveLinkCount();
  m_state.WWWCurrentLink = 0;
  m_state.WWWLinkElement = browserLink(0);
}

// ---- The archive's pages ------------------------------------------------------------

void WebArea::showHtml(const std::string& Html, const std::string& BaseUrl)
{
  m_browser->NavigateToString(Html, BaseUrl);
}

void WebArea::navigate(const std::string& Url)
{
  m_browser->Navigate(Url);
}

// showHtml and navigate leave the load flags alone; a caller that wants the timers idle until the
// new page is complete calls this.
void WebArea::markPageLoad()
{
  startNavigation();
}

// No value means there is no current link, which differs from a link with an empty name.
std::optional<WideString> WebArea::currentLinkName()
{
  if (!m_state.WWWLinkElement || m_state.WWWNumLinks <= 0)
    return std::nullopt;
  m_state.WWWLinkElement->focus();
  return fromUtf8(m_state.WWWLinkElement->name());
}

} // namespace lumivox::qw5
