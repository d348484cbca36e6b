#pragma once
#include "platform/vcl/Canvas.h"
#include "platform/vcl/WinControl.h"
#include "platform/web/PageLoader.h"
#include "platform/web/WebDocument.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The browser's ready state, as the page reports it.
enum TReadyState {
  READYSTATE_UNINITIALIZED = 0,
  READYSTATE_LOADING = 1,
  READYSTATE_LOADED = 2,
  READYSTATE_INTERACTIVE = 3,
  READYSTATE_COMPLETE = 4
};

class TWebBrowser;

// Before a page or one of its frames is fetched; setting Cancel stops it.
using TBeforeNavigate2Event =
    std::function<void(TWebBrowser* Sender, const std::string& Url, bool IsFrame, bool& Cancel)>;
// A page or one of its frames has loaded: each frame first, the page last.
using TDocumentCompleteEvent = std::function<void(
    TWebBrowser* Sender, const std::shared_ptr<lumivox::web::WebDocument>& Document,
    const std::string& Url)>;
// A navigation failed; Message says why, for the user.
using TNavigateErrorEvent =
    std::function<void(TWebBrowser* Sender, const std::string& Url, const std::string& Message)>;

// A web browser in a control: it fetches, lays out and paints HTML pages
// (and XML pages with an XSL stylesheet), keeps a history, and runs no
// script. Navigate returns at once; the page loads from the message loop
// after it, which keeps turning while the page comes in.
class TWebBrowser : public TWinControl, private lumivox::web::DocumentHost {
public:
  explicit TWebBrowser(TComponent* AOwner);
  ~TWebBrowser() override;

  // ---- Navigation ---------------------------------------------------------------
  // A file: or http(s): address; without a scheme, a path is a file and
  // anything else gets "http://"; backslashes in a file: address become
  // slashes (LocationURL reports it so). A javascript: address does nothing. A
  // navigation asked for while one runs replaces it.
  void Navigate(const std::string& Url);
  // Shows a page made by the program (Html in UTF-8) as if it came from
  // BaseUrl: its relative links resolve there and the history names it.
  void NavigateToString(const std::string& Html, const std::string& BaseUrl);
  bool CanGoBack() const;
  bool CanGoForward() const;
  // False (and nothing happens) when there is no page to go to.
  bool GoBack();
  bool GoForward();
  // Loads the page shown again.
  void Reload();
  // Ends the running load; the page stays as far as it came.
  void Stop();

  // The address of the page shown, or of the one being loaded.
  const std::string& LocationURL() const { return m_location; }
  TReadyState ReadyState() const { return m_readyState; }
  bool Busy() const
  {
    return m_readyState != READYSTATE_COMPLETE && m_readyState != READYSTATE_UNINITIALIZED;
  }
  // The page shown; null before the first, after a failure, and while the
  // first part of a new page has not come.
  std::shared_ptr<lumivox::web::WebDocument> Document() const { return m_document; }
  // Why the last navigation failed; empty after a success.
  const std::string& LastError() const { return m_lastError; }
  // The history: addresses and the index of the one shown.
  const std::vector<std::string>& History() const { return m_history; }
  int HistoryIndex() const { return m_historyIndex; }

  // ---- The page -----------------------------------------------------------------
  // Scrolls the top document by pixels; false when it could not move.
  bool ScrollBy(int Dx, int Dy);
  TPoint ScrollPosition() const;
  // Scrolls the element's frame and the page so the element is in view.
  void ScrollIntoView(lumivox::web::WebElement& Element);

  // ---- What it may load ---------------------------------------------------------
  // Files from these folders may be shown; any other file only when
  // allowUserFile named it.
  void setProgramFolders(std::vector<std::filesystem::path> Folders);
  void allowUserFile(const std::filesystem::path& File);
  void setTimeoutMs(int Ms);

  // ---- Events -------------------------------------------------------------------
  TBeforeNavigate2Event OnBeforeNavigate2;
  TDocumentCompleteEvent OnDocumentComplete;
  TNavigateErrorEvent OnNavigateError;

protected:
  void Paint(TCanvas& Canvas) override;
  void Dispatch(TMessage& Message) override;
  void Resize() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  enum class Move { New, Back, Forward, Reload };
  void start(const std::string& Url, Move How, int Index);
  void processPending();
  void loadIntoFrame(const std::shared_ptr<lumivox::web::WebDocument>& Parent, int Index,
                     const std::string& Url, unsigned Generation);
  void load(const std::string& Url, Move How, int Index, unsigned Generation,
            const std::optional<std::string>& Html = std::nullopt);
  std::shared_ptr<lumivox::web::WebDocument> build(const lumivox::web::Resource& R,
                                                   std::string& Message);
  void loadFrames(const std::shared_ptr<lumivox::web::WebDocument>& Doc, int Depth,
                  unsigned Generation);
  void fail(const std::string& Url, const std::string& Message);
  bool superseded(unsigned Generation) const { return Generation != m_generation; }

  lumivox::web::Resource fetchResource(const std::string& Url, lumivox::web::ResourceKind Kind,
                                       const std::string& Referrer) override;
  void documentChanged(lumivox::web::WebDocument& Document) override;
  void anchorClicked(lumivox::web::WebDocument& Document, const std::string& Href,
                     const std::string& Target) override;
  void elementFocused(lumivox::web::WebElement& Element) override;

  lumivox::web::PageLoader m_loader;
  std::shared_ptr<lumivox::web::WebDocument> m_document;
  std::string m_location;
  std::string m_lastError;
  TReadyState m_readyState = READYSTATE_UNINITIALIZED;
  std::vector<std::string> m_history;
  int m_historyIndex = -1;
  unsigned m_generation = 0;
  bool m_loading = false;
  bool m_errorShown = false;
  std::string m_pendingUrl;
  std::string m_pendingHtml; // the page itself, for NavigateToString
  bool m_pendingIsHtml = false;
  Move m_pendingMove = Move::New;
  int m_pendingIndex = -1;
  // A link clicked in a frame loads into that frame.
  std::weak_ptr<lumivox::web::WebDocument> m_pendingFrameParent;
  int m_pendingFrameIndex = -1;
  std::string m_pendingFrameUrl;
  // Paints anew at the next round (a scroll keeps the band it has).
  void repaint();

  lumivox::Image m_picture;
  lumivox::Image m_band; // the page around the view, three views high
  int m_bandLeft = 0;
  int m_bandTop = 0;
  bool m_bandValid = false;
  std::vector<std::weak_ptr<lumivox::web::WebDocument>> m_made; // every page it built
};
