#pragma once
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/web/PageLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace lumivox::web {

class WebDocument;
class WebElement;

// What a document asks of whoever shows it.
class DocumentHost {
public:
  virtual ~DocumentHost() = default;
  // A style sheet, a picture or a stylesheet the page uses.
  virtual Resource fetchResource(const std::string& Url, ResourceKind Kind,
                                 const std::string& Referrer) = 0;
  // Something on the page changed its look: paint again.
  virtual void documentChanged(WebDocument& Document) = 0;
  // The user clicked a link (its address resolved, its target as written).
  virtual void anchorClicked(WebDocument& Document, const std::string& Href,
                             const std::string& Target) = 0;
  // An element was given the focus: bring it into view.
  virtual void elementFocused(WebElement& Element) = 0;
};

// One element of a document, held by reference: it keeps its document alive.
class WebElement {
public:
  struct Impl;
  explicit WebElement(std::unique_ptr<Impl> Impl);
  ~WebElement();

  std::string tagName() const; // lower case
  bool isAnchor() const;       // <a>; image-map areas are links but not anchors
  // An attribute as written; empty when absent.
  std::string attribute(const std::string& Name) const;
  // The link's address resolved against its page.
  std::string href() const;
  std::string name() const { return attribute("name"); }
  std::string text() const;
  // Gives the element the focus and brings it into view.
  void focus();
  // The border of the element's own style attribute ("" when it sets none);
  // setting it changes the style attribute and lays the page out again.
  std::string styleBorder() const;
  void setStyleBorder(const std::string& Border);
  // The border box in its document's coordinates (not scrolled).
  TRect bounds() const;
  std::shared_ptr<WebDocument> document() const;

private:
  std::unique_ptr<Impl> m_impl;
};

// One laid-out HTML document: a page, or the page of a frame.
class WebDocument : public std::enable_shared_from_this<WebDocument> {
public:
  struct Impl;
  // Html is UTF-8. Throws nothing: a page that cannot be laid out (nested too
  // deeply, too many elements) gives null and says why in Message.
  static std::shared_ptr<WebDocument> create(const std::string& Html, const std::string& Url,
                                             DocumentHost* Host, std::string& Message);
  ~WebDocument();
  WebDocument(const WebDocument&) = delete;
  WebDocument& operator=(const WebDocument&) = delete;

  const std::string& url() const;
  const std::string& title() const;
  // "scheme://host:port"; pages of one origin may read each other.
  std::string origin() const;

  // Lays the page out for a viewport of this size (frames too).
  void layout(int Width, int Height);
  int viewportWidth() const;
  int viewportHeight() const;
  int contentWidth() const;
  int contentHeight() const;

  // ---- Links: anchors and image-map areas that have an address, in
  // document order ------------------------------------------------------------
  int linkCount() const;
  std::shared_ptr<WebElement> link(int Index) const;
  // An element by id, or an anchor by name; null when there is none.
  std::shared_ptr<WebElement> find(const std::string& IdOrName) const;
  // All elements with this tag, in document order.
  std::vector<std::shared_ptr<WebElement>> elementsByTag(const std::string& Tag) const;

  // ---- Frames: <frame> and <iframe>, in document order --------------------
  int frameCount() const;
  std::string frameSource(int Index) const; // resolved
  // The frame's document; null when it has none or it is from another site.
  std::shared_ptr<WebDocument> frameDocument(int Index) const;
  // Without the site check: for the browser that loads it.
  std::shared_ptr<WebDocument> frameDocumentUnchecked(int Index) const;
  void setFrameDocument(int Index, std::shared_ptr<WebDocument> Document);
  // The frame's box in this document's coordinates.
  TRect frameBounds(int Index) const;
  std::shared_ptr<WebDocument> parentDocument() const;
  // The host goes: the page and its frames no longer call it (elements held
  // elsewhere stay readable).
  void detach();

  // ---- Scrolling ----------------------------------------------------------
  TPoint scrollPosition() const;
  // Moves by whole pixels within the page; false when it could not move.
  bool scrollBy(int Dx, int Dy);
  void scrollTo(int X, int Y);
  // Scrolls so the rectangle (document coordinates) is in view.
  void scrollIntoView(const TRect& R);

  // ---- Painting and the pointer --------------------------------------------
  // Paints the visible part at the image's top left, the image's size.
  void paint(Image& Target);
  // The same, as if scrolled to Scroll (which need not be in the page).
  void paint(Image& Target, TPoint Scroll);
  // A click at a point of the viewport; true when a link took it.
  bool click(int X, int Y);

  Impl& impl() { return *m_impl; }

private:
  WebDocument();
  std::unique_ptr<Impl> m_impl;
};

} // namespace lumivox::web
