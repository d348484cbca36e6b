/*
 * Loads pages and their frames one at a time, keeps the history and paints the result. A
 * navigation is only noted in the m_pending... fields by start and announced with a posted
 * message; Dispatch then lets processPending run it through load, build and loadFrames. Messages
 * and event handlers can run in the middle of a load, so each step is followed by a check of
 * m_generation, and a load whose number is out of date returns without touching anything more. A
 * clicked link comes back through anchorClicked and takes the same road, either as a new page or
 * into its own frame.
 */
#include "platform/web/WebBrowser.h"

#include "platform/vcl/Application.h"
#include "platform/web/TextDecode.h"
#include "platform/web/Url.h"
#include "platform/web/Xslt.h"

#include <algorithm>
#include <optional>

using namespace lumivox::web;

namespace {

// Posted to itself: the navigation asked for runs after Navigate returned.
constexpr UINT WM_BROWSER_LOAD = WM_USER + 0x3A1;
// How deep frames may hold frames.
constexpr int kMaxFrameDepth = 3;

std::string lower(std::string Text)
{
  for (char& C : Text)
    C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Text;
}

std::string trim(const std::string& Text)
{
  const auto A = Text.find_first_not_of(" \t\r\n");
  if (A == std::string::npos)
    return {};
  const auto B = Text.find_last_not_of(" \t\r\n");
  return Text.substr(A, B - A + 1);
}

// "Text/HTML; Charset=x" gives "text/html". Without a semicolon find returns npos, and substr then
// takes the whole text.
std::string mediaType(const std::string& ContentType)
{
  return trim(lower(ContentType.substr(0, ContentType.find(';'))));
}

std::string escapeHtml(const std::string& Text)
{
  std::string Out;
  for (char C : Text) {
    if (C == '<')
      Out += "&lt;";
    else if (C == '>')
      Out += "&gt;";
    else if (C == '&')
      Out += "&amp;";
    else
      Out += C;
  }
  return Out;
}

// Skips a UTF-8 mark and white space before it looks for "<". A UTF-16 mark is enough by itself,
// since the characters after it are two bytes wide and this byte test would not fit them.
bool startsWithTag(const std::string& Bytes)
{
  std::size_t I = Bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  if (Bytes.rfind("\xFF\xFE", 0) == 0 || Bytes.rfind("\xFE\xFF", 0) == 0)
    return true;
  while (I < Bytes.size() && std::isspace(static_cast<unsigned char>(Bytes[I])))
    ++I;
  return I < Bytes.size() && Bytes[I] == '<';
}

} // namespace

TWebBrowser::TWebBrowser(TComponent* AOwner) : TWinControl(AOwner)
{
  // Until a page comes it shows its parent's colour, as the area did.
  TabStop = true;
}

TWebBrowser::~TWebBrowser()
{
  // Pages held elsewhere (a marked link) must not call back into it.
  ++m_generation;
  // m_made holds weak pointers, so pages already gone are passed over and the living ones are
  // detached while this object is still whole.
  for (const auto& Made : m_made)
    if (auto Doc = Made.lock())
      Doc->detach();
  m_document.reset();
}

void TWebBrowser::setProgramFolders(std::vector<std::filesystem::path> Folders)
{
  m_loader.setProgramFolders(std::move(Folders));
}

void TWebBrowser::allowUserFile(const std::filesystem::path& File)
{
  m_loader.allowUserFile(File);
}

void TWebBrowser::setTimeoutMs(int Ms)
{
  m_loader.setTimeoutMs(Ms);
}

// ---- Navigation ------------------------------------------------------------------

void TWebBrowser::Navigate(const std::string& Url)
{
  std::string Address = trim(Url);
  // In a file address a backslash separates folders, as Windows wrote them.
  if (lower(Address).rfind("file:", 0) == 0)
    std::replace(Address.begin(), Address.end(), '\\', '/');
  // No script runs here: such a link does nothing at all.
  if (Address.empty() || lower(Address).rfind("javascript:", 0) == 0)
    return;
  // A typed address without a scheme: a path is a file, anything else a web
  // address, as browsers read what is typed.
  const std::string Scheme = lumivox::web::Url::parse(Address).scheme;
  const bool HostAndPort = !Scheme.empty() && Address.size() > Scheme.size() + 1 &&
                           std::isdigit(static_cast<unsigned char>(Address[Scheme.size() + 1]));
  if (Scheme.empty() || HostAndPort) {
    start(Address[0] == '/' ? "file://" + Address : "http://" + Address, Move::New, -1);
    return;
  }
  start(Address, Move::New, -1);
}

void TWebBrowser::NavigateToString(const std::string& Html, const std::string& BaseUrl)
{
  // start clears the pending Html, so it must run before the two lines below; the load itself
  // waits for the posted message and finds them set. BaseUrl must not be empty, as processPending
  // takes an empty m_pendingUrl for nothing to do.
  start(BaseUrl, Move::New, -1);
  m_pendingHtml = Html;
  m_pendingIsHtml = true;
}

// There is one pending slot, so the latest request wins and also drops a frame link still waiting.
// Raising m_generation makes a running load give up at its next check. The message posted
// meanwhile may find m_loading set and do nothing; the loop in processPending then picks the
// address up.
void TWebBrowser::start(const std::string& Url, Move How, int Index)
{
  m_pendingUrl = Url;
  m_pendingHtml.clear();
  m_pendingIsHtml = false;
  m_pendingFrameUrl.clear();
  m_pendingMove = How;
  m_pendingIndex = Index;
  ++m_generation;
  if (m_loading)
    m_loader.cancel();
  if (Application)
    Application->post(this, WM_BROWSER_LOAD, 0, 0);
}

bool TWebBrowser::CanGoBack() const
{
  // A page that failed is not in the history, so m_historyIndex still names the last good one.
  // With only A in the history and B failed, the index is 0 and going back to A is possible.
  return m_historyIndex > 0 || (m_errorShown && m_historyIndex >= 0);
}

bool TWebBrowser::CanGoForward() const
{
  return m_historyIndex >= 0 && m_historyIndex + 1 < static_cast<int>(m_history.size());
}

bool TWebBrowser::GoBack()
{
  if (!CanGoBack())
    return false;
  // From a page that failed, back is the last page that came.
  const int Index = m_errorShown ? m_historyIndex : m_historyIndex - 1;
  // The index only travels with the request; m_historyIndex moves in load once the page has come,
  // so a failed step leaves the history as it was.
  start(m_history[static_cast<std::size_t>(Index)], Move::Back, Index);
  return true;
}

bool TWebBrowser::GoForward()
{
  if (!CanGoForward())
    return false;
  const int Index = m_historyIndex + 1;
  start(m_history[static_cast<std::size_t>(Index)], Move::Forward, Index);
  return true;
}

void TWebBrowser::Reload()
{
  // Move::Reload leaves the history alone. A page shown by NavigateToString is fetched from its
  // address here, because its Html is not kept.
  if (!m_location.empty())
    start(m_location, Move::Reload, m_historyIndex);
}

void TWebBrowser::Stop()
{
  m_pendingUrl.clear();
  ++m_generation;
  m_loader.cancel();
  // The abandoned load returns without setting a state, so it is set here; otherwise Busy would
  // stay true.
  if (m_readyState != READYSTATE_UNINITIALIZED)
    m_readyState = READYSTATE_COMPLETE;
}

void TWebBrowser::Dispatch(TMessage& Message)
{
  if (Message.Msg == WM_BROWSER_LOAD) {
    processPending();
    return;
  }
  TWinControl::Dispatch(Message);
}

void TWebBrowser::processPending()
{
  // A load that is running takes the new address when its fetch returns.
  if (m_loading)
    return;
  m_loading = true;
  try {
    // Runs until nothing is pending, as a handler or a message during one load may have asked for
    // the next. A page address goes before a frame's.
    while (!m_pendingUrl.empty() || !m_pendingFrameUrl.empty()) {
      if (m_pendingUrl.empty()) {
        const std::string Url = m_pendingFrameUrl;
        m_pendingFrameUrl.clear();
        // The frame's page is held weakly: if it has gone since the click, the link is dropped.
        if (auto Parent = m_pendingFrameParent.lock())
          loadIntoFrame(Parent, m_pendingFrameIndex, Url, m_generation);
        continue;
      }
      // The request is copied out and its slot emptied before load runs, so that a Navigate called
      // from an event can fill the slot again without being wiped afterwards.
      const std::string Url = m_pendingUrl;
      const Move How = m_pendingMove;
      const int Index = m_pendingIndex;
      std::optional<std::string> Html;
      if (m_pendingIsHtml)
        Html = std::move(m_pendingHtml);
      m_pendingUrl.clear();
      m_pendingHtml.clear();
      m_pendingIsHtml = false;
      load(Url, How, Index, m_generation, Html);
    }
  } catch (...) {
    // Left set, the flag would make each later message return at once, and no page would load
    // again.
    m_loading = false;
    throw;
  }
  m_loading = false;
}

// Asks OnBeforeNavigate2, fetches, builds, shows the page, fills its frames and reports it, in
// that order. Generation is the number m_generation had at the start.
void TWebBrowser::load(const std::string& Url, Move How, int Index, unsigned Generation,
                       const std::optional<std::string>& Html)
{
  bool Cancel = false;
  if (OnBeforeNavigate2)
    OnBeforeNavigate2(this, Url, false, Cancel);
  if (Cancel || superseded(Generation))
    return;
  // The address changes now, but m_document stays until the new page is built, so Paint goes on
  // showing the old page during the fetch.
  m_location = Url;
  m_readyState = READYSTATE_LOADING;
  m_lastError.clear();
  repaint();

  Resource R;
  if (Html) {
    R.ok = true;
    R.bytes = *Html;
    R.contentType = "text/html; charset=utf-8";
    R.finalUrl = Url;
  } else {
    R = m_loader.fetch(Url, ResourceKind::Page, "");
  }
  if (superseded(Generation))
    return;
  if (!R.ok) {
    fail(Url, R.message);
    return;
  }
  std::string Message;
  std::shared_ptr<WebDocument> Doc = build(R, Message);
  if (superseded(Generation))
    return;
  if (!Doc) {
    fail(Url, Message);
    return;
  }
  const lumivox::web::Url Asked = lumivox::web::Url::parse(Url);
  // The final address may lack the fragment asked for: "p.html#a" that ends at "q.html" is
  // recorded as "q.html#a".
  std::string Location = R.finalUrl;
  if (Asked.hasFragment && Location.find('#') == std::string::npos)
    Location += "#" + Asked.fragment;

  m_document = Doc;
  m_errorShown = false;
  m_location = Location;
  Doc->layout(ClientWidth(), ClientHeight());
  switch (How) {
  case Move::New:
    // A new page cuts off the entries ahead: with A, B, C and index 0, going to D leaves A, D and
    // index 1. Before the first page the index is -1 and the list is resized to 0.
    m_history.resize(static_cast<std::size_t>(m_historyIndex + 1));
    m_history.push_back(Location);
    m_historyIndex = static_cast<int>(m_history.size()) - 1;
    break;
  case Move::Back:
  case Move::Forward:
    m_historyIndex = Index;
    break;
  case Move::Reload:
    break;
  }
  m_readyState = READYSTATE_INTERACTIVE;
  repaint();

  loadFrames(Doc, 1, Generation);
  if (superseded(Generation))
    return;
  // The fragment is decoded to match the name in the page: "a%20b" looks for "a b". A name that is
  // not found leaves the scroll position alone.
  if (Asked.hasFragment && !Asked.fragment.empty())
    if (auto Target = Doc->find(percentDecode(Asked.fragment)))
      Doc->scrollTo(0, Target->bounds().Top);
  // Set before the event, so a handler already sees Busy as false.
  m_readyState = READYSTATE_COMPLETE;
  repaint();
  if (OnDocumentComplete)
    OnDocumentComplete(this, Doc, Location);
}

// Loads a clicked link into one frame. The history, m_location and the ready state stay those of
// the page around it.
void TWebBrowser::loadIntoFrame(const std::shared_ptr<WebDocument>& Parent, int Index,
                                const std::string& Url, unsigned Generation)
{
  bool Cancel = false;
  if (OnBeforeNavigate2)
    OnBeforeNavigate2(this, Url, true, Cancel);
  if (Cancel || superseded(Generation))
    return;
  const Resource R = m_loader.fetch(Url, ResourceKind::Frame, Parent->url());
  if (superseded(Generation))
    return;
  std::string Message = R.message;
  std::shared_ptr<WebDocument> Child = R.ok ? build(R, Message) : nullptr;
  if (superseded(Generation))
    return;
  if (!Child) {
    // The frame says why, as a page of its own.
    std::string Ignored;
    Child = WebDocument::create("<html><body><p>" + escapeHtml(Message) + "</p></body></html>",
                                "about:blank", this, Ignored);
    if (Child)
      Parent->setFrameDocument(Index, Child);
    repaint();
    if (OnNavigateError)
      OnNavigateError(this, Url, Message);
    return;
  }
  Parent->setFrameDocument(Index, Child);
  // The new frame counts as level 1, so its own frames start at level 2, whatever the depth of
  // Parent.
  loadFrames(Child, 2, Generation);
  if (superseded(Generation))
    return;
  repaint();
  if (OnDocumentComplete)
    OnDocumentComplete(this, Child, R.finalUrl);
}

// Fills frames depth first, so inner frames are reported before the one that holds them. A frame
// that is cancelled or fails is passed over and the rest still load, whereas a superseded load
// ends the whole walk.
void TWebBrowser::loadFrames(const std::shared_ptr<WebDocument>& Doc, int Depth,
                             unsigned Generation)
{
  for (int I = 0; I < Doc->frameCount(); ++I) {
    const std::string Src = Doc->frameSource(I);
    // The page's own frames are level 1 and level 3 is the last one filled. This also ends the
    // recursion for a page that frames itself.
    if (Src == "about:blank" || Depth > kMaxFrameDepth)
      continue;
    bool Cancel = false;
    if (OnBeforeNavigate2)
      OnBeforeNavigate2(this, Src, true, Cancel);
    if (superseded(Generation))
      return;
    if (Cancel)
      continue;
    const Resource R = m_loader.fetch(Src, ResourceKind::Frame, Doc->url());
    if (superseded(Generation))
      return;
    if (!R.ok)
      continue; // an empty frame; the page shows without it
    std::string Message;
    std::shared_ptr<WebDocument> Child = build(R, Message);
    if (superseded(Generation))
      return;
    if (!Child)
      continue;
    Doc->setFrameDocument(I, Child);
    loadFrames(Child, Depth + 1, Generation);
    if (superseded(Generation))
      return;
    repaint();
    if (OnDocumentComplete)
      OnDocumentComplete(this, Child, R.finalUrl);
    if (superseded(Generation))
      return;
  }
}

// Chooses by media type and content how the bytes become HTML, and returns null with Message
// filled when they cannot be shown. Fetching a stylesheet takes time in which a new navigation may
// arrive, so callers check superseded after it.
std::shared_ptr<WebDocument> TWebBrowser::build(const Resource& R, std::string& Message)
{
  const std::string Type = mediaType(R.contentType);
  const bool IsFile = Url::parse(R.finalUrl).scheme == "file";
  std::string Html;
  const bool Xml = looksLikeXml(R.bytes, Type == "application/octet-stream" ? "" : Type);
  // For a file the content can outweigh the type: one typed "text/plain" that starts with "<" and
  // does not look like XML is shown as a page, while the same reply from the web is shown as plain
  // text.
  if (Type == "text/html" || Type == "application/xhtml+xml" || (Type.empty() && !Xml) ||
      (IsFile && !Xml && startsWithTag(R.bytes) && Type.rfind("image/", 0) != 0)) {
    Html = decodeToUtf8(R.bytes, charsetOf(R.contentType));
  } else if (Xml && (Type.empty() || Type.find("xml") != std::string::npos || IsFile ||
                     Type == "application/octet-stream")) {
    const XsltResult X = applyXmlStylesheet(R.bytes, R.finalUrl, [&](const std::string& U) {
      return m_loader.fetch(U, ResourceKind::StyleSheet, R.finalUrl);
    });
    // A stylesheet that fails is an error; XML without one is shown as its escaped source.
    if (X.styled && !X.ok) {
      Message = X.message;
      return nullptr;
    }
    Html = X.styled
               ? X.output
               : "<html><body><pre>" + escapeHtml(decodeToUtf8(R.bytes, charsetOf(R.contentType))) +
                     "</pre></body></html>";
  } else if (Type.rfind("text/", 0) == 0) {
    Html = "<html><body><pre>" + escapeHtml(decodeToUtf8(R.bytes, charsetOf(R.contentType))) +
           "</pre></body></html>";
  } else {
    Message = "This address holds " + (Type.empty() ? std::string("unknown data") : Type) +
              ", not a page, so it cannot be shown: " + R.finalUrl;
    return nullptr;
  }
  auto Doc = WebDocument::create(Html, R.finalUrl, this, Message);
  // Dropping dead entries at each build keeps the list from growing with every page visited.
  std::erase_if(m_made, [](const auto& W) { return W.expired(); });
  if (Doc)
    m_made.push_back(Doc);
  return Doc;
}

// Without a document Paint shows m_lastError in its place. The history is left alone, and the
// state is complete before the event, so a handler can read it or navigate again.
void TWebBrowser::fail(const std::string& Url, const std::string& Message)
{
  m_document.reset();
  m_errorShown = true;
  m_lastError = Message;
  m_location = Url;
  m_readyState = READYSTATE_COMPLETE;
  repaint();
  if (OnNavigateError)
    OnNavigateError(this, Url, Message);
}

// ---- The page ---------------------------------------------------------------------

bool TWebBrowser::ScrollBy(int Dx, int Dy)
{
  if (!m_document)
    return false;
  // The band painted around the view usually still holds the new view.
  const bool Moved = m_document->scrollBy(Dx, Dy);
  if (Moved)
    Invalidate();
  return Moved;
}

TPoint TWebBrowser::ScrollPosition() const
{
  return m_document ? m_document->scrollPosition() : TPoint{};
}

void TWebBrowser::ScrollIntoView(WebElement& Element)
{
  std::shared_ptr<WebDocument> Doc = Element.document();
  if (!Doc)
    return;
  Doc->scrollIntoView(Element.bounds());
  // Then each page above it, so the frame that holds it is in view.
  WebDocument* Child = Doc.get();
  for (auto Parent = Doc->parentDocument(); Parent; Parent = Parent->parentDocument()) {
    // A page does not know its place in its parent, so the frame is found by comparing pointers;
    // then the search climbs one level.
    for (int I = 0; I < Parent->frameCount(); ++I)
      if (Parent->frameDocumentUnchecked(I).get() == Child)
        Parent->scrollIntoView(Parent->frameBounds(I));
    Child = Parent.get();
  }
  repaint();
}

void TWebBrowser::Resize()
{
  // A control with no area skips the layout, and the page keeps the one it had.
  if (m_document && ClientWidth() > 0 && ClientHeight() > 0)
    m_document->layout(ClientWidth(), ClientHeight());
  repaint();
  TWinControl::Resize();
}

void TWebBrowser::Paint(TCanvas& Canvas)
{
  const int W = ClientWidth();
  const int H = ClientHeight();
  if (W <= 0 || H <= 0)
    return;
  if (m_document) {
    // The page is painted a view above and below the view at once, so that
    // scrolling by a few pixels only copies it.
    const TPoint S = m_document->scrollPosition();
    // The band serves as long as rows S.Y to S.Y + H lie in it. With H = 400 and S.Y = 1000 it
    // covers rows 600 to 1800, so scrolling down to 1400 only copies and 1401 paints anew. A
    // sideways move always paints anew.
    if (!m_bandValid || m_band.width() != W || m_band.height() != 3 * H || S.X != m_bandLeft ||
        S.Y < m_bandTop || S.Y + H > m_bandTop + m_band.height()) {
      if (m_band.width() != W || m_band.height() != 3 * H)
        m_band = lumivox::Image(W, 3 * H, clWhite);
      m_bandLeft = S.X;
      // Near the top the band starts at row 0, and the rows not needed above the view lie below
      // it.
      m_bandTop = std::max(0, S.Y - H);
      m_document->paint(m_band, {m_bandLeft, m_bandTop});
      m_bandValid = true;
    }
    if (m_picture.width() != W || m_picture.height() != H)
      m_picture = lumivox::Image(W, H, clWhite);
    // Band and picture are equally wide, so the view is one unbroken run of W * H pixels starting
    // S.Y - m_bandTop rows down.
    std::copy_n(m_band.data() + static_cast<std::size_t>(S.Y - m_bandTop) * W,
                static_cast<std::size_t>(W) * H, m_picture.data());
    Canvas.Draw(0, 0, m_picture);
    return;
  }
  std::string Text;
  if (!m_lastError.empty())
    Text = m_lastError;
  else if (m_readyState == READYSTATE_LOADING)
    Text = "Loading " + m_location;
  if (Text.empty())
    return;
  Canvas.Brush.Color = clWhite;
  Canvas.Brush.Style = bsSolid;
  Canvas.FillRect(Rect(0, 0, W, H));
  Canvas.Font.Name = "Arial";
  Canvas.Font.SetSize(16);
  Canvas.Font.Color = m_lastError.empty() ? clGray : clBlack;
  Canvas.Brush.Style = bsClear;
  TRect Box = Rect(16, 16, W - 16, H - 16);
  // DT_NOPREFIX keeps an "&" in an address from being read as an underline mark.
  Canvas.drawText(WideString(Text.begin(), Text.end()), Box, DT_WORDBREAK | DT_NOPREFIX);
}

void TWebBrowser::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
  TWinControl::MouseUp(Button, Shift, X, Y);
  // During a load the old page may still be on view, and clicks on it are ignored.
  if (Button == mbLeft && m_document && !m_loading)
    m_document->click(X, Y);
}

// ---- What the pages ask -----------------------------------------------------------

Resource TWebBrowser::fetchResource(const std::string& Url, ResourceKind Kind,
                                    const std::string& Referrer)
{
  // What a page asks for goes through the same m_loader, so the folders, allowed files and timeout
  // set there hold for it too.
  return m_loader.fetch(Url, Kind, Referrer);
}

void TWebBrowser::repaint()
{
  m_bandValid = false;
  Invalidate();
}

void TWebBrowser::documentChanged(WebDocument&)
{
  repaint();
}

void TWebBrowser::anchorClicked(WebDocument& Document, const std::string& Href,
                                const std::string& Target)
{
  // A web page may not send the browser to a file on this computer.
  if (Url::parse(Href).scheme == "file" && Url::parse(Document.url()).scheme != "file")
    return;
  const std::string T = lower(Target);
  auto Parent = Document.parentDocument();
  // A link in a frame stays in that frame unless its target names a wider place. A javascript:
  // link goes on to Navigate, which ignores it.
  if (Parent && T != "_top" && T != "_blank" && T != "_parent" &&
      lower(Href).rfind("javascript:", 0) != 0) {
    for (int I = 0; I < Parent->frameCount(); ++I) {
      if (Parent->frameDocumentUnchecked(I).get() != &Document)
        continue;
      // Unlike start, this leaves m_generation alone, so a running load finishes first and the
      // frame follows. A second click before then replaces the first.
      m_pendingFrameParent = Parent;
      m_pendingFrameIndex = I;
      m_pendingFrameUrl = Href;
      if (Application)
        Application->post(this, WM_BROWSER_LOAD, 0, 0);
      return;
    }
  }
  Navigate(Href);
}

void TWebBrowser::elementFocused(WebElement& Element)
{
  SetFocus();
  ScrollIntoView(Element);
}
