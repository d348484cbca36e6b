/*
 * Loads a PDF through poppler and paints one page of it with cairo inside a panel. LoadFile fills
 * FDocument, and from then on FPage, FZoom and FScrollY decide what shows: scale() turns the zoom
 * and the control's size into pixels per point, and page height, scroll limits and painting all
 * derive from it. Keys and the goto methods change this state through scrollBy and showPage, which
 * clamp it and invalidate; the rendering itself waits for Paint, which keeps its last picture for
 * reuse.
 */
#include "platform/pdf/PdfView.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Keys.h"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// A PDF point is 1/72 inch, so at 100 percent a page 595 points wide takes 793.3 pixels, which
// Paint rounds up to 794.
constexpr double kScreenPixelsPerPoint = 96.0 / 72.0;
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 800;
constexpr int kMargin = 4; // grey ground around a page that fits

} // namespace

struct TPdfView::Document {
  PopplerDocument* doc = nullptr;
  // The part of a page drawn last, and where and how: painting again (a
  // dwell bar moving elsewhere on the form) costs no new rendering.
  lumivox::Image picture;
  // The key of the kept picture. Page -1 matches no real page, so the first paint of a new
  // document has to render.
  struct Drawn {
    int page = -1, left = 0, top = 0, width = 0, height = 0;
    double scale = 0;
    bool operator==(const Drawn&) const = default;
  } drawn;
  ~Document()
  {
    if (doc)
      g_object_unref(doc);
  }
  int pages() const { return poppler_document_get_n_pages(doc); }
  // Page size in points; a page poppler cannot give counts as A4.
  void size(int Page, double& W, double& H) const
  {
    W = 595.0;
    H = 842.0;
    if (PopplerPage* P = poppler_document_get_page(doc, Page)) {
      poppler_page_get_size(P, &W, &H);
      g_object_unref(P);
    }
    // Written as negated comparisons so that a NaN size falls back to A4 too; scale() divides by
    // these values.
    if (!(W > 1.0) || !(H > 1.0)) {
      W = 595.0;
      H = 842.0;
    }
  }
};

TPdfView::TPdfView(TComponent* AOwner) : TPanel(AOwner)
{
  SetBevelOuter(bvNone);
  SetColor(clGray);
  TabStop = true;
}

TPdfView::~TPdfView() = default;

// Works on locals until every check has passed, so a failure changes FError alone. A success
// starts at the top of page 0 but keeps the zoom.
bool TPdfView::LoadFile(const AnsiString& Path)
{
  const std::filesystem::path File = lumivox::resolveForReading(
      lumivox::mapPath(lumivox::ansiToUtf8(Path, lumivox::ansiCodePage())));
  std::error_code Ec;
  if (!std::filesystem::is_regular_file(File, Ec)) {
    FError = "The PDF file \"" + lumivox::ansiToUtf8(Path, lumivox::ansiCodePage()) +
             "\" was not found.";
    return false;
  }
  const auto Size = std::filesystem::file_size(File, Ec);
  if (Ec || Size > kMaxFileBytes) {
    FError = "The PDF file is too large to show.";
    return false;
  }
  std::string Bytes;
  if (!lumivox::readFile(File, Bytes)) {
    FError = "The PDF file cannot be read.";
    return false;
  }
  // g_bytes_new copies the buffer, so the document does not depend on Bytes, which ends with this
  // call.
  GBytes* Data = g_bytes_new(Bytes.data(), Bytes.size());
  GError* Error = nullptr;
  PopplerDocument* Doc = poppler_document_new_from_bytes(Data, nullptr, &Error);
  g_bytes_unref(Data); // the document keeps its own reference
  if (!Doc) {
    const bool Encrypted =
        Error && Error->domain == POPPLER_ERROR && Error->code == POPPLER_ERROR_ENCRYPTED;
    FError = Encrypted ? "The PDF file is protected by a password."
                       : "The PDF file is damaged or is not a PDF file.";
    if (Error)
      g_error_free(Error);
    return false;
  }
  // From here Loaded owns Doc, and the early return below releases it through the destructor.
  auto Loaded = std::make_unique<Document>();
  Loaded->doc = Doc;
  if (Loaded->pages() <= 0) {
    FError = "The PDF file has no pages.";
    return false;
  }
  FDocument = std::move(Loaded);
  FSrc = Path;
  FError.clear();
  FPage = 0;
  FScrollY = 0;
  Invalidate();
  return true;
}

int TPdfView::pageCount() const
{
  return FDocument ? FDocument->pages() : 0;
}

// Example for fitting the width: a control 603 pixels wide and a page of 595 points give (603 - 8)
// / 595 = 1.0.
double TPdfView::scale() const
{
  if (!FDocument)
    return 1.0;
  if (FZoom > 0)
    return kScreenPixelsPerPoint * FZoom / 100.0;
  double W = 0, H = 0;
  FDocument->size(FPage, W, H);
  const double Wide = (ClientWidth() - 2 * kMargin) / W;
  const double Fit = FZoom == kFitWidth ? Wide : std::min(Wide, (ClientHeight() - 2 * kMargin) / H);
  // A control smaller than its margins would give zero or a negative scale, which cairo cannot
  // draw with.
  return Fit > 0.01 ? Fit : 0.01;
}

int TPdfView::pageHeightPixels() const
{
  if (!FDocument)
    return 0;
  double W = 0, H = 0;
  FDocument->size(FPage, W, H);
  return static_cast<int>(std::ceil(H * scale()));
}

void TPdfView::setZoom(int Percent)
{
  // The part of the page in view stays in view: the scroll grows with the page.
  const int OldHeight = pageHeightPixels();
  // Negative values become 0, the whole page, so passing kFitWidth here does not bring back the
  // fit to width.
  FZoom = Percent <= 0 ? 0 : std::clamp(Percent, kMinZoom, kMaxZoom);
  // Example: an A4 page going from 100 to 200 percent grows from 1123 to 2246 pixels, and a scroll
  // of 300 becomes 600. The product is taken in 64 bits so that it cannot overflow an int.
  if (OldHeight > 0)
    FScrollY = static_cast<int>(static_cast<long long>(FScrollY) * pageHeightPixels() / OldHeight);
  scrollBy(0); // and inside the page
}

void TPdfView::scrollBy(int Pixels)
{
  const int Most = std::max(0, pageHeightPixels() - ClientHeight());
  FScrollY = std::clamp(FScrollY + Pixels, 0, Most);
  Invalidate();
}

void TPdfView::showPage(int Page, bool AtBottom)
{
  if (!FDocument)
    return;
  // The upper bound is at least 0, because LoadFile refuses a document without pages.
  FPage = std::clamp(Page, 0, pageCount() - 1);
  FScrollY = AtBottom ? std::max(0, pageHeightPixels() - ClientHeight()) : 0;
  Invalidate();
}

void TPdfView::gotoFirstPage()
{
  showPage(0, false);
}

void TPdfView::gotoLastPage()
{
  showPage(pageCount() - 1, false);
}

void TPdfView::gotoNextPage()
{
  if (FPage + 1 < pageCount())
    showPage(FPage + 1, false);
}

void TPdfView::gotoPreviousPage()
{
  if (FPage > 0)
    showPage(FPage - 1, false);
}

void TPdfView::KeyDown(WORD& Key, TShiftState Shift)
{
  TPanel::KeyDown(Key, Shift); // OnKeyDown first; a key it takes goes no further
  // A control 800 pixels high steps by 100 and pages by 700, so 100 pixels of the old view remain
  // in sight.
  const int Step = std::max(20, ClientHeight() / 8);
  const int Screen = std::max(20, ClientHeight() - Step);
  const int Most = std::max(0, pageHeightPixels() - ClientHeight());
  switch (Key) {
  case VK_UP:
    scrollBy(-Step);
    break;
  case VK_DOWN:
    scrollBy(Step);
    break;
  case VK_PRIOR:
    // Going back opens the previous page at its bottom, so that reading upwards continues where it
    // left off.
    if (FScrollY > 0)
      scrollBy(-Screen);
    else if (FPage > 0)
      showPage(FPage - 1, true);
    break;
  case VK_NEXT:
    if (FScrollY < Most)
      scrollBy(Screen);
    else
      gotoNextPage();
    break;
  case VK_LEFT:
    gotoPreviousPage();
    break;
  case VK_RIGHT:
    gotoNextPage();
    break;
  case VK_HOME:
    gotoFirstPage();
    break;
  case VK_END:
    gotoLastPage();
    break;
  default:
    return;
  }
  // Zero marks the key as used, even when the view was already at its limit and nothing moved.
  Key = 0;
}

void TPdfView::Paint(TCanvas& Canvas)
{
  Canvas.Brush.Style = bsSolid;
  Canvas.Brush.Color = Color();
  Canvas.FillRect(ClientRect());
  if (!FDocument || ClientWidth() <= 0 || ClientHeight() <= 0)
    return;
  double W = 0, H = 0;
  FDocument->size(FPage, W, H);
  const double S = scale();
  const int PageW = static_cast<int>(std::ceil(W * S));
  const int PageH = static_cast<int>(std::ceil(H * S));
  // The page stands centred when it is narrower or lower than the control.
  const int Left = PageW < ClientWidth() ? (ClientWidth() - PageW) / 2 : 0;
  const int Top = PageH < ClientHeight() ? (ClientHeight() - PageH) / 2 : -FScrollY;
  // Only what shows is drawn, so a high zoom costs no more than the control's size.
  const int X0 = std::max(0, Left);
  const int Y0 = std::max(0, Top);
  const int X1 = std::min(ClientWidth(), Left + PageW);
  const int Y1 = std::min(ClientHeight(), Top + PageH);
  if (X1 <= X0 || Y1 <= Y0)
    return;
  // The offsets are those of the page inside the picture, zero or negative: a page scrolled by 150
  // has top -150. X0 and Y0 are left out, so a page that is merely centred elsewhere reuses its
  // picture.
  const Document::Drawn Wanted{FPage, Left - X0, Top - Y0, X1 - X0, Y1 - Y0, S};
  if (FDocument->drawn == Wanted) {
    Canvas.Draw(X0, Y0, FDocument->picture);
    return;
  }
  lumivox::Image Picture(X1 - X0, Y1 - Y0, clWhite);
  // Cairo draws straight into Picture's pixels, so the surface must be flushed and destroyed
  // before Picture is drawn or moved.
  cairo_surface_t* Surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(Picture.data()), CAIRO_FORMAT_ARGB32, Picture.width(),
      Picture.height(), Picture.strideBytes());
  cairo_t* Cr = cairo_create(Surface);
  // Translating before scaling keeps the offset in pixels; the other way round it would be
  // multiplied by S.
  cairo_translate(Cr, Left - X0, Top - Y0);
  cairo_scale(Cr, S, S);
  if (PopplerPage* P = poppler_document_get_page(FDocument->doc, FPage)) {
    poppler_page_render(P, Cr);
    g_object_unref(P);
  }
  cairo_destroy(Cr);
  cairo_surface_flush(Surface);
  cairo_surface_destroy(Surface);
  Canvas.Draw(X0, Y0, Picture);
  FDocument->picture = std::move(Picture);
  FDocument->drawn = Wanted;
}
