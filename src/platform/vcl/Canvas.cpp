/*
 * Draws shapes, pictures and text with cairo and Pango onto a pixel image or a PDF page, and reads
 * and writes images as PNG. A canvas has one target at a time; without one it keeps a one-pixel
 * scratch surface, so text can be measured though nothing is drawn. Drawing steps run through one
 * helper that applies the clip and restores cairo's state, while the callers add the origin
 * themselves. Text is decoded to UTF-16, split into measured lines and turned into Pango layouts,
 * which screen canvases share through a cache for each thread.
 */
#include "platform/vcl/Canvas.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/SysUtils.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>

namespace {
using lumivox::Image;

constexpr double kPi = std::numbers::pi;

// A TColor holds red in its low byte and ARGB32 holds it in bits 16 to 23, so red and blue change
// places: 0x0000FF becomes 0xFFFF0000. With full alpha the colour needs no premultiplying, which
// cairo's format otherwise asks for.
std::uint32_t opaqueArgb(TColor color)
{
  auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
  return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

void setSource(cairo_t* cr, TColor color)
{
  auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
  cairo_set_source_rgb(cr, (rgb & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                       ((rgb >> 16) & 0xFF) / 255.0);
}

// A cairo image surface over pixels we own; cairo never frees them.
cairo_surface_t* surfaceOver(const Image& image)
{
  // The const is cast away because cairo takes a writable pointer; a surface used as a source is
  // only read. Cairo keeps the bare pointer, so the image must hold on to its pixel buffer for as
  // long as the surface lives.
  return cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.data())),
      CAIRO_FORMAT_ARGB32, image.width(), image.height(), image.strideBytes());
}

// The closure is the string that collects the output; both the PNG writer and the PDF surface send
// their bytes through here.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct ReadCursor {
  const std::string* bytes;
  std::size_t pos;
};

cairo_status_t readFromString(void* closure, unsigned char* data, unsigned int length)
{
  auto* cursor = static_cast<ReadCursor*>(closure);
  // Cairo wants exactly the length it asks for, so a request past the end is an error, not a short
  // read. The unsigned subtraction cannot wrap, as pos grows only by lengths that passed this
  // test.
  if (cursor->bytes->size() - cursor->pos < length)
    return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, cursor->bytes->data() + cursor->pos, length);
  cursor->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

// Windows font names the layouts and forms use, and the installed fonts that
// stand in for them (Liberation has the same metrics as the originals). Any
// other name goes to fontconfig as it is, which substitutes by itself.
const char* standIn(const AnsiString& name)
{
  struct Alias {
    const char* windows;
    const char* here;
  };
  static constexpr Alias kAliases[] = {
      {"Arial", "Liberation Sans"},       {"Helvetica", "Liberation Sans"},
      {"MS Sans Serif", "DejaVu Sans"},   {"Microsoft Sans Serif", "DejaVu Sans"},
      {"MS Shell Dlg", "DejaVu Sans"},    {"MS Shell Dlg 2", "DejaVu Sans"},
      {"Tahoma", "DejaVu Sans"},          {"Verdana", "DejaVu Sans"},
      {"Segoe UI", "DejaVu Sans"},        {"Times New Roman", "Liberation Serif"},
      {"Times", "Liberation Serif"},      {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},     {"MS Gothic", "Noto Sans CJK JP"},
      {"MS PGothic", "Noto Sans CJK JP"}, {"MS UI Gothic", "Noto Sans CJK JP"},
      {"MS Mincho", "Noto Serif CJK JP"}, {"MS PMincho", "Noto Serif CJK JP"},
      {"SimSun", "Noto Serif CJK SC"},    {"NSimSun", "Noto Serif CJK SC"},
      {"SimHei", "Noto Sans CJK SC"},     {"Microsoft YaHei", "Noto Sans CJK SC"},
  };
  for (const auto& alias : kAliases)
    if (SameText(name, alias.windows))
      return alias.here;
  // Null tells useFont to pass the name on unchanged.
  return nullptr;
}

// The tag guides the choice of font and glyph forms for Han characters, which Japanese and Chinese
// share but draw differently.
const char* languageOf(int codePage)
{
  switch (codePage) {
  case lumivox::CP_SHIFTJIS:
    return "ja";
  case lumivox::CP_GBK:
    return "zh-cn";
  default:
    return "en";
  }
}

} // namespace

namespace lumivox {

// Charsets other than the two named follow ansiCodePage(), so the answer for an unchanged font can
// change; useFont therefore compares the code page as well as the font.
int codePageOfCharset(int charset)
{
  switch (charset) {
  case SHIFTJIS_CHARSET:
    return CP_SHIFTJIS;
  case GB2312_CHARSET:
    return CP_GBK;
  default:
    return ansiCodePage();
  }
}

// ---- Image ------------------------------------------------------------------------

Image::Image(int width, int height, TColor fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)),
      m_pixels(std::size_t(m_width) * m_height, opaqueArgb(fill))
{
}

// A position outside the image gives clNone. Inside it, the channel swap of opaqueArgb is undone
// and the alpha dropped.
TColor Image::at(int x, int y) const
{
  if (x < 0 || y < 0 || x >= m_width || y >= m_height)
    return clNone;
  std::uint32_t p = argb(x, y);
  return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

// Compares two pixel buffers row by row and returns rectangles that cover all differences. Strides
// count pixels, not bytes. Neighbouring changed rows share a band that widens as needed: if row 3
// differs in columns 5 to 7 and row 4 in columns 2 to 5, the band is left 2, top 3, right 8,
// bottom 5.
std::vector<TRect> changedBands(const std::uint32_t* before, int beforeStride,
                                const std::uint32_t* after, int afterStride, int w, int h)
{
  std::vector<TRect> rects;
  // A band ends at the first row that did not change.
  TRect band;
  bool open = false;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* a = before + std::size_t(y) * beforeStride;
    const std::uint32_t* b = after + std::size_t(y) * afterStride;
    if (std::memcmp(a, b, std::size_t(w) * 4) == 0) {
      if (open)
        rects.push_back(band);
      open = false;
      continue;
    }
    int left = 0;
    // Neither scan needs a bounds check: memcmp has shown that some pixel of this row differs, so
    // both stop inside it.
    while (a[left] == b[left])
      ++left;
    int right = w;
    while (a[right - 1] == b[right - 1])
      --right;
    if (!open)
      band = Rect(left, y, right, y + 1);
    else
      band = Rect(std::min(band.Left, left), band.Top, std::max(band.Right, right), y + 1);
    open = true;
  }
  if (open)
    rects.push_back(band);
  // Past a few dozen, one upload of their bounds is cheaper than many small ones.
  constexpr std::size_t kMost = 32;
  if (rects.size() > kMost) {
    TRect all = rects.front();
    for (const TRect& r : rects)
      all = Rect(std::min(all.Left, r.Left), std::min(all.Top, r.Top), std::max(all.Right, r.Right),
                 std::max(all.Bottom, r.Bottom));
    rects.assign(1, all);
  }
  return rects;
}

void Image::fill(TColor color)
{
  std::fill(m_pixels.begin(), m_pixels.end(), opaqueArgb(color));
}

// The picture is encoded in memory first and handed to writeFileAtomic whole, so a failed encoding
// leaves the path untouched.
void Image::savePng(const std::string& path) const
{
  if (empty())
    throw EInOutError("Unable to write to " + path + ": the image is empty");
  cairo_surface_t* surface = surfaceOver(*this);
  std::string bytes;
  cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendToString, &bytes);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw EInOutError("Unable to write to " + path + ": " + cairo_status_to_string(status));
  writeFileAtomic(path, bytes);
}

Image Image::loadPng(const std::string& path)
{
  std::string bytes;
  if (!readFile(resolveForReading(path), bytes))
    throw EInOutError("Unable to read " + path);
  ReadCursor cursor{&bytes, 0};
  // On failure cairo returns an error surface, not null, so the status is what to test, and the
  // surface is destroyed in that case too.
  cairo_surface_t* loaded = cairo_image_surface_create_from_png_stream(readFromString, &cursor);
  if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(loaded);
    throw EInOutError(path + " is not a PNG picture");
  }
  Image image(cairo_image_surface_get_width(loaded), cairo_image_surface_get_height(loaded));
  // Painted over with SOURCE: every format cairo reads ends up as ARGB32.
  cairo_surface_t* target = surfaceOver(image);
  cairo_t* cr = cairo_create(target);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, loaded, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Cairo may hold drawing back; the flush makes sure it has reached the image's own pixels before
  // they are used without cairo.
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  cairo_surface_destroy(loaded);
  return image;
}

// ---- PdfDocument ---------------------------------------------------------------------

struct PdfDocument::Impl {
  cairo_surface_t* surface = nullptr;
  // Cairo keeps the address of this string and appends to it as pages are written. The Impl lives
  // on the heap, so that address stays put.
  std::string bytes;
  bool finished = false;

  // A page that stays untouched would be dropped by cairo; paper is white, so
  // painting it white keeps every page that was begun.
  void whitenPage()
  {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
};

PdfDocument::PdfDocument(double widthPoints, double heightPoints)
    : m_width(widthPoints), m_height(heightPoints), m_impl(std::make_unique<Impl>())
{
  m_impl->surface =
      cairo_pdf_surface_create_for_stream(appendToString, &m_impl->bytes, m_width, m_height);
  m_impl->whitenPage();
}

PdfDocument::~PdfDocument()
{
  // Dropping the last reference finishes an unfinished surface, which still writes into bytes;
  // here in the body the string is still alive. A canvas bound to the document holds a reference
  // of its own through its cairo context, so it must be unbound or destroyed first.
  cairo_surface_destroy(m_impl->surface);
}

void PdfDocument::newPage()
{
  // A finished surface takes no more drawing, so a late call is ignored and the page count stays
  // as it was.
  if (m_impl->finished)
    return;
  cairo_surface_show_page(m_impl->surface);
  m_impl->whitenPage();
  ++m_pages;
}

// The first call makes cairo write the rest of the file; until then the bytes are an incomplete
// PDF. Later calls return the same string, and drawing must be over before the first.
const std::string& PdfDocument::finish()
{
  if (!m_impl->finished) {
    m_impl->finished = true;
    cairo_surface_finish(m_impl->surface);
  }
  return m_impl->bytes;
}

} // namespace lumivox

using lumivox::Image;
using lumivox::TextLine;

namespace {

// Screen text at one resolution lays out alike on every canvas: one Pango
// context per resolution serves them all, and what was laid out lately is
// kept, so that a frame showing what the last one showed shapes no text
// again. Each thread has its own (Pango objects are not shared between
// threads).
class ScreenText {
public:
  ~ScreenText()
  {
    dropLayouts(m_layouts);
    dropLayouts(m_olderLayouts);
    for (auto& [ppi, context] : m_contexts)
      g_object_unref(context);
  }

  static ScreenText& forThread()
  {
    thread_local ScreenText text;
    return text;
  }

  // The context for screen text at that resolution; ours, never the caller's.
  PangoContext* context(int pixelsPerInch, void (*setUp)(PangoContext*, cairo_t*, int))
  {
    // For a new resolution operator[] inserts a null entry, and the reference lets the code below
    // fill it in place.
    PangoContext*& context = m_contexts[pixelsPerInch];
    if (!context) {
      // The one-pixel surface exists only to give setUp a cairo context to take settings from;
      // Pango copies what it needs, so both can go afterwards.
      cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
      cairo_t* cr = cairo_create(surface);
      context = pango_font_map_create_context(pango_cairo_font_map_get_default());
      setUp(context, cr, pixelsPerInch);
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
    return context;
  }

  // A layout kept for the key, with a reference for the caller; null when none.
  PangoLayout* findLayout(const std::string& key)
  {
    if (auto it = m_layouts.find(key); it != m_layouts.end())
      return static_cast<PangoLayout*>(g_object_ref(it->second));
    auto it = m_olderLayouts.find(key);
    if (it == m_olderLayouts.end())
      return nullptr;
    PangoLayout* layout = it->second;
    // Erased before keepLayout, which may drop the whole older generation and with it the
    // reference being moved. Moving a hit into the newer map is what lets a layout in use survive
    // the next swap.
    m_olderLayouts.erase(it);
    keepLayout(key, layout);
    return static_cast<PangoLayout*>(g_object_ref(layout));
  }
  // Takes the caller's reference.
  void keepLayout(const std::string& key, PangoLayout* layout)
  {
    // A full newer map becomes the older one and the previous older one is dropped, so the two
    // hold at most 384 layouts together.
    if (m_layouts.size() >= kLayouts) {
      dropLayouts(m_olderLayouts);
      m_olderLayouts.swap(m_layouts);
    }
    // The key must not be in the newer map yet: emplace would keep the old entry, and the
    // reference handed over would never be released. Both callers have looked the key up before
    // they get here.
    m_layouts.emplace(key, layout);
  }

  // The pointer leads into the cache and ends when its generation is dropped, so callers copy what
  // they need at once.
  const std::pair<int, int>* findExtent(const std::string& key)
  {
    if (auto it = m_extents.find(key); it != m_extents.end())
      return &it->second;
    auto it = m_olderExtents.find(key);
    if (it == m_olderExtents.end())
      return nullptr;
    // The pair goes by value because keepExtent may clear the very map it is read from.
    return &keepExtent(key, it->second);
  }
  const std::pair<int, int>& keepExtent(const std::string& key, std::pair<int, int> extent)
  {
    if (m_extents.size() >= kExtents) {
      m_olderExtents.clear();
      m_olderExtents.swap(m_extents);
    }
    return m_extents.emplace(key, extent).first->second;
  }

private:
  using Layouts = std::unordered_map<std::string, PangoLayout*>;
  static void dropLayouts(Layouts& layouts)
  {
    for (auto& [key, layout] : layouts)
      g_object_unref(layout);
    layouts.clear();
  }

  // Two generations each: what was not used during a whole generation goes.
  // A generation of layouts holds about a screenful of lines (a dozen keys
  // of up to eight lines, the editor's rows), so the cache stays small.
  static constexpr std::size_t kLayouts = 192;
  static constexpr std::size_t kExtents = 2048;
  std::map<int, PangoContext*> m_contexts;
  Layouts m_layouts;
  Layouts m_olderLayouts;
  std::unordered_map<std::string, std::pair<int, int>> m_extents;
  std::unordered_map<std::string, std::pair<int, int>> m_olderExtents;
};

} // namespace

// ---- TCanvas ----------------------------------------------------------------------------

struct TCanvas::Impl {
  Image* image = nullptr;
  lumivox::PdfDocument* pdf = nullptr;
  cairo_surface_t* surface = nullptr; // ours for images and the scratch, borrowed for PDF
  bool ownsSurface = true;
  cairo_t* cr = nullptr;
  PangoContext* pango = nullptr;
  bool sharedPango = false; // the thread's screen context, not ours to free
  // Not clipped means the whole target; clipped with an empty rectangle means that nothing is
  // drawn. Both clip and limit are in target pixels, with the origin already added.
  bool clipped = false;
  TRect clip;
  // While set, the limit bounds what setClip and clearClip can open up.
  bool limited = false;
  TRect limit;

  // The font last turned into a Pango description, and what came of it.
  bool haveFont = false;
  TFont font;
  int codePage = 0;
  PangoFontDescription* description = nullptr;
  PangoLanguage* language = nullptr;
  // Height of an empty layout in the font: blank lines take it as it is, and lines with text are
  // at least this high.
  int lineHeight = 0;
  int pixelsPerInch = 96;
  std::string fontKey; // what tells this font's layouts apart from others'

  ~Impl() { release(); }

  void release()
  {
    if (description)
      pango_font_description_free(description);
    description = nullptr;
    // Makes the next useFont start over: the font key and line height depend on the resolution,
    // which may differ for the next target.
    haveFont = false;
    if (pango && !sharedPango)
      g_object_unref(pango);
    pango = nullptr;
    sharedPango = false;
    if (cr)
      cairo_destroy(cr);
    cr = nullptr;
    if (surface && ownsSurface)
      cairo_surface_destroy(surface);
    surface = nullptr;
    image = nullptr;
    pdf = nullptr;
  }

  // Screen text is grey-scale anti-aliased with whole-pixel advances, so that
  // measuring and drawing agree to the pixel; PDF text keeps exact outlines.
  static void setUpContext(PangoContext* context, cairo_t* target, int pixelsPerInch,
                           bool forScreen)
  {
    pango_cairo_context_set_resolution(context, pixelsPerInch);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options,
                                        forScreen ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options,
                                      forScreen ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_update_context(target, context);
  }

  // Screen canvases (images and the scratch) share the thread's context for
  // their resolution: an image surface adds nothing of its own to the font
  // options, so any one of them lays text out alike.
  void makeContext(int ppi, bool forScreen)
  {
    pixelsPerInch = ppi;
    if (forScreen) {
      // The context takes a plain function pointer, so this lambda must capture nothing.
      pango = ScreenText::forThread().context(
          ppi, [](PangoContext* c, cairo_t* t, int p) { setUpContext(c, t, p, true); });
      sharedPango = true;
      return;
    }
    // This context belongs to the canvas alone. As sharedPango stays false, release frees it, and
    // its layouts and extents bypass the thread's cache. It is set up from cr, which must exist by
    // now.
    pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
    setUpContext(pango, cr, ppi, false);
  }

  void bindScratch(int pixelsPerInch, bool forScreen = true)
  {
    release();
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    ownsSurface = true;
    cr = cairo_create(surface);
    makeContext(pixelsPerInch, forScreen);
  }

  // The scratch surface has a cairo context but neither image nor PDF, so it counts as not
  // drawable.
  bool drawable() const { return image || pdf; }

  // Brings description, language, key and line height into step with the wanted font, and returns
  // at once when they already are. Code that lays out text calls it first, because the canvas's
  // Font can be changed at any moment without notice.
  void useFont(const TFont& wanted)
  {
    int wantedCodePage = lumivox::codePageOfCharset(wanted.Charset);
    if (haveFont && font == wanted && codePage == wantedCodePage)
      return;
    if (description)
      pango_font_description_free(description);
    font = wanted;
    codePage = wantedCodePage;
    haveFont = true;
    description = pango_font_description_new();
    const char* family = standIn(wanted.Name);
    pango_font_description_set_family(description, family ? family : wanted.Name.c_str());
    // A size of zero or less falls back to 8 points. Pango counts in 1/1024 of a point, so 9
    // points become 9216, which the context's resolution turns into 12 pixels at 96 per inch.
    int size = wanted.Size() > 0 ? wanted.Size() : 8;
    pango_font_description_set_size(description, size * PANGO_SCALE);
    pango_font_description_set_weight(description, (wanted.Style & fsBold) ? PANGO_WEIGHT_BOLD
                                                                           : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, (wanted.Style & fsItalic) ? PANGO_STYLE_ITALIC
                                                                            : PANGO_STYLE_NORMAL);
    language = pango_language_from_string(languageOf(codePage));
    char* described = pango_font_description_to_string(description);
    // Whatever changes a layout must be in this key, or fonts that look different would share
    // cached lines. The colour is left out on purpose: drawLine sets it when the layout is shown.
    fontKey = std::to_string(pixelsPerInch) + '|' + described + '|' +
              pango_language_to_string(language) + '|' +
              std::to_string(wanted.Style & (fsUnderline | fsStrikeOut)) + '|';
    g_free(described);
    if (sharedPango) {
      // The font key alone stores the line height, with a width of 0. The key of a line in this
      // font is longer by at least one '|', so the two entries cannot collide.
      if (const auto* known = ScreenText::forThread().findExtent(fontKey)) {
        lineHeight = known->second;
        return;
      }
    }
    PangoLayout* empty = pango_layout_new(pango);
    pango_layout_set_font_description(empty, description);
    PangoRectangle logical;
    pango_layout_get_extents(empty, nullptr, &logical);
    lineHeight = PANGO_PIXELS_CEIL(logical.height);
    g_object_unref(empty);
    if (sharedPango)
      ScreenText::forThread().keepExtent(fontKey, {0, lineHeight});
  }

  // What tells a line's layout apart: the font, the marks and the text.
  std::string layoutKey(const std::string& utf8, const std::vector<int>& underlined) const
  {
    // The marks come as numbers with commas, closed by a bar, before the text: "File" with its
    // first letter marked ends in "0,|File". The bar keeps a text that starts with digits from
    // being read as marks.
    std::string key = fontKey;
    for (int index : underlined)
      key += std::to_string(index) + ',';
    key += '|';
    key += utf8;
    return key;
  }

  // The logical width and height of a one-line layout of text, in pixels.
  std::pair<int, int> extent(const WideString& text, const std::vector<int>& underlined)
  {
    std::string key;
    if (sharedPango) {
      key = layoutKey(lumivox::toUtf8(text), underlined);
      if (const auto* known = ScreenText::forThread().findExtent(key))
        return *known;
    }
    PangoLayout* made = layout(text, underlined);
    PangoRectangle logical;
    pango_layout_get_extents(made, nullptr, &logical);
    g_object_unref(made);
    // Rounded up, so a width of 10.25 pixels counts as 11 and the last glyph keeps its room.
    // Adding x covers a logical rectangle that does not start at zero.
    const std::pair<int, int> result{PANGO_PIXELS_CEIL(logical.x + logical.width),
                                     PANGO_PIXELS_CEIL(logical.height)};
    if (sharedPango)
      ScreenText::forThread().keepExtent(key, result);
    return result;
  }

  // The layout to draw a line with: kept between frames on the screen. The
  // caller unrefs it and changes nothing in it.
  PangoLayout* drawnLayout(const WideString& text, const std::vector<int>& underlined)
  {
    if (!sharedPango)
      return layout(text, underlined);
    const std::string key = layoutKey(lumivox::toUtf8(text), underlined);
    ScreenText& kept = ScreenText::forThread();
    if (PangoLayout* known = kept.findLayout(key))
      return known;
    PangoLayout* made = layout(text, underlined);
    // Two references now exist: one for the cache, and the original, which the caller unrefs after
    // drawing.
    kept.keepLayout(key, static_cast<PangoLayout*>(g_object_ref(made)));
    return made;
  }

  // A one-line layout of text in the current font; the caller unrefs it.
  PangoLayout* layout(const WideString& text, const std::vector<int>& underlined)
  {
    std::vector<int> offsets;
    // The offsets give the byte position in the UTF-8 text for each UTF-16 index, because Pango's
    // attributes count bytes.
    std::string utf8 = lumivox::toUtf8(text, offsets);
    PangoLayout* result = pango_layout_new(pango);
    // Keeps a line break left in the text from starting a second line; the callers' arithmetic
    // assumes one line per layout.
    pango_layout_set_single_paragraph_mode(result, TRUE);
    pango_layout_set_font_description(result, description);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_language_new(language));
    if (font.Style & fsUnderline)
      pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.Style & fsStrikeOut)
      pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    for (int index : underlined) {
      if (index < 0 || index >= static_cast<int>(text.size()))
        continue;
      PangoAttribute* mark = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      // With "äb" and index 1 marked, the offsets are 0, 2 and 3, so the underline runs from byte
      // 2 up to byte 3.
      mark->start_index = static_cast<guint>(offsets[index]);
      int next = index + 1;
      while (next < static_cast<int>(text.size()) && offsets[next] == offsets[index])
        ++next; // the low half of a surrogate pair
      // When the mark is on the last character, next equals text.size(), so toUtf8 must supply one
      // offset more than there are units: the end of the text.
      mark->end_index = static_cast<guint>(offsets[next]);
      pango_attr_list_insert(attributes, mark);
    }
    pango_layout_set_attributes(result, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_text(result, utf8.c_str(), static_cast<int>(utf8.size()));
    return result;
  }

  // Runs a drawing step inside the clip; nothing happens without a target.
  template <typename Draw> void draw(Draw&& step)
  {
    if (!drawable())
      return;
    if (clipped && clip.IsEmpty())
      return;
    cairo_save(cr);
    cairo_new_path(cr); // the path is not part of the saved state
    if (clipped) {
      cairo_rectangle(cr, clip.Left, clip.Top, clip.Width(), clip.Height());
      cairo_clip(cr);
    }
    cairo_new_path(cr);
    // The step may change clip, matrix, source and line settings freely, since the restore below
    // undoes them. The path is not covered by it and is cleared by hand.
    step(cr);
    cairo_new_path(cr);
    cairo_restore(cr);
  }
};

namespace {

// Line breaks removed: a one-line call draws no line breaks.
WideString withoutBreaks(const WideString& text)
{
  WideString out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (c != u'\r' && c != u'\n')
      out += c;
  return out;
}

// One flag for each UTF-16 unit, telling whether it is underlined. Text and flags must stay the
// same length, as they are cut and copied by the same indexes.
struct Marked {
  WideString text;
  std::vector<bool> underline;
};

// "&&" is one "&"; "&x" is x, marked; a final "&" stays.
Marked applyPrefixes(const WideString& text, unsigned format)
{
  Marked out;
  // "Save &As" becomes "Save As" with index 5 marked. DT_HIDEPREFIX still removes the "&" but
  // marks nothing; DT_NOPREFIX leaves the text as it is.
  bool handle = (format & DT_NOPREFIX) == 0;
  bool mark = (format & DT_HIDEPREFIX) == 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (handle && c == u'&' && i + 1 < text.size()) {
      ++i;
      out.text += text[i];
      out.underline.push_back(mark && text[i] != u'&');
      continue;
    }
    out.text += c;
    out.underline.push_back(false);
  }
  return out;
}

// CR, LF and the pair CR LF each make one break, so "a\r\n\nb" gives "a", an empty paragraph and
// "b". For a single line the breaks are dropped and the parts join: "a\nb" becomes "ab".
std::vector<Marked> splitParagraphs(const Marked& text, bool singleLine)
{
  std::vector<Marked> paragraphs(1);
  for (std::size_t i = 0; i < text.text.size(); ++i) {
    char16_t c = text.text[i];
    if (c == u'\r' || c == u'\n') {
      if (singleLine)
        continue;
      if (c == u'\r' && i + 1 < text.text.size() && text.text[i + 1] == u'\n')
        ++i;
      paragraphs.emplace_back();
      continue;
    }
    paragraphs.back().text += c;
    paragraphs.back().underline.push_back(text.underline[i]);
  }
  if (paragraphs.size() > 1 && paragraphs.back().text.empty())
    paragraphs.pop_back(); // a break at the very end makes no empty line
  // A text of just one break has already been cut back to a single empty paragraph and keeps it,
  // so it counts as one blank line; the test on the source text tells the two cases apart.
  if (paragraphs.size() == 1 && paragraphs[0].text.empty() && text.text.empty())
    paragraphs.clear(); // no text, no line
  return paragraphs;
}

// Takes the half-open range from up to but not including to; from must not exceed to, nor to the
// length of the text.
Marked slice(const Marked& text, std::size_t from, std::size_t to)
{
  Marked out;
  out.text = text.text.substr(from, to - from);
  out.underline.assign(text.underline.begin() + static_cast<std::ptrdiff_t>(from),
                       text.underline.begin() + static_cast<std::ptrdiff_t>(to));
  return out;
}

bool isSpace(char16_t c)
{
  return c == u' ' || c == u'\t';
}

std::vector<int> marks(const Marked& text)
{
  std::vector<int> out;
  for (std::size_t i = 0; i < text.underline.size(); ++i)
    if (text.underline[i])
      out.push_back(static_cast<int>(i));
  return out;
}

} // namespace

TCanvas::TCanvas() : FImpl(std::make_unique<Impl>())
{
  FImpl->bindScratch(FPixelsPerInch);
}

TCanvas::TCanvas(Image& target) : TCanvas()
{
  bind(target);
}

TCanvas::TCanvas(lumivox::PdfDocument& target, int pixelsPerInch) : TCanvas()
{
  bind(target, pixelsPerInch);
}

TCanvas::~TCanvas() = default;

void TCanvas::bind(Image& target)
{
  FImpl->release();
  FPixelsPerInch = 96;
  // An empty image has no pixels to draw on, so the canvas falls back to measuring and isBound
  // stays false.
  if (target.empty()) {
    FImpl->bindScratch(FPixelsPerInch);
    return;
  }
  // The canvas keeps this pointer and a surface over the pixels, so the image must stay alive, in
  // place and unchanged in size until the canvas is bound elsewhere, unbound or destroyed.
  FImpl->image = &target;
  FImpl->surface = surfaceOver(target);
  FImpl->ownsSurface = true;
  FImpl->cr = cairo_create(FImpl->surface);
  FImpl->makeContext(FPixelsPerInch, true);
}

void TCanvas::bind(lumivox::PdfDocument& target, int pixelsPerInch)
{
  FImpl->release();
  FPixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96;
  FImpl->pdf = &target;
  FImpl->surface = target.impl().surface;
  FImpl->ownsSurface = false;
  FImpl->cr = cairo_create(FImpl->surface);
  // Text is laid out in device pixels, as on the scratch surface, and only
  // drawn through the scale: Pango measures empty lines wrongly under a
  // scaled matrix.
  FImpl->makeContext(FPixelsPerInch, false);
  // Canvas units are pixels at the given resolution and PDF units are points: at 600 pixels per
  // inch the factor is 0.12, so 300 pixels become 36 points, half an inch.
  cairo_scale(FImpl->cr, 72.0 / FPixelsPerInch, 72.0 / FPixelsPerInch);
}

void TCanvas::unbind()
{
  FPixelsPerInch = 96;
  FImpl->bindScratch(FPixelsPerInch);
}

void TCanvas::measureForPrint(int pixelsPerInch)
{
  FPixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96;
  // Uses the text settings of a PDF canvas without needing a page, so lines broken here fall the
  // same way when printed at the same resolution.
  FImpl->bindScratch(FPixelsPerInch, false);
}

bool TCanvas::isBound() const
{
  return FImpl->drawable();
}

TSize TCanvas::targetSize() const
{
  if (FImpl->image)
    return {FImpl->image->width(), FImpl->image->height()};
  // Points are turned into canvas pixels and the fraction dropped: 595 points at 96 pixels per
  // inch give 793.
  if (FImpl->pdf)
    return {static_cast<int>(FImpl->pdf->widthPoints() * FPixelsPerInch / 72.0),
            static_cast<int>(FImpl->pdf->heightPoints() * FPixelsPerInch / 72.0)};
  return {};
}

void TCanvas::setClip(const TRect& TargetRect)
{
  FImpl->clipped = true;
  // With a limit from 0 to 100, asking for 50 to 150 gives 50 to 100. The flag set above stays
  // true when nothing is left, so an empty overlap hides all drawing and does not open the whole
  // target.
  const TRect R = FImpl->limited ? IntersectRect(TargetRect, FImpl->limit) : TargetRect;
  FImpl->clip = R.IsEmpty() ? TRect{} : R;
}

void TCanvas::clearClip()
{
  // While a limit is set, clearing the clip goes back to the limit and not to the whole target.
  FImpl->clipped = FImpl->limited;
  FImpl->clip = FImpl->limited ? FImpl->limit : TRect{};
}

void TCanvas::setLimit(const TRect& TargetRect)
{
  // Switched off first so that the old limit does not cut the new one. setClip then tidies the
  // rectangle and makes it the current clip, and that result is kept as the limit.
  FImpl->limited = false;
  setClip(TargetRect);
  FImpl->limited = true;
  FImpl->limit = FImpl->clip;
}

void TCanvas::clearLimit()
{
  FImpl->limited = false;
  clearClip();
}

TRect TCanvas::ClipRect() const
{
  TRect target = FImpl->clipped ? FImpl->clip : Bounds(0, 0, targetSize().cx, targetSize().cy);
  // The clip is kept in target pixels, so the origin is taken off again for the caller: a clip
  // starting at 30 with an origin of 10 is reported as 20.
  return OffsetRect(target, -FOrigin.X, -FOrigin.Y);
}

// ---- Shapes ----------------------------------------------------------------------------

namespace {

struct Normal {
  int left, top, right, bottom;
};

// Puts the corners in order, so a shape given from bottom right to top left comes out the same.
Normal normalised(int X1, int Y1, int X2, int Y2)
{
  return {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

void applyPen(cairo_t* cr, const TPen& pen)
{
  setSource(cr, pen.Color);
  // A width of zero or less draws as one pixel; outlineOf and LineTo use the same rule, and the
  // three must agree for the edges to fall on whole pixels.
  double width = std::max(pen.Width, 1);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // The class library's dash lengths, stretched with a wider pen.
  static constexpr double kDash[] = {18, 6};
  static constexpr double kDot[] = {3, 3};
  static constexpr double kDashDot[] = {9, 6, 3, 6};
  static constexpr double kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  const double* pattern = nullptr;
  int count = 0;
  switch (pen.Style) {
  case psDash:
    pattern = kDash, count = 2;
    break;
  case psDot:
    pattern = kDot, count = 2;
    break;
  case psDashDot:
    pattern = kDashDot, count = 4;
    break;
  case psDashDotDot:
    pattern = kDashDotDot, count = 6;
    break;
  default:
    break;
  }
  if (pattern) {
    // Six is the length of the longest pattern above. A psDash pen 2 wide gets dashes of 36 and
    // gaps of 12.
    double scaled[6];
    for (int i = 0; i < count; ++i)
      scaled[i] = pattern[i] * width;
    cairo_set_dash(cr, scaled, count, 0);
  }
}

bool penDraws(const TPen& pen)
{
  return pen.Style != psClear && pen.Color != clNone;
}
bool brushFills(const TBrush& brush)
{
  return brush.Style != bsClear && brush.Color != clNone;
}

// Paints the current path as a closed shape: inside with the brush, then its
// outline with the pen; a clear brush or pen leaves its part out.
void fillAndStroke(cairo_t* cr, const TBrush& brush, const TPen& pen)
{
  if (brushFills(brush)) {
    setSource(cr, brush.Color);
    // Keeps the path, which a plain fill would clear, for the stroke that may follow.
    cairo_fill_preserve(cr);
  }
  if (penDraws(pen)) {
    applyPen(cr, pen);
    cairo_stroke(cr);
  }
}

// Where the centre line of an outline runs, so that its w pixels land on whole
// pixels: on the edge pixels of the shape, or just inside it for psInsideFrame.
struct Outline {
  double left, top, right, bottom;
};

Outline outlineOf(const Normal& r, const TPen& pen)
{
  if (pen.Style == psClear)
    return {double(r.left), double(r.top), double(r.right), double(r.bottom)}; // fill only
  int w = std::max(pen.Width, 1);
  if (pen.Style == psInsideFrame)
    return {r.left + w / 2.0, r.top + w / 2.0, r.right - w / 2.0, r.bottom - w / 2.0};
  // An odd width needs its centre line in the middle of a pixel: a shape from 0 to 10 with a 1
  // wide pen runs at 0.5 and 9.5 and covers pixels 0 and 9. With a width of 2 the line runs at 0
  // and 10, half outside the shape, while psInsideFrame puts it at 1 and 9.
  double shift = (w % 2) ? 0.5 : 0.0;
  return {r.left + shift, r.top + shift, r.right - shift, r.bottom - shift};
}

void roundedPath(cairo_t* cr, const Outline& o, double rx, double ry)
{
  // Radii stop at half a side, so oversized corners give a pill shape and the arcs do not cross.
  rx = std::min(rx, (o.right - o.left) / 2);
  ry = std::min(ry, (o.bottom - o.top) / 2);
  // Without a radius there is nothing to round, and scaling by zero in the corner step would put
  // the cairo context into an error state.
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, o.left, o.top, o.right - o.left, o.bottom - o.top);
    return;
  }
  // A unit circle under a scaled matrix gives a quarter of an ellipse. The restore removes the
  // scale but keeps the path, so the pen later strokes it with an even width.
  auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  // The corners go clockwise from the top right, as angles grow downwards in cairo. Each arc joins
  // the end of the one before with a straight line, which makes the sides.
  corner(o.right - rx, o.top + ry, -kPi / 2, 0);
  corner(o.right - rx, o.bottom - ry, 0, kPi / 2);
  corner(o.left + rx, o.bottom - ry, kPi / 2, kPi);
  corner(o.left + rx, o.top + ry, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

} // namespace

void TCanvas::FillRect(const TRect& R)
{
  if (!brushFills(Brush))
    return;
  Normal r = normalised(R.Left, R.Top, R.Right, R.Bottom);
  FImpl->draw([&](cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    setSource(cr, Brush.Color);
    // The right and bottom edges stay out: a rectangle from 0 to 10 fills pixels 0 to 9.
    cairo_rectangle(cr, r.left + FOrigin.X, r.top + FOrigin.Y, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
  });
}

void TCanvas::FrameRect(const TRect& R)
{
  // The frame takes the brush's colour, not the pen's, and the brush's style plays no part.
  if (Brush.Color == clNone)
    return;
  Normal r = normalised(R.Left, R.Top, R.Right, R.Bottom);
  if (r.right - r.left <= 0 || r.bottom - r.top <= 0)
    return;
  FImpl->draw([&](cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    setSource(cr, Brush.Color);
    cairo_set_line_width(cr, 1);
    // Half a pixel in and one pixel shorter, so the 1 wide line covers just the border: from 0 to
    // 10 it runs between 0.5 and 9.5, over pixels 0 and 9.
    cairo_rectangle(cr, r.left + FOrigin.X + 0.5, r.top + FOrigin.Y + 0.5, r.right - r.left - 1,
                    r.bottom - r.top - 1);
    cairo_stroke(cr);
  });
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
  Normal r = normalised(X1 + FOrigin.X, Y1 + FOrigin.Y, X2 + FOrigin.X, Y2 + FOrigin.Y);
  // A shape without width or height draws nothing at all, not even its outline.
  if (r.right == r.left || r.bottom == r.top)
    return;
  FImpl->draw([&](cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (brushFills(Brush)) {
      setSource(cr, Brush.Color);
      cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
      cairo_fill(cr);
    }
    if (penDraws(Pen)) {
      Outline o = outlineOf(r, Pen);
      applyPen(cr, Pen);
      cairo_rectangle(cr, o.left, o.top, o.right - o.left, o.bottom - o.top);
      cairo_stroke(cr);
    }
  });
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
  Normal r = normalised(X1 + FOrigin.X, Y1 + FOrigin.Y, X2 + FOrigin.X, Y2 + FOrigin.Y);
  if (r.right == r.left || r.bottom == r.top)
    return;
  FImpl->draw([&](cairo_t* cr) {
    Outline o = outlineOf(r, Pen);
    // X3 and Y3 are the full width and height of the corner ellipse, hence the halves: 10 gives a
    // radius of 5. Negative values count by their size.
    roundedPath(cr, o, std::abs(X3) / 2.0, std::abs(Y3) / 2.0);
    fillAndStroke(cr, Brush, Pen);
    cairo_new_path(cr);
  });
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
  Normal r = normalised(X1 + FOrigin.X, Y1 + FOrigin.Y, X2 + FOrigin.X, Y2 + FOrigin.Y);
  if (r.right == r.left || r.bottom == r.top)
    return;
  FImpl->draw([&](cairo_t* cr) {
    Outline o = outlineOf(r, Pen);
    // A shape 1 pixel wide with a 1 wide pen has its outline at 0.5 on both sides, a radius of 0.
    // The small minimum keeps the scale below from becoming zero, which cairo treats as an error.
    double rx = std::max((o.right - o.left) / 2, 0.01);
    double ry = std::max((o.bottom - o.top) / 2, 0.01);
    cairo_save(cr);
    cairo_translate(cr, (o.left + o.right) / 2, (o.top + o.bottom) / 2);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    fillAndStroke(cr, Brush, Pen);
    cairo_new_path(cr);
  });
}

void TCanvas::LineTo(int X, int Y)
{
  TPoint from{PenPos.X + FOrigin.X, PenPos.Y + FOrigin.Y};
  TPoint to{X + FOrigin.X, Y + FOrigin.Y};
  // Moves even when nothing is drawn, so a chain of lines with a clear pen keeps its place.
  PenPos = {X, Y};
  if (!penDraws(Pen) || from == to)
    return;
  FImpl->draw([&](cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    applyPen(cr, Pen);
    double shift = (std::max(Pen.Width, 1) % 2) ? 0.5 : 0.0;
    // Straight lines run from pixel edge to pixel edge, so that the end point
    // itself stays out, as the class library draws it.
    if (from.Y == to.Y) {
      double y = from.Y + shift;
      // Going left, both ends move by one pixel to keep the start in and the end out: from 5 to 2
      // covers pixels 3, 4 and 5, while from 2 to 5 covers 2, 3 and 4. Vertical lines below follow
      // the same rule.
      double x0 = from.X < to.X ? from.X : from.X + 1;
      double x1 = from.X < to.X ? to.X : to.X + 1;
      cairo_move_to(cr, x0, y);
      cairo_line_to(cr, x1, y);
    } else if (from.X == to.X) {
      double x = from.X + shift;
      double y0 = from.Y < to.Y ? from.Y : from.Y + 1;
      double y1 = from.Y < to.Y ? to.Y : to.Y + 1;
      cairo_move_to(cr, x, y0);
      cairo_line_to(cr, x, y1);
    } else {
      cairo_move_to(cr, from.X + 0.5, from.Y + 0.5);
      cairo_line_to(cr, to.X + 0.5, to.Y + 0.5);
    }
    cairo_stroke(cr);
  });
}

void TCanvas::Polygon(const std::vector<TPoint>& Points)
{
  if (Points.size() < 2)
    return;
  FImpl->draw([&](cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The path is empty when the step starts, so the first cairo_line_to merely sets the starting
    // point.
    for (const TPoint& p : Points)
      cairo_line_to(cr, p.X + FOrigin.X + 0.5, p.Y + FOrigin.Y + 0.5);
    cairo_close_path(cr);
    fillAndStroke(cr, Brush, Pen);
  });
}

void TCanvas::Polyline(const std::vector<TPoint>& Points)
{
  if (Points.empty())
    return;
  // Going through MoveTo and LineTo leaves PenPos at the last point, and each segment follows
  // LineTo's rule for its end pixel.
  MoveTo(Points.front().X, Points.front().Y);
  for (std::size_t i = 1; i < Points.size(); ++i)
    LineTo(Points[i].X, Points[i].Y);
}

TColor TCanvas::Pixels(int X, int Y) const
{
  if (!FImpl->image)
    return clNone;
  // The colour is read from the image's memory, so drawing that cairo still holds back has to land
  // there first. PDF and scratch targets have no pixels to read and gave clNone above.
  cairo_surface_flush(FImpl->surface);
  return FImpl->image->at(X + FOrigin.X, Y + FOrigin.Y);
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
  // Goes through the same helper as the shapes, so a pixel outside the clip is not set.
  FImpl->draw([&](cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    setSource(cr, Color);
    cairo_rectangle(cr, X + FOrigin.X, Y + FOrigin.Y, 1, 1);
    cairo_fill(cr);
  });
}

// ---- Pictures -----------------------------------------------------------------------------

void TCanvas::Draw(int X, int Y, const Image& Picture)
{
  if (Picture.empty())
    return;
  FImpl->draw([&](cairo_t* cr) {
    cairo_surface_t* source = surfaceOver(Picture);
    cairo_set_source_surface(cr, source, X + FOrigin.X, Y + FOrigin.Y);
    cairo_rectangle(cr, X + FOrigin.X, Y + FOrigin.Y, Picture.width(), Picture.height());
    cairo_fill(cr);
    // Drops only this function's reference; the cairo context holds another through its source
    // until the state is restored.
    cairo_surface_destroy(source);
  });
}

void TCanvas::Draw(int X, int Y, const TBitmap& Bitmap)
{
  if (!Bitmap.Empty())
    Draw(X, Y, Bitmap.image());
}

void TCanvas::Draw(int X, int Y, const TPicture& Picture)
{
  Draw(X, Y, Picture.bitmap());
}

void TCanvas::StretchDraw(const TRect& R, const Image& Picture)
{
  if (Picture.empty() || R.IsEmpty())
    return;
  FImpl->draw([&](cairo_t* cr) {
    cairo_surface_t* source = surfaceOver(Picture);
    cairo_rectangle(cr, R.Left + FOrigin.X, R.Top + FOrigin.Y, R.Width(), R.Height());
    // The paint below covers all that the clip lets through and the padded picture has no end, so
    // this clip is what confines it to R.
    cairo_clip(cr);
    cairo_translate(cr, R.Left + FOrigin.X, R.Top + FOrigin.Y);
    cairo_scale(cr, double(R.Width()) / Picture.width(), double(R.Height()) / Picture.height());
    // Set after the move and the scale, because cairo fixes a source to the matrix in force at
    // that moment. A picture 100 wide drawn into 50 is scaled by 0.5.
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Repeats the edge pixels outwards, so smoothing at the border does not blend in transparency
    // and leave a pale rim.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_surface_destroy(source);
  });
}

void TCanvas::StretchDraw(const TRect& R, const TBitmap& Bitmap)
{
  if (!Bitmap.Empty())
    StretchDraw(R, Bitmap.image());
}

void TCanvas::StretchDraw(const TRect& R, const TPicture& Picture)
{
  StretchDraw(R, Picture.bitmap());
}

// ---- Text ------------------------------------------------------------------------------------

WideString TCanvas::decode(const AnsiString& Text) const
{
  // The font's charset decides how the bytes are read, so Font must be set before byte text is
  // measured or drawn.
  return lumivox::toWide(Text, lumivox::codePageOfCharset(Font.Charset));
}

TextLine TCanvas::measureLine(WideString Text, std::vector<int> Underlined)
{
  FImpl->useFont(Font);
  TextLine line;
  line.text = std::move(Text);
  line.underlined = std::move(Underlined);
  // No width, but the height of the font, so that blank lines take up their room.
  if (line.text.empty()) {
    line.height = FImpl->lineHeight;
    return line;
  }
  const auto [width, height] = FImpl->extent(line.text, line.underlined);
  line.width = width;
  // Characters taken from a substitute font can make a line taller than the font's own height; a
  // line is not allowed to be lower.
  line.height = std::max(FImpl->lineHeight, height);
  return line;
}

void TCanvas::drawLine(int X, int Y, const TextLine& Line)
{
  // A filling brush paints the line's cell behind the glyphs; a caller that wants the glyphs alone
  // sets bsClear first.
  if (brushFills(Brush)) {
    TRect cell = Bounds(X, Y, Line.width, Line.height);
    FillRect(cell);
  }
  if (Line.text.empty() || Font.Color == clNone)
    return;
  // The line carries its size but not its font, so Font must still be the one it was measured
  // with, or the glyphs no longer fit the cell.
  FImpl->useFont(Font);
  FImpl->draw([&](cairo_t* cr) {
    PangoLayout* layout = FImpl->drawnLayout(Line.text, Line.underlined);
    setSource(cr, Font.Color);
    // Pango puts the top left corner of the layout at this point, so Y is the top of the line and
    // not its baseline.
    cairo_move_to(cr, X + FOrigin.X, Y + FOrigin.Y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
  });
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text)
{
  TextOut(X, Y, decode(Text));
}

void TCanvas::TextOut(int X, int Y, const WideString& Text)
{
  TextLine line = measureLine(withoutBreaks(Text), {});
  drawLine(X, Y, line);
  // Leaves the pen at the right end of the text, where a following piece can go on.
  PenPos = {X + line.width, Y};
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const AnsiString& Text)
{
  TextRect(R, X, Y, decode(Text));
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const WideString& Text)
{
  FillRect(R);
  // The clip is put back from these copies and not through clearClip, which would lose a clip set
  // by the caller.
  bool wasClipped = FImpl->clipped;
  TRect previous = FImpl->clip;
  // The clip works in target pixels while R is relative to the origin.
  TRect inTarget = OffsetRect(R, FOrigin.X, FOrigin.Y);
  setClip(wasClipped ? IntersectRect(previous, inTarget) : inTarget);
  TBrushStyle style = Brush.Style;
  Brush.Style = bsClear; // the rectangle is filled already
  TextLine line = measureLine(withoutBreaks(Text), {});
  drawLine(X, Y, line);
  Brush.Style = style;
  FImpl->clipped = wasClipped;
  FImpl->clip = previous;
}

int TCanvas::TextWidth(const AnsiString& Text)
{
  return TextExtent(Text).cx;
}

int TCanvas::TextWidth(const WideString& Text)
{
  return TextExtent(Text).cx;
}

int TCanvas::TextHeight(const AnsiString& Text)
{
  return TextExtent(Text).cy;
}

int TCanvas::TextHeight(const WideString& Text)
{
  return TextExtent(Text).cy;
}

TSize TCanvas::TextExtent(const AnsiString& Text)
{
  return TextExtent(decode(Text));
}

TSize TCanvas::TextExtent(const WideString& Text)
{
  TextLine line = measureLine(withoutBreaks(Text), {});
  return {line.width, line.height};
}

std::string TCanvas::fontFamily()
{
  FImpl->useFont(Font);
  PangoFont* font = pango_context_load_font(FImpl->pango, FImpl->description);
  if (!font)
    return {};
  PangoFontDescription* loaded = pango_font_describe(font);
  const char* family = pango_font_description_get_family(loaded);
  std::string out = family ? family : "";
  pango_font_description_free(loaded);
  g_object_unref(font);
  return out;
}

int TCanvas::unknownGlyphs(const WideString& Text)
{
  FImpl->useFont(Font);
  // Builds the layout directly, so asking puts no line into the thread's cache of layouts.
  PangoLayout* layout = FImpl->layout(Text, {});
  int unknown = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  return unknown;
}

std::vector<TextLine> TCanvas::breakLines(const AnsiString& Text, int Width, unsigned Format)
{
  return breakLines(decode(Text), Width, Format);
}

std::vector<TextLine> TCanvas::breakLines(const WideString& Text, int Width, unsigned Format)
{
  std::vector<TextLine> lines;
  // Prefixes go before any cutting, so each mark is tied to its character and travels with it
  // through paragraphs and lines.
  Marked marked = applyPrefixes(Text, Format);
  for (const Marked& paragraph : splitParagraphs(marked, (Format & DT_SINGLELINE) != 0)) {
    const WideString& s = paragraph.text;
    // DT_SINGLELINE wins over DT_WORDBREAK: each paragraph stays whole, however wide.
    if (!(Format & DT_WORDBREAK) || (Format & DT_SINGLELINE)) {
      lines.push_back(measureLine(s, marks(paragraph)));
      continue;
    }
    // Greedy: a word joins the line when the line with it still fits; the
    // spaces where a line is cut belong to neither line.
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0;
    bool lineHasWord = false;
    std::size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && isSpace(s[i]))
        ++i;
      if (i == s.size())
        break;
      std::size_t wordStart = i;
      while (i < s.size() && !isSpace(s[i]))
        ++i;
      std::size_t wordEnd = i;
      // The first word of a line is taken unmeasured, so a word wider than Width still gets a
      // line, uncut, and the loop moves on.
      if (!lineHasWord) {
        lineEnd = wordEnd;
        lineHasWord = true;
        continue;
      }
      Marked candidate = slice(paragraph, lineStart, wordEnd);
      // With words 20 wide, spaces of 5 and a Width of 50, two words take 45 and fit, a third
      // would make 70 and starts the next line. Marks are left out here, as just the width counts.
      if (measureLine(candidate.text, {}).width <= Width) {
        lineEnd = wordEnd;
        continue;
      }
      Marked done = slice(paragraph, lineStart, lineEnd);
      lines.push_back(measureLine(done.text, marks(done)));
      lineStart = wordStart;
      lineEnd = wordEnd;
    }
    // A paragraph that is empty or all spaces has no word and becomes one line with its whole
    // text. Otherwise spaces after the last word are cut off.
    Marked last = slice(paragraph, lineStart, lineHasWord ? lineEnd : s.size());
    lines.push_back(measureLine(last.text, marks(last)));
  }
  return lines;
}

int TCanvas::drawText(const AnsiString& Text, TRect& R, unsigned Format)
{
  return drawText(decode(Text), R, Format);
}

// Returns the height of all lines together. With DT_CALCRECT it draws nothing and resizes R to the
// text; otherwise R stays as it was.
int TCanvas::drawText(const WideString& Text, TRect& R, unsigned Format)
{
  std::vector<TextLine> lines = breakLines(Text, R.Width(), Format);
  int total = 0;
  int widest = 0;
  for (const TextLine& line : lines) {
    total += line.height;
    widest = std::max(widest, line.width);
  }
  if (Format & DT_CALCRECT) {
    R.Bottom = R.Top + total;
    // When wrapping, the width is kept and grows only for a word that did not fit; without
    // wrapping it becomes that of the widest line, smaller or larger than before.
    if (Format & DT_WORDBREAK)
      R.Right = R.Left + std::max(R.Width(), widest);
    else
      R.Right = R.Left + widest;
    return total;
  }
  int y = R.Top;
  // Three lines of 15 in a height of 100 start 27 below the top. Text taller than R starts above
  // R.Top, and the clip then trims both ends unless DT_NOCLIP is given.
  if (Format & DT_VCENTER)
    y = R.Top + (R.Height() - total) / 2;
  else if (Format & DT_BOTTOM)
    y = R.Bottom - total;

  bool wasClipped = FImpl->clipped;
  TRect previous = FImpl->clip;
  // DT_NOCLIP only leaves out the cut at R; a clip already set by the caller still holds.
  if (!(Format & DT_NOCLIP)) {
    TRect inTarget = OffsetRect(R, FOrigin.X, FOrigin.Y);
    setClip(wasClipped ? IntersectRect(previous, inTarget) : inTarget);
  }
  for (const TextLine& line : lines) {
    int x = R.Left;
    if (Format & DT_CENTER)
      x = R.Left + (R.Width() - line.width) / 2;
    else if (Format & DT_RIGHT)
      x = R.Right - line.width;
    drawLine(x, y, line);
    y += line.height;
  }
  FImpl->clipped = wasClipped;
  FImpl->clip = previous;
  return total;
}

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
  if (!Canvas)
    return;
  const TBrush saved = Canvas->Brush;
  // Each round draws one ring and shrinks Rect, so the caller gets the inner area back: 0 to 10
  // with a Width of 2 ends as 2 to 8. The loop stops early when no area is left.
  for (int i = 0; i < Width && Rect.Width() > 0 && Rect.Height() > 0; ++i) {
    Canvas->Brush = TBrush{TopColor, bsSolid};
    // The top and left edges stop one pixel short, so the top right and bottom left corners take
    // BottomColor. The leading :: is needed because the parameter Rect hides the function of that
    // name.
    Canvas->FillRect(::Rect(Rect.Left, Rect.Top, Rect.Right - 1, Rect.Top + 1));
    Canvas->FillRect(::Rect(Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom - 1));
    Canvas->Brush.Color = BottomColor;
    Canvas->FillRect(::Rect(Rect.Right - 1, Rect.Top, Rect.Right, Rect.Bottom));
    Canvas->FillRect(::Rect(Rect.Left, Rect.Bottom - 1, Rect.Right, Rect.Bottom));
    Rect = ::Rect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
  }
  Canvas->Brush = saved;
}

// ---- The Windows calls -------------------------------------------------------------------

int DrawText(HDC DC, const char* Text, int Count, TRect* R, unsigned Format)
{
  return DrawTextA(DC, Text, Count, R, Format);
}

int DrawTextA(HDC DC, const char* Text, int Count, TRect* R, unsigned Format)
{
  if (!DC || !Text || !R)
    return 0;
  // A negative Count means that the text ends at its zero; otherwise exactly Count bytes are
  // taken, and that many must be readable.
  AnsiString text =
      Count < 0 ? AnsiString(Text) : AnsiString(Text, static_cast<std::size_t>(Count));
  return DC->drawText(text, *R, Format);
}

int DrawTextW(HDC DC, const char16_t* Text, int Count, TRect* R, unsigned Format)
{
  if (!DC || !Text || !R)
    return 0;
  // Count is in UTF-16 units here, so a surrogate pair counts as two; the text needs no decoding
  // and the font's charset does not affect how it is read.
  WideString text =
      Count < 0 ? WideString(Text) : WideString(Text, static_cast<std::size_t>(Count));
  return DC->drawText(text, *R, Format);
}
