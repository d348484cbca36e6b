#pragma once
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Strings.h"
#include "qw5/area/EventOperations.h"
#include "qw5/web/Favourites.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TWinControl;
class TWebBrowser;
class TTimer;

namespace lumivox::web {
class WebElement;
class WebDocument;
} // namespace lumivox::web

namespace lumivox::qw5 {

// What the web area works on, handed by the main window.
struct WebContext {
  TTimer* ScrollTimer = nullptr;   // gaze scrolling, every 10 ms
  TTimer* LinkScanTimer = nullptr; // the link scan
  std::function<int()> ScanSpeed;  // the link scan's interval in ms (a setting)
  std::function<AnsiString()> InputText;
  std::function<void(const AnsiString&)> SetInputText;
  // The pointer in the coordinates the browser area is placed in.
  std::function<TPoint()> Pointer;
  std::function<void()> ArrangeLayout;
  std::filesystem::path WorkingFolder; // of "favor.xml"
};

// The browser's state as the events, the scan and the pages leave it.
struct WebState {
  bool WWWPageLoaded = false;
  bool WWWLoading = false;
  int WWWCurrentLink = 0;
  int WWWCurrentFrame = 0;
  int WWWNumLinks = 0;
  bool WWWScanUp = false;
  bool WWWLinkMarked = false;
  int WWWNumFrames = 0;
  std::shared_ptr<lumivox::web::WebElement> WWWLinkElement;
  std::string WWWLinkOldBorder;
  AnsiString LinkScanMode = "Step"; // "Step" or "Fast"
  int LinkScanStep = 1;             // 1, or 7 after a jump
};

// The mark on the current link.
inline constexpr const char* kLinkMark = "1.0mm solid red";

// The web events: the browser, its gaze scrolling, its link scan and the
// favourites. The browser fills the main window's browser area.
class WebArea : public EventOperations {
public:
  WebArea(TWinControl& BrowserArea, WebContext Context);
  ~WebArea() override;
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  TWebBrowser& browser() { return *m_browser; }
  const WebState& state() const { return m_state; }
  Favourites& favourites() { return m_favourites; }

  // Reads "favor.xml"; says what is wrong when it cannot (the program runs
  // without favourites then). Nothing when the file is missing.
  std::optional<WideString> loadFavourites();
  // Puts the current link's address into the input field.
  void CopyLinkToInput();

  // ---- For the archive's pages ---------------------------------------------
  void showHtml(const std::string& Html, const std::string& BaseUrl);
  void navigate(const std::string& Url);
  void markPageLoad();
  void setLinkScanStep() { m_state.LinkScanMode = "Step"; }
  std::optional<WideString> currentLinkName();
  void releaseCurrentLink() { m_state.WWWLinkElement.reset(); }

  // The timers' work, also called by tests.
  void scrollTick();
  void linkScanTick();

  // The address typed for a favourite or a page: trimmed, blanks taken out,
  // scheme and host lower-cased; with AddScheme, "http://" in front when it
  // names no scheme.
  static std::string normaliseAddress(const std::string& Typed, bool AddScheme);

private:
  void CountBrowserLinks();
  void pageComplete();
  void startNavigation();
  std::shared_ptr<lumivox::web::WebElement> browserLink(int Index) const;
  std::shared_ptr<lumivox::web::WebDocument> frameDocument(int Index) const;
  int liveLinkCount() const;
  void unmark();
  void mark();
  void AddFavoriteFromInput();
  void changeFavourite(bool Delete);

  TWinControl& m_area;
  WebContext m_context;
  TWebBrowser* m_browser; // owned by the browser area
  WebState m_state;
  Favourites m_favourites;
};

} // namespace lumivox::qw5
