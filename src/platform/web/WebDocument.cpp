/*
 * Turns the HTML of one page into a litehtml element tree, lays it out and paints it with Cairo
 * and Pango. WebDocument::create first measures the page with Gumbo, then lets litehtml parse it;
 * litehtml calls back into Container for fonts, drawing, pictures and style sheets, and Container
 * asks the DocumentHost for what must be fetched. A frame is laid out like a picture and holds a
 * WebDocument of its own, found by a slot number that indexes the lists of both the container and
 * the document. Sizes, bounds and painting need a layout call first. After detach the host is no
 * longer called.
 */
#include "platform/web/WebDocument.h"

#include "platform/web/ImageDecode.h"
#include "platform/web/TextDecode.h"
#include "platform/web/Url.h"

#include <cairo.h>
#include <gumbo.h>
#include <litehtml.h>
#include <pango/pangocairo.h>

// After litehtml.h, which declares what it uses.
#include <el_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace lumivox::web {

namespace {

// Pages beyond these are refused before layout: the layout engine walks
// the tree recursively.
constexpr int kMaxDepth = 400;
// Each word is a box of its own; past this many boxes the layout would hold
// the screen for seconds.
constexpr std::size_t kMaxBoxes = 120000;
// Counts picture addresses tried, including those that failed to load, since a failed one keeps
// its map entry.
constexpr int kMaxImages = 256;
// Measured on the fetched bytes, not the decoded pixels. The sum is compared before a fetch, so
// the picture that crosses the limit is still loaded and the next one is refused.
constexpr std::int64_t kMaxImageBytes = 32 << 20;
// Frames past this count get no FrameElement and no slot, so they cannot hold a document.
constexpr int kMaxFramesPerPage = 16;
// Laying out a table inside a table takes about twice as long per level.
constexpr int kMaxTableNesting = 12;

// The look every page starts from, as browsers draw plain HTML.
const char* const kMasterCss = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset,
h1, h2, h3, h4, h5, h6, ol, p, ul, center, dir, hr, menu, pre, header, footer,
nav, section, article, aside, main, figure, figcaption, details, summary, legend
{ display: block; }
li { display: list-item; }
head, script, style, title, meta, link, noscript, noframes, template, area, map, param,
datalist { display: none; }
html { color: black; }
body { margin: 8px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin: 1em 0; }
blockquote { margin-left: 40px; margin-right: 40px; }
b, strong, th { font-weight: bold; }
i, cite, em, var, address, dfn { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; margin: 1em 0; }
big { font-size: 1.17em; }
small, sub, sup { font-size: 0.83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
s, strike, del { text-decoration: line-through; }
u, ins { text-decoration: underline; }
center { text-align: center; }
hr { border: 1px inset gray; margin: 0.5em auto; height: 0; }
ol, ul, dir, menu, dd { margin-left: 0; padding-left: 40px; }
ol { list-style-type: decimal; }
ul { list-style-type: disc; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
table { display: table; border-spacing: 2px; border-collapse: separate; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
caption { display: table-caption; text-align: center; }
th { text-align: center; }
a:link, a[href] { color: #0000EE; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
iframe { display: inline-block; border: 2px inset #a0a0a0; }
input, select, textarea, button { display: inline-block; border: 1px solid #808080; padding: 1px 4px; }
br { display: block; }
)";

using ElementPtr = litehtml::element::ptr;

// Works byte by byte. The cast to unsigned char matters because std::tolower is undefined for
// negative values, which the bytes of UTF-8 letters would be where char is signed.
std::string lower(std::string Text)
{
  for (char& C : Text)
    C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Text;
}

// Tag names are compared in lower case throughout, so callers can test against plain literals. The
// const_cast is there because get_tagName is not a const method.
std::string tagOf(const litehtml::element& E)
{
  const char* T = const_cast<litehtml::element&>(E).get_tagName();
  return T ? lower(T) : std::string();
}

// An absent attribute and an empty one both give "". Code that must tell them apart, such as the
// link search in create, calls get_attr itself.
std::string attrOf(const litehtml::element& E, const char* Name)
{
  const char* V = E.get_attr(Name);
  return V ? V : "";
}

// How deep the parsed tree goes and how many elements it has, walked
// without recursion.
bool treeFits(const std::string& Html, std::string& Message)
{
  // This parse serves the measurement alone; litehtml parses the text again later. Refusing here
  // keeps a huge or very deep page from reaching the recursive layout at all.
  GumboOptions Options = kGumboDefaultOptions;
  // Nothing reads the parse errors, so none are collected.
  Options.max_errors = 0;
  GumboOutput* Out = gumbo_parse_with_options(&Options, Html.data(), Html.size());
  if (!Out) {
    Message = "The page could not be read.";
    return false;
  }
  // The explicit stack carries each node with its depth, the root being 1, so even a very deep
  // tree uses heap memory instead of the call stack.
  std::vector<std::pair<GumboNode*, int>> Stack{{Out->root, 1}};
  std::size_t Count = 0;
  int Deepest = 0;
  while (!Stack.empty()) {
    auto [Node, Depth] = Stack.back();
    Stack.pop_back();
    ++Count;
    // A text node of 60 bytes counts as 1 + 60 / 6 = 11 boxes. Without this share, a page of few
    // elements but very long text would pass the limit.
    if (Node->type == GUMBO_NODE_TEXT || Node->type == GUMBO_NODE_WHITESPACE)
      Count += std::strlen(Node->v.text.text) / 6; // about one box a word
    Deepest = std::max(Deepest, Depth);
    // The node's data is a union, and the element member with its child list is valid for these
    // two types alone.
    if (Node->type == GUMBO_NODE_ELEMENT || Node->type == GUMBO_NODE_TEMPLATE) {
      const GumboVector& Children = Node->v.element.children;
      for (unsigned I = 0; I < Children.length; ++I)
        Stack.push_back({static_cast<GumboNode*>(Children.data[I]), Depth + 1});
    }
  }
  // Freed before the limits are tested, so both refusals below leave nothing behind.
  gumbo_destroy_output(&Options, Out);
  if (Deepest > kMaxDepth) {
    Message = "The page is nested too deeply to be shown.";
    return false;
  }
  if (Count > kMaxBoxes) {
    Message = "The page is too long to be shown here.";
    return false;
  }
  return true;
}

// The object behind the font handles given to the layout engine. create_font allocates it and
// delete_font frees it together with its description. Ascent and descent are whole pixels.
struct Font {
  PangoFontDescription* description = nullptr;
  bool underline = false;
  bool strike = false;
  int ascent = 0;
  int descent = 0;
};

// Declared ahead because the frame elements keep a reference to the container, while the container
// creates them.
class Container;

// <frame> and <iframe>: a replaced box (sized like a picture) that paints
// the frame's own document.
class FrameElement : public litehtml::el_image {
public:
  // Slot is the element's index in the container's frame list and must equal its position there,
  // since size lookups and drawing find the frame by that number. Inline is true for iframe and
  // false for frame.
  FrameElement(const std::shared_ptr<litehtml::document>& Doc, Container& Owner, int Slot,
               bool Inline)
      : litehtml::el_image(Doc), m_owner(Owner), m_slot(Slot), m_inline(Inline)
  {
  }
  void set_attr(const char* Name, const char* Value) override;
  void draw(litehtml::uint_ptr Hdc, int X, int Y, const litehtml::position* Clip) override;
  // The cell a frameset gives it.
  void setCell(int W, int H)
  {
    // Must be set before the frame is rendered, because rendering asks for the size through
    // get_image_size and wanted.
    m_cellW = W;
    m_cellH = H;
  }
  // The size that layout takes as the picture's own. A frame answers with its frameset cell. An
  // iframe uses its attributes, capped at 4096, and falls back to 300 by 150 when they are
  // missing, zero or negative; width="200" alone gives 200 by 150.
  litehtml::size wanted() const
  {
    litehtml::size S;
    S.width = m_cellW;
    S.height = m_cellH;
    if (m_inline) {
      const int W = std::atoi(attrOf(*this, "width").c_str());
      const int H = std::atoi(attrOf(*this, "height").c_str());
      S.width = W > 0 ? std::min(W, 4096) : 300;
      S.height = H > 0 ? std::min(H, 4096) : 150;
    }
    return S;
  }
  // The box inside border and padding. Callers here use its width and height as the viewport of
  // the frame's page; frameBounds uses get_placement for the position.
  litehtml::position contentBox() const { return m_pos; }
  const std::string& source() const { return m_source; }
  int slot() const { return m_slot; }

private:
  Container& m_owner;
  int m_slot;
  bool m_inline;
  int m_cellW = 0;
  int m_cellH = 0;
  // The src as the page wrote it, still unresolved. The base class gets a placeholder instead, so
  // this is the one place the real address is kept.
  std::string m_source;
};

// <frameset>: cuts its box into rows or columns for its frames.
class FramesetElement : public litehtml::html_tag {
public:
  FramesetElement(const std::shared_ptr<litehtml::document>& Doc, Container& Owner)
      : litehtml::html_tag(Doc), m_owner(Owner)
  {
  }
  int render(int X, int Y, int MaxWidth, bool SecondPass) override;
  // Used for a frameset nested in another one. The width needs no setter because it arrives as the
  // MaxWidth argument of render.
  void setCellHeight(int H) { m_cellH = H; }

private:
  Container& m_owner;
  // Negative means no outer frameset has set a height, so render takes it from the viewport.
  int m_cellH = -1;
};

// Turns a rows or cols list into pixel sizes. With a total of 800, "100,25%,*" gives 100, 200 and
// the remaining 500; with 900, "2*,*" gives 600 and 300. The result has at least one entry, which
// FramesetElement::render relies on when it divides by the number of columns.
std::vector<int> splitSizes(const std::string& Spec, int Total)
{
  std::vector<std::string> Parts;
  std::string Cur;
  // The added comma closes the last part, so the loop needs no extra step after it.
  for (char C : Spec + ",") {
    if (C == ',') {
      Parts.push_back(Cur);
      Cur.clear();
    } else if (C != ' ') {
      Cur += C;
    }
  }
  // An empty list means a single row or column that takes the whole length.
  if (Spec.empty())
    Parts = {"*"};
  std::vector<int> Sizes(Parts.size(), 0);
  int Used = 0;
  int Stars = 0;
  for (std::size_t I = 0; I < Parts.size(); ++I) {
    const std::string& P = Parts[I];
    if (!P.empty() && P.back() == '*') {
      // A bare "*" reads as 0 and counts as one share, the same as "1*".
      Stars += std::max(1, std::atoi(P.c_str()));
      continue;
    }
    // Negative numbers and empty parts become 0, so a fixed size cannot enlarge what is left for
    // the stars.
    const int N = std::max(0, std::atoi(P.c_str()));
    Sizes[I] = !P.empty() && P.back() == '%' ? Total * std::min(N, 100) / 100 : N;
    Used += Sizes[I];
  }
  // When the fixed parts already fill or exceed the total, the starred parts get 0. Division
  // rounds down: three stars over 100 pixels get 33 each and one pixel stays unused.
  const int Rest = std::max(0, Total - Used);
  for (std::size_t I = 0; I < Parts.size(); ++I) {
    const std::string& P = Parts[I];
    if (!P.empty() && P.back() == '*')
      Sizes[I] = Stars ? Rest * std::max(1, std::atoi(P.c_str())) / Stars : 0;
  }
  return Sizes;
}

// A null surface marks an address that was tried without giving a picture. The entry stays in the
// map so that the same address is not fetched again. The container owns the surface.
struct ImageEntry {
  cairo_surface_t* surface = nullptr;
  int width = 0;
  int height = 0;
};

// The layout engine's view of the screen: fonts and drawing on Cairo and
// Pango, pictures and style sheets fetched through the host.
class Container : public litehtml::document_container {
public:
  // The base starts from m_url, not from the parameter, which has been moved from by then. This
  // works because m_url is declared before m_base.
  Container(WebDocument& Owner, DocumentHost* Host, std::string Url)
      : m_owner(Owner), m_host(Host), m_url(std::move(Url)), m_base(m_url)
  {
    m_pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // The same 96 dots per inch that pt_to_px and the media features assume.
    pango_cairo_context_set_resolution(m_pango, 96);
  }
  virtual ~Container()
  {
    for (auto& [Key, E] : m_images)
      if (E.surface)
        cairo_surface_destroy(E.surface);
    g_object_unref(m_pango);
  }

  WebDocument& owner() { return m_owner; }
  DocumentHost* host() { return m_host; }
  // Later picture loads, style sheet imports and anchor clicks test for the null host and do
  // nothing.
  void detach() { m_host = nullptr; }
  const std::string& url() const { return m_url; }
  // Relative addresses are resolved against this. It equals the page's address until set_base_url
  // changes it.
  const std::string& base() const { return m_base; }
  const std::string& title() const { return m_title; }
  void setViewport(int W, int H)
  {
    m_viewW = W;
    m_viewH = H;
  }
  int viewW() const { return m_viewW; }
  int viewH() const { return m_viewH; }
  // In order of creation, with the slot number as index. The pointers do not own the elements; the
  // document tree does.
  std::vector<FrameElement*>& frames() { return m_frames; }
  void setCr(cairo_t* Cr) { m_cr = Cr; }

  // ---- Fonts ------------------------------------------------------------------
  litehtml::uint_ptr create_font(const char* FaceName, int Size, int Weight,
                                 litehtml::font_style Italic, unsigned int Decoration,
                                 litehtml::font_metrics* Fm) override
  {
    // Ownership passes to the layout engine as an opaque handle, which comes back through
    // delete_font.
    auto* F = new Font;
    F->description = pango_font_description_new();
    std::string Families = FaceName ? FaceName : "";
    // Style sheets quote family names that contain spaces, while Pango expects a plain comma list,
    // so "Times New Roman", serif has its quotes removed.
    std::string Clean;
    for (char C : Families)
      if (C != '"' && C != '\'')
        Clean += C;
    pango_font_description_set_family(F->description, Clean.empty() ? "serif" : Clean.c_str());
    // Size is in pixels, so it is set as an absolute size in Pango units: 16 pixels become 16 *
    // PANGO_SCALE. At least one pixel is used even for a size of 0.
    pango_font_description_set_absolute_size(F->description, std::max(1, Size) * PANGO_SCALE);
    // Both scales use the same numbers, 400 for normal and 700 for bold, so the weight needs
    // clamping but no translation.
    pango_font_description_set_weight(F->description,
                                      static_cast<PangoWeight>(std::clamp(Weight, 100, 1000)));
    pango_font_description_set_style(F->description, Italic == litehtml::fontStyleItalic
                                                         ? PANGO_STYLE_ITALIC
                                                         : PANGO_STYLE_NORMAL);
    F->underline = (Decoration & litehtml::font_decoration_underline) != 0;
    F->strike = (Decoration & litehtml::font_decoration_linethrough) != 0;
    PangoFontMetrics* M = pango_context_get_metrics(m_pango, F->description, nullptr);
    F->ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(M));
    F->descent = PANGO_PIXELS(pango_font_metrics_get_descent(M));
    pango_font_metrics_unref(M);
    if (Fm) {
      Fm->ascent = F->ascent;
      Fm->descent = F->descent;
      Fm->height = F->ascent + F->descent;
      // An estimate, half the ascent, instead of a measured value: an ascent of 15 gives 7.
      Fm->x_height = std::max(1, F->ascent / 2);
      // Words and the spaces between them are separate boxes. Spaces must be drawn when the text
      // is decorated, or the line would break between words.
      Fm->draw_spaces = F->underline || F->strike;
    }
    return reinterpret_cast<litehtml::uint_ptr>(F);
  }
  void delete_font(litehtml::uint_ptr HFont) override
  {
    auto* F = reinterpret_cast<Font*>(HFont);
    if (!F)
      return;
    pango_font_description_free(F->description);
    delete F;
  }
  int text_width(const char* Text, litehtml::uint_ptr HFont) override
  {
    auto* F = reinterpret_cast<Font*>(HFont);
    if (!F || !Text)
      return 0;
    // Uses the same font description as draw_text, so the width reserved in layout fits what is
    // painted later.
    PangoLayout* L = pango_layout_new(m_pango);
    pango_layout_set_font_description(L, F->description);
    pango_layout_set_text(L, Text, -1);
    int W = 0;
    pango_layout_get_pixel_size(L, &W, nullptr);
    g_object_unref(L);
    return W;
  }
  void draw_text(litehtml::uint_ptr Hdc, const char* Text, litehtml::uint_ptr HFont,
                 litehtml::web_color Color, const litehtml::position& Pos) override
  {
    auto* Cr = reinterpret_cast<cairo_t*>(Hdc);
    auto* F = reinterpret_cast<Font*>(HFont);
    if (!Cr || !F || !Text)
      return;
    // Pairs with the restore at the end, so neither the clip nor the colour leaks into the next
    // drawing call.
    cairo_save(Cr);
    applyClip(Cr);
    setColor(Cr, Color);
    PangoLayout* L = pango_cairo_create_layout(Cr);
    pango_layout_set_font_description(L, F->description);
    pango_layout_set_text(L, Text, -1);
    PangoAttrList* Attrs = pango_attr_list_new();
    if (F->underline)
      pango_attr_list_insert(Attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (F->strike)
      pango_attr_list_insert(Attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(L, Attrs);
    pango_attr_list_unref(Attrs);
    // Pos.y is the top of the box and the font's ascent gives the intended baseline. A layout that
    // falls back to another font may have a different baseline, so the shift puts mixed text on
    // one line: with ascent 15 and a layout baseline of 18 the layout starts 3 pixels higher.
    const int Baseline = PANGO_PIXELS(pango_layout_get_baseline(L));
    cairo_move_to(Cr, Pos.x, Pos.y + F->ascent - Baseline);
    pango_cairo_show_layout(Cr, L);
    g_object_unref(L);
    cairo_restore(Cr);
  }
  // Integer arithmetic rounds down: 12 points give 16 pixels and 10 points give 13.
  int pt_to_px(int Pt) const override { return Pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const char* get_default_font_name() const override { return "Liberation Serif, serif"; }

  // ---- Pictures -----------------------------------------------------------------
  std::string imageKey(const char* Src, const char* BaseUrl) const
  {
    // Loading, measuring and drawing all build their key here, so the same source and base lead to
    // the same map entry. Frame placeholders are passed through unresolved, since they are slot
    // numbers and not addresses. A picture named in a style sheet comes with that sheet's base,
    // which takes precedence over the page's.
    const std::string S = Src ? Src : "";
    if (S.rfind("lumivox-frame:", 0) == 0)
      return S;
    return resolveUrl(BaseUrl && *BaseUrl ? BaseUrl : m_base, S);
  }
  void load_image(const char* Src, const char* BaseUrl, bool) override
  {
    // Tries an address at most once. Frame placeholders are skipped because their content arrives
    // through setFrameDocument.
    const std::string Key = imageKey(Src, BaseUrl);
    if (Key.rfind("lumivox-frame:", 0) == 0 || m_images.count(Key) || !m_host)
      return;
    // The entry is created before the limits and the fetch, so each early return below leaves an
    // empty entry that blocks a second try. The reference stays valid if other entries are added,
    // as std::map does not move its elements.
    ImageEntry& E = m_images[Key];
    // The entry just added is already counted, so 256 pictures pass and the 257th is refused.
    if (static_cast<int>(m_images.size()) > kMaxImages || m_imageBytes > kMaxImageBytes)
      return;
    const Resource R = m_host->fetchResource(Key, ResourceKind::Image, m_url);
    if (!R.ok)
      return;
    // Counted before decoding, so data that cannot be decoded also uses up the allowance.
    m_imageBytes += static_cast<std::int64_t>(R.bytes.size());
    const Image Pixels = decodeImage(R.bytes);
    if (Pixels.empty())
      return;
    E.width = Pixels.width();
    E.height = Pixels.height();
    E.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, E.width, E.height);
    // Cairo requires a flush before its pixel memory is touched directly, and the mark_dirty after
    // the copy so that it notices the change.
    cairo_surface_flush(E.surface);
    unsigned char* Dst = cairo_image_surface_get_data(E.surface);
    const int Stride = cairo_image_surface_get_stride(E.surface);
    // Cairo chooses the stride of its surface, so rows are copied one by one; the source is
    // tightly packed, four bytes to a pixel.
    for (int Y = 0; Y < E.height; ++Y)
      std::memcpy(Dst + static_cast<std::ptrdiff_t>(Y) * Stride,
                  Pixels.data() + static_cast<std::ptrdiff_t>(Y) * E.width,
                  static_cast<std::size_t>(E.width) * 4);
    cairo_surface_mark_dirty(E.surface);
  }
  void get_image_size(const char* Src, const char* BaseUrl, litehtml::size& Sz) override;
  void draw_background(litehtml::uint_ptr Hdc, const litehtml::background_paint& Bg) override
  {
    auto* Cr = reinterpret_cast<cairo_t*>(Hdc);
    if (!Cr)
      return;
    // Everything painted below, colour first and picture over it, is confined to the clip box on
    // top of the clips the engine has set.
    cairo_save(Cr);
    applyClip(Cr);
    cairo_rectangle(Cr, Bg.clip_box.x, Bg.clip_box.y, Bg.clip_box.width, Bg.clip_box.height);
    cairo_clip(Cr);
    if (Bg.color.alpha) {
      setColor(Cr, Bg.color);
      cairo_paint(Cr);
    }
    if (!Bg.image.empty()) {
      const auto It = m_images.find(imageKey(Bg.image.c_str(), Bg.baseurl.c_str()));
      // A failed picture has an entry but no surface, and a zero size would divide by zero in the
      // scale below.
      if (It != m_images.end() && It->second.surface && Bg.image_size.width > 0 &&
          Bg.image_size.height > 0) {
        const ImageEntry& E = It->second;
        cairo_pattern_t* P = cairo_pattern_create_for_surface(E.surface);
        cairo_matrix_t M;
        // A pattern matrix maps page positions to picture positions, so it first subtracts the
        // position and then scales. For a picture 100 pixels wide shown 50 wide at x = 20, page x
        // 45 becomes 25 and then picture x 50.
        cairo_matrix_init_translate(&M, -(Bg.position_x), -(Bg.position_y));
        cairo_matrix_t Scale;
        cairo_matrix_init_scale(&Scale, double(E.width) / Bg.image_size.width,
                                double(E.height) / Bg.image_size.height);
        cairo_matrix_multiply(&M, &M, &Scale);
        cairo_pattern_set_matrix(P, &M);
        const bool RepeatX = Bg.repeat == litehtml::background_repeat_repeat ||
                             Bg.repeat == litehtml::background_repeat_repeat_x;
        const bool RepeatY = Bg.repeat == litehtml::background_repeat_repeat ||
                             Bg.repeat == litehtml::background_repeat_repeat_y;
        // Cairo can repeat a pattern only in both directions at once. Repetition along one axis
        // comes from the extra clip below.
        cairo_pattern_set_extend(P, RepeatX || RepeatY ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
        cairo_set_source(Cr, P);
        // Along an axis that does not repeat, the clip is narrowed to one picture. For repeat-x
        // that leaves a strip as wide as the clip box and as high as the picture.
        if (!RepeatX || !RepeatY) {
          cairo_rectangle(Cr, RepeatX ? Bg.clip_box.x : Bg.position_x,
                          RepeatY ? Bg.clip_box.y : Bg.position_y,
                          RepeatX ? Bg.clip_box.width : Bg.image_size.width,
                          RepeatY ? Bg.clip_box.height : Bg.image_size.height);
          cairo_clip(Cr);
        }
        cairo_paint(Cr);
        cairo_pattern_destroy(P);
      }
    }
    cairo_restore(Cr);
  }
  void draw_borders(litehtml::uint_ptr Hdc, const litehtml::borders& B,
                    const litehtml::position& Pos, bool) override
  {
    auto* Cr = reinterpret_cast<cairo_t*>(Hdc);
    if (!Cr)
      return;
    cairo_save(Cr);
    applyClip(Cr);
    // Each visible side is a filled rectangle in its colour, so dashed, dotted and inset styles
    // come out solid and rounded corners square. The sides overlap at the corners, where left and
    // right, painted last, win.
    auto Side = [&](const litehtml::border& S, double X, double Y, double W, double H) {
      if (S.width <= 0 || S.style == litehtml::border_style_none ||
          S.style == litehtml::border_style_hidden)
        return;
      setColor(Cr, S.color);
      cairo_rectangle(Cr, X, Y, W, H);
      cairo_fill(Cr);
    };
    Side(B.top, Pos.x, Pos.y, Pos.width, B.top.width);
    Side(B.bottom, Pos.x, Pos.bottom() - B.bottom.width, Pos.width, B.bottom.width);
    Side(B.left, Pos.x, Pos.y, B.left.width, Pos.height);
    Side(B.right, Pos.right() - B.right.width, Pos.y, B.right.width, Pos.height);
    cairo_restore(Cr);
  }
  void draw_list_marker(litehtml::uint_ptr Hdc, const litehtml::list_marker& Marker) override
  {
    auto* Cr = reinterpret_cast<cairo_t*>(Hdc);
    if (!Cr)
      return;
    cairo_save(Cr);
    applyClip(Cr);
    setColor(Cr, Marker.color);
    const litehtml::position& P = Marker.pos;
    switch (Marker.marker_type) {
    case litehtml::list_style_type_circle:
      cairo_set_line_width(Cr, 1);
      // The pen is one pixel wide and centred on the path, so the radius is half a pixel smaller
      // to keep the ring inside the marker box: a width of 8 gives a radius of 3.5.
      cairo_arc(Cr, P.x + P.width / 2.0, P.y + P.height / 2.0, P.width / 2.0 - 0.5, 0, 2 * M_PI);
      cairo_stroke(Cr);
      break;
    case litehtml::list_style_type_square:
      cairo_rectangle(Cr, P.x, P.y, P.width, P.height);
      cairo_fill(Cr);
      break;
    case litehtml::list_style_type_none:
      break;
    case litehtml::list_style_type_disc:
      cairo_arc(Cr, P.x + P.width / 2.0, P.y + P.height / 2.0, P.width / 2.0, 0, 2 * M_PI);
      cairo_fill(Cr);
      break;
    default:
      // List types without a case of their own are drawn as decimal numbers. "3." is measured
      // first and placed so that it ends 2 pixels before the right edge of the marker box. Without
      // a font a disc is drawn instead.
      if (Marker.font) {
        const std::string Number = std::to_string(Marker.index) + ".";
        const int W = text_width(Number.c_str(), Marker.font);
        litehtml::position T = P;
        T.x = P.right() - W - 2;
        T.y = P.y - P.height / 2;
        // draw_text saves and clips for itself, so the state is restored here; the return avoids a
        // second restore at the end.
        cairo_restore(Cr);
        draw_text(Hdc, Number.c_str(), Marker.font, Marker.color, T);
        return;
      }
      cairo_arc(Cr, P.x + P.width / 2.0, P.y + P.height / 2.0, P.width / 2.0, 0, 2 * M_PI);
      cairo_fill(Cr);
    }
    cairo_restore(Cr);
  }

  // ---- The page -----------------------------------------------------------------
  void set_caption(const char* Caption) override { m_title = Caption ? Caption : ""; }
  void set_base_url(const char* BaseUrl) override
  {
    // Resolved against the page's own address, so a relative base works and a repeated call does
    // not build on the previous base.
    if (BaseUrl && *BaseUrl)
      m_base = resolveUrl(m_url, BaseUrl);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char* Href, const litehtml::element::ptr& El) override
  {
    // The host receives the full address and the raw target attribute, empty if there is none.
    // What happens next is the host's choice; the document itself does not navigate.
    if (m_host && Href && *Href)
      m_host->anchorClicked(m_owner, resolveUrl(m_base, Href), El ? attrOf(*El, "target") : "");
  }
  void set_cursor(const char*) override {}
  void transform_text(std::string& Text, litehtml::text_transform Tt) override
  {
    // GLib returns newly allocated text because changing case can change the length in UTF-8. It
    // stays null for the cases that need no replacement.
    gchar* T = nullptr;
    if (Tt == litehtml::text_transform_uppercase)
      T = g_utf8_strup(Text.c_str(), -1);
    else if (Tt == litehtml::text_transform_lowercase)
      T = g_utf8_strdown(Text.c_str(), -1);
    else if (Tt == litehtml::text_transform_capitalize && !Text.empty())
      Text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Text[0])));
    if (T) {
      Text = T;
      g_free(T);
    }
  }
  void import_css(std::string& Text, const std::string& Url, std::string& BaseUrl) override
  {
    // The first 32 requests made while a host is attached go through, failed ones included;
    // further ones leave Text unchanged. This also ends a chain of sheets that import one another.
    if (!m_host || ++m_sheets > 32)
      return;
    const std::string Address = resolveUrl(BaseUrl.empty() ? m_base : BaseUrl, Url);
    const Resource R = m_host->fetchResource(Address, ResourceKind::StyleSheet, m_url);
    if (!R.ok)
      return;
    Text = decodeToUtf8(R.bytes, charsetOf(R.contentType));
    // Addresses inside the sheet are relative to where it was finally found, which may differ from
    // the address asked for after a redirect.
    BaseUrl = R.finalUrl;
  }
  void set_clip(const litehtml::position& Pos, const litehtml::border_radiuses&, bool,
                bool) override
  {
    // Clips form a stack matched by del_clip. Each drawing method applies the stack itself, so
    // nothing is set on the Cairo context here. Corner radii are not kept.
    m_clips.push_back(Pos);
  }
  void del_clip() override
  {
    if (!m_clips.empty())
      m_clips.pop_back();
  }
  void get_client_rect(litehtml::position& Client) const override
  {
    Client = litehtml::position(0, 0, m_viewW, m_viewH);
  }
  std::shared_ptr<litehtml::element>
  create_element(const char* TagName, const litehtml::string_map&,
                 const std::shared_ptr<litehtml::document>& Doc) override
  {
    const std::string Tag = TagName ? lower(TagName) : "";
    // The slot is the list's size before the element is added, which makes it the element's index.
    // The list keeps a plain pointer, valid as long as the document tree lives.
    if ((Tag == "iframe" || Tag == "frame") && m_frames.size() < kMaxFramesPerPage) {
      auto F = std::make_shared<FrameElement>(Doc, *this, static_cast<int>(m_frames.size()),
                                              Tag == "iframe");
      m_frames.push_back(F.get());
      return F;
    }
    if (Tag == "frameset")
      return std::make_shared<FramesetElement>(Doc, *this);
    // Null tells litehtml to create its built-in element for the tag.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& Media) const override
  {
    // Width and height follow the viewport, so WebDocument::layout stores the new size before it
    // has the media queries evaluated again.
    Media.type = litehtml::media_type_screen;
    Media.width = m_viewW;
    Media.height = m_viewH;
    Media.device_width = 1280;
    Media.device_height = 1024;
    Media.color = 8;
    Media.monochrome = 0;
    Media.color_index = 256;
    Media.resolution = 96;
  }
  void get_language(std::string& Language, std::string& Culture) const override
  {
    Language = "en";
    Culture = "";
  }

  // Cairo intersects successive clips, so the visible area is what all boxes on the stack have in
  // common. The caller must save before and restore after, as a clip cannot be widened otherwise.
  void applyClip(cairo_t* Cr) const
  {
    for (const litehtml::position& P : m_clips) {
      cairo_rectangle(Cr, P.x, P.y, P.width, P.height);
      cairo_clip(Cr);
    }
  }
  static void setColor(cairo_t* Cr, const litehtml::web_color& C)
  {
    cairo_set_source_rgba(Cr, C.red / 255.0, C.green / 255.0, C.blue / 255.0, C.alpha / 255.0);
  }

private:
  WebDocument& m_owner;
  // Not owned, and null once detached, so each use tests it first.
  DocumentHost* m_host;
  std::string m_url;
  std::string m_base;
  std::string m_title;
  PangoContext* m_pango = nullptr;
  std::map<std::string, ImageEntry> m_images;
  std::int64_t m_imageBytes = 0;
  int m_sheets = 0;
  std::vector<litehtml::position> m_clips;
  std::vector<FrameElement*> m_frames;
  // This size stands until the first layout call, so media queries evaluated while the page is
  // parsed see 800 by 600.
  int m_viewW = 800;
  int m_viewH = 600;
  cairo_t* m_cr = nullptr;
};

// The master style sheet is parsed once, on first use, and shared by all documents. The context is
// not destroyed, so no document can outlive it.
litehtml::context& sharedContext()
{
  static litehtml::context* Context = [] {
    auto* C = new litehtml::context;
    C->load_master_stylesheet(kMasterCss);
    return C;
  }();
  return *Context;
}

} // namespace

// ---- The document's own state ---------------------------------------------------

struct WebDocument::Impl {
  // The litehtml document keeps a plain pointer to the container, so the container must be created
  // earlier and destroyed later than the tree.
  std::unique_ptr<Container> container;
  litehtml::document::ptr document;
  // Elements with an href, in document order; linkCount and link index into this list.
  std::vector<ElementPtr> links;
  // The source is the resolved address to load. The document stays null until setFrameDocument
  // supplies one.
  struct Frame {
    std::string source;
    std::shared_ptr<WebDocument> document;
  };
  // Runs parallel to the container's frame list: the same index means the same frame in both.
  std::vector<Frame> frames;
  // Weak, because the parent holds its frames' documents strongly and a strong link back would
  // keep both alive for good.
  std::weak_ptr<WebDocument> parent;
  int scrollX = 0;
  int scrollY = 0;

  // The page itself is rendered first because that decides the frame boxes. Each frame's document
  // is then laid out to its box, which in turn relays out its own frames.
  void relayout()
  {
    if (!document)
      return;
    document->render(std::max(1, container->viewW()));
    for (std::size_t I = 0; I < frames.size(); ++I) {
      const litehtml::position P = container->frames()[I]->contentBox();
      if (frames[I].document)
        frames[I].document->layout(std::max(1, P.width), std::max(1, P.height));
    }
  }
  void drawFrame(cairo_t* Cr, int Slot, const litehtml::position& Box);
  // Looks for a background on the root, then on the body, and ends with white. A fully transparent
  // colour counts as none.
  litehtml::web_color canvasColor() const
  {
    const ElementPtr Root = document->root();
    auto Own = [](const ElementPtr& E) -> const litehtml::background* {
      const litehtml::background* B = E ? E->get_background(true) : nullptr;
      return B && B->m_color.alpha ? B : nullptr;
    };
    if (const auto* B = Own(Root))
      return B->m_color;
    for (std::size_t I = 0; Root && I < Root->get_children_count(); ++I) {
      const ElementPtr C = Root->get_child(static_cast<int>(I));
      if (tagOf(*C) == "body")
        if (const auto* B = Own(C))
          return B->m_color;
    }
    return litehtml::web_color(255, 255, 255);
  }
  void draw(cairo_t* Cr, int X, int Y, int W, int H) { draw(Cr, X, Y, W, H, scrollX, scrollY); }
  // X and Y place the view on the target, and the scroll position moves the page up and left
  // beneath it. With Y = 100 and a scroll of 250, a line at page position 300 is painted at 150.
  // The explicit scroll lets a caller paint another part without changing the stored position.
  void draw(cairo_t* Cr, int X, int Y, int W, int H, int ScrollX, int ScrollY)
  {
    cairo_save(Cr);
    cairo_rectangle(Cr, X, Y, W, H);
    cairo_clip(Cr);
    container->setCr(Cr);
    // The page's background covers the whole view, as the root's or else
    // the body's background does in every browser.
    const litehtml::web_color Canvas = canvasColor();
    Container::setColor(Cr, Canvas);
    cairo_paint(Cr);
    const litehtml::position Clip(X, Y, W, H);
    document->draw(reinterpret_cast<litehtml::uint_ptr>(Cr), X - ScrollX, Y - ScrollY, &Clip);
    cairo_restore(Cr);
  }
};

namespace {

// Hides the real source from litehtml's picture element and gives it a placeholder such as
// "lumivox-frame:3". Layout then asks get_image_size about that name and receives the frame's
// size, and nothing is fetched as a picture.
void FrameElement::set_attr(const char* Name, const char* Value)
{
  if (Name && Value && lower(Name) == "src") {
    m_source = Value;
    litehtml::el_image::set_attr(Name, ("lumivox-frame:" + std::to_string(m_slot)).c_str());
    return;
  }
  litehtml::el_image::set_attr(Name, Value);
}

void Container::get_image_size(const char* Src, const char* BaseUrl, litehtml::size& Sz)
{
  const std::string Key = imageKey(Src, BaseUrl);
  if (Key.rfind("lumivox-frame:", 0) == 0) {
    // The prefix is 14 characters long, so the slot number starts right after it.
    const int Slot = std::atoi(Key.c_str() + 14);
    if (Slot >= 0 && Slot < static_cast<int>(m_frames.size())) {
      Sz = m_frames[static_cast<std::size_t>(Slot)]->wanted();
      return;
    }
  }
  const auto It = m_images.find(Key);
  // A picture that failed to load has an entry of 0 by 0, the same answer as for an unknown one.
  if (It != m_images.end()) {
    Sz.width = It->second.width;
    Sz.height = It->second.height;
    return;
  }
  Sz.width = 0;
  Sz.height = 0;
}

void FrameElement::draw(litehtml::uint_ptr Hdc, int X, int Y, const litehtml::position*)
{
  // The element's position is relative to its parent, and X and Y carry the parent's offset on the
  // target, so their sum is where the frame is painted.
  litehtml::position Box = m_pos;
  Box.x += X;
  Box.y += Y;
  // The border the style gives (iframes), then the frame's page inside it.
  draw_background(Hdc, X, Y, nullptr);
  // Goes back through the owning document, because the frame's page is held there and not in the
  // element.
  m_owner.owner().impl().drawFrame(reinterpret_cast<cairo_t*>(Hdc), m_slot, Box);
}

// Replaces normal layout: children are placed in a grid, filled row by row. An outermost frameset
// takes the view height below its own top, at least 1; a nested one takes the height its outer
// cell gave it.
int FramesetElement::render(int X, int Y, int MaxWidth, bool)
{
  const int Height = m_cellH >= 0 ? m_cellH : std::max(1, m_owner.viewH() - Y);
  m_pos = litehtml::position(X, Y, MaxWidth, Height);
  const std::string Rows = attrOf(*this, "rows");
  const std::string Cols = attrOf(*this, "cols");
  const std::vector<int> RowSizes = splitSizes(Rows, Height);
  const std::vector<int> ColSizes = splitSizes(Cols, MaxWidth);
  std::size_t Cell = 0;
  for (std::size_t I = 0; I < m_children.size(); ++I) {
    const ElementPtr& C = m_children[I];
    const std::string Tag = tagOf(*C);
    // Other children, such as noframes or text, are passed over and use up no cell.
    if (Tag != "frame" && Tag != "frameset")
      continue;
    // With three columns, cell 4 falls in row 1, column 1, counting from 0.
    const std::size_t R = Cell / ColSizes.size();
    const std::size_t K = Cell % ColSizes.size();
    ++Cell;
    // Frames beyond the last cell are hidden from layout and drawing.
    if (R >= RowSizes.size()) {
      C->skip(true);
      continue;
    }
    int CX = 0;
    for (std::size_t J = 0; J < K; ++J)
      CX += ColSizes[J];
    int CY = 0;
    for (std::size_t J = 0; J < R; ++J)
      CY += RowSizes[J];
    // The cell size must be known before render is called below, which reads it. A frame beyond
    // the page's frame limit matches neither type and is rendered with just the column width.
    if (auto* F = dynamic_cast<FrameElement*>(C.get()))
      F->setCell(ColSizes[K], RowSizes[R]);
    else if (auto* S = dynamic_cast<FramesetElement*>(C.get()))
      S->setCellHeight(RowSizes[R]);
    C->render(CX, CY, ColSizes[K]);
  }
  return Height;
}

} // namespace

void WebDocument::Impl::drawFrame(cairo_t* Cr, int Slot, const litehtml::position& Box)
{
  if (Slot < 0 || Slot >= static_cast<int>(frames.size()))
    return;
  const auto& Doc = frames[static_cast<std::size_t>(Slot)].document;
  // A frame whose page has not been supplied is shown as a white box.
  if (!Doc || !Doc->m_impl->document) {
    cairo_save(Cr);
    cairo_rectangle(Cr, Box.x, Box.y, Box.width, Box.height);
    cairo_set_source_rgb(Cr, 1, 1, 1);
    cairo_fill(Cr);
    cairo_restore(Cr);
    return;
  }
  // White goes beneath the page first, so that a partly transparent page background does not let
  // the outer page show through.
  cairo_save(Cr);
  cairo_rectangle(Cr, Box.x, Box.y, Box.width, Box.height);
  cairo_set_source_rgb(Cr, 1, 1, 1);
  cairo_fill(Cr);
  cairo_restore(Cr);
  // The frame's page is drawn at its own stored scroll position, independent of the outer page.
  Doc->m_impl->draw(Cr, Box.x, Box.y, Box.width, Box.height);
  container->setCr(Cr);
}

// ---- Elements ---------------------------------------------------------------------

struct WebElement::Impl {
  // Holding the document keeps the tree and its container alive for as long as someone keeps the
  // element.
  std::shared_ptr<WebDocument> document;
  ElementPtr element;
};

WebElement::WebElement(std::unique_ptr<Impl> I) : m_impl(std::move(I)) {}
WebElement::~WebElement() = default;

std::string WebElement::tagName() const
{
  return tagOf(*m_impl->element);
}

bool WebElement::isAnchor() const
{
  return tagName() == "a";
}

std::string WebElement::attribute(const std::string& Name) const
{
  return attrOf(*m_impl->element, Name.c_str());
}

std::string WebElement::href() const
{
  const std::string H = attribute("href");
  // A missing or empty href gives an empty string; it is not resolved against the base.
  if (H.empty())
    return {};
  return resolveUrl(m_impl->document->impl().container->base(), H);
}

std::string WebElement::text() const
{
  std::string T;
  m_impl->element->get_text(T);
  return T;
}

// Keeps no focus state here; it reports the element to the host and does nothing once the document
// is detached.
void WebElement::focus()
{
  if (DocumentHost* H = m_impl->document->impl().container->host())
    H->elementFocused(*this);
}

namespace {

// The declarations of a style attribute, in order, "border" among them.
std::vector<std::pair<std::string, std::string>> declarations(const std::string& Style)
{
  // Splits "color: Red; BORDER : 1px solid" into ("color", "Red") and ("border", "1px solid"):
  // names are lowered, values keep their case. Pieces without a colon are dropped.
  std::vector<std::pair<std::string, std::string>> Out;
  std::size_t I = 0;
  while (I < Style.size()) {
    std::size_t End = Style.find(';', I);
    if (End == std::string::npos)
      End = Style.size();
    const std::string D = Style.substr(I, End - I);
    // The first colon alone separates name and value, so a value may contain colons itself.
    const auto Colon = D.find(':');
    if (Colon != std::string::npos) {
      auto Trim = [](std::string S) {
        const auto A = S.find_first_not_of(" \t\r\n");
        const auto B = S.find_last_not_of(" \t\r\n");
        return A == std::string::npos ? std::string() : S.substr(A, B - A + 1);
      };
      Out.emplace_back(lower(Trim(D.substr(0, Colon))), Trim(D.substr(Colon + 1)));
    }
    I = End + 1;
  }
  return Out;
}

} // namespace

// Reads the element's own style attribute, so a border that comes from a style sheet is not
// reported.
std::string WebElement::styleBorder() const
{
  for (const auto& [Name, Value] : declarations(attribute("style")))
    if (Name == "border")
      return Value;
  return {};
}

// Rewrites the style attribute with all earlier "border" declarations removed and the new one
// placed last, where it also overrides entries such as border-left. An empty Border just removes
// them.
void WebElement::setStyleBorder(const std::string& Border)
{
  auto D = declarations(attribute("style"));
  std::erase_if(D, [](const auto& P) { return P.first == "border"; });
  if (!Border.empty())
    D.emplace_back("border", Border);
  std::string Style;
  for (const auto& [Name, Value] : D)
    Style += Name + ": " + Value + "; ";
  auto& E = *m_impl->element;
  E.set_attr("style", Style.c_str());
  // Changing the attribute does not change the computed style. The style is gathered again and
  // parsed before the relayout, because a border's width alters the boxes; the host is told last,
  // when the new layout is complete.
  E.refresh_styles();
  E.parse_styles(true);
  WebDocument& Doc = *m_impl->document;
  Doc.impl().relayout();
  if (DocumentHost* H = Doc.impl().container->host())
    H->documentChanged(Doc);
}

// Gives the border box in page coordinates, without the scroll position, which is what
// scrollIntoView expects.
TRect WebElement::bounds() const
{
  auto& E = *m_impl->element;
  if (E.is_inline_box() || E.get_display() == litehtml::display_inline) {
    // An inline element is the line pieces it is cut into.
    litehtml::position::vector Boxes;
    // A link that wraps over two lines has two boxes, and the result is the smallest rectangle
    // around both. The boxes are relative to the parent, so its placement is added at the end.
    E.get_inline_boxes(Boxes);
    if (!Boxes.empty()) {
      const ElementPtr Parent = E.parent();
      const litehtml::position Origin = Parent ? Parent->get_placement() : litehtml::position();
      TRect R = Rect(Boxes[0].x, Boxes[0].y, Boxes[0].right(), Boxes[0].bottom());
      for (const litehtml::position& B : Boxes) {
        R.Left = std::min(R.Left, B.x);
        R.Top = std::min(R.Top, B.y);
        R.Right = std::max(R.Right, B.right());
        R.Bottom = std::max(R.Bottom, B.bottom());
      }
      return Rect(R.Left + Origin.x, R.Top + Origin.y, R.Right + Origin.x, R.Bottom + Origin.y);
    }
  }
  // For block elements, and inline ones without line boxes, the content box is grown by padding
  // and border: content at x = 20 with padding 4 and border 2 gives a left edge of 14.
  const litehtml::position P = m_impl->element->get_placement();
  const litehtml::margins B = m_impl->element->get_borders();
  const litehtml::margins Pad = m_impl->element->get_paddings();
  return Rect(P.x - B.left - Pad.left, P.y - B.top - Pad.top, P.right() + B.right + Pad.right,
              P.bottom() + B.bottom + Pad.bottom);
}

std::shared_ptr<WebDocument> WebElement::document() const
{
  return m_impl->document;
}

// ---- Documents --------------------------------------------------------------------

WebDocument::WebDocument() : m_impl(std::make_unique<Impl>()) {}
// The links share ownership of their elements, so they are released along with the tree.
WebDocument::~WebDocument()
{
  // The tree goes before the container it calls back.
  m_impl->links.clear();
  m_impl->document.reset();
}

// Returns null with a text in Message when the page is refused. On success the page is parsed but
// not laid out, and its frames have addresses but no documents; the caller lays it out and
// supplies them.
std::shared_ptr<WebDocument> WebDocument::create(const std::string& Html, const std::string& Url,
                                                 DocumentHost* Host, std::string& Message)
{
  if (!treeFits(Html, Message))
    return nullptr;
  std::shared_ptr<WebDocument> D(new WebDocument);
  // Must exist before the next call, since parsing already calls the container to create frames
  // and to fetch style sheets and pictures.
  D->m_impl->container = std::make_unique<Container>(*D, Host, Url);
  D->m_impl->document = litehtml::document::createFromUTF8(Html.c_str(), D->m_impl->container.get(),
                                                           &sharedContext());
  if (!D->m_impl->document || !D->m_impl->document->root()) {
    Message = "The page could not be read.";
    return nullptr;
  }
  // Links and frames in document order, walked without recursion; and how
  // deep tables (by their style) lie inside tables.
  std::vector<std::pair<ElementPtr, int>> Stack{{D->m_impl->document->root(), 0}};
  while (!Stack.empty()) {
    auto [E, Tables] = Stack.back();
    Stack.pop_back();
    const std::string Tag = tagOf(*E);
    // Tests for the attribute's presence, so an empty href still counts as a link.
    if ((Tag == "a" || Tag == "area") && E->get_attr("href"))
      D->m_impl->links.push_back(E);
    const litehtml::style_display Display = E->get_display();
    // The count belongs to this branch of the tree, so tables side by side do not add up. Twelve
    // levels are accepted and the thirteenth is refused.
    if (Display == litehtml::display_table || Display == litehtml::display_inline_table)
      ++Tables;
    if (Tables > kMaxTableNesting) {
      Message = "The page's tables lie too deep inside each other to be shown.";
      return nullptr;
    }
    // Pushed last to first, so the first child is taken off the stack first and the links come out
    // in document order.
    for (std::size_t I = E->get_children_count(); I-- > 0;)
      Stack.push_back({E->get_child(static_cast<int>(I)), Tables});
  }
  // Done after parsing, when the page's base is settled. The order of the container's list is
  // kept, which makes the indexes of both lists agree.
  for (FrameElement* F : D->m_impl->container->frames())
    D->m_impl->frames.push_back({F->source().empty()
                                     ? std::string("about:blank")
                                     : resolveUrl(D->m_impl->container->base(), F->source()),
                                 nullptr});
  return D;
}

const std::string& WebDocument::url() const
{
  return m_impl->container->url();
}

const std::string& WebDocument::title() const
{
  return m_impl->container->title();
}

// Derived from the page's own address and not from its base, so a base element cannot change which
// pages frameDocument lets it read.
std::string WebDocument::origin() const
{
  return Url::parse(url()).origin();
}

// The order matters: the viewport is stored first because the media queries read it, and they
// decide the styles that relayout uses. The final scrollBy moves nothing by itself but pulls the
// old scroll position back into the range of the new size.
void WebDocument::layout(int Width, int Height)
{
  m_impl->container->setViewport(std::max(1, Width), std::max(1, Height));
  m_impl->document->media_changed();
  m_impl->relayout();
  scrollBy(0, 0);
}

int WebDocument::viewportWidth() const
{
  return m_impl->container->viewW();
}

int WebDocument::viewportHeight() const
{
  return m_impl->container->viewH();
}

int WebDocument::contentWidth() const
{
  // Comes from the last render, so it has meaning only after layout.
  return m_impl->document->width();
}

int WebDocument::contentHeight() const
{
  return m_impl->document->height();
}

// Passed on to the documents in frames, so that no page inside this one keeps calling its host.
void WebDocument::detach()
{
  m_impl->container->detach();
  for (auto& F : m_impl->frames)
    if (F.document)
      F.document->detach();
}

int WebDocument::linkCount() const
{
  return static_cast<int>(m_impl->links.size());
}

// Makes a new handle on each call, so two handles for one link are different objects. The cast is
// needed because a const method gets a const pointer to itself, while the handle allows changes.
std::shared_ptr<WebElement> WebDocument::link(int Index) const
{
  if (Index < 0 || Index >= linkCount())
    return nullptr;
  auto I = std::make_unique<WebElement::Impl>();
  I->document = std::const_pointer_cast<WebDocument>(shared_from_this());
  I->element = m_impl->links[static_cast<std::size_t>(Index)];
  return std::make_shared<WebElement>(std::move(I));
}

// Returns matches in document order, by the same reversed stack as in create.
std::vector<std::shared_ptr<WebElement>> WebDocument::elementsByTag(const std::string& Tag) const
{
  std::vector<std::shared_ptr<WebElement>> Out;
  std::vector<ElementPtr> Stack{m_impl->document->root()};
  const std::string Want = lower(Tag);
  while (!Stack.empty()) {
    ElementPtr E = Stack.back();
    Stack.pop_back();
    if (tagOf(*E) == Want) {
      auto I = std::make_unique<WebElement::Impl>();
      I->document = std::const_pointer_cast<WebDocument>(shared_from_this());
      I->element = E;
      Out.push_back(std::make_shared<WebElement>(std::move(I)));
    }
    for (std::size_t K = E->get_children_count(); K-- > 0;)
      Stack.push_back(E->get_child(static_cast<int>(K)));
  }
  return Out;
}

// Finds the target of a fragment: the first element in document order with this id, or an anchor
// with this name. The comparison is case-sensitive.
std::shared_ptr<WebElement> WebDocument::find(const std::string& IdOrName) const
{
  // Elements without an id read as "", so an empty name would match the first of them.
  if (IdOrName.empty())
    return nullptr;
  std::vector<ElementPtr> Stack{m_impl->document->root()};
  while (!Stack.empty()) {
    ElementPtr E = Stack.back();
    Stack.pop_back();
    if (attrOf(*E, "id") == IdOrName || (tagOf(*E) == "a" && attrOf(*E, "name") == IdOrName)) {
      auto I = std::make_unique<WebElement::Impl>();
      I->document = std::const_pointer_cast<WebDocument>(shared_from_this());
      I->element = E;
      return std::make_shared<WebElement>(std::move(I));
    }
    for (std::size_t K = E->get_children_count(); K-- > 0;)
      Stack.push_back(E->get_child(static_cast<int>(K)));
  }
  return nullptr;
}

int WebDocument::frameCount() const
{
  return static_cast<int>(m_impl->frames.size());
}

std::string WebDocument::frameSource(int Index) const
{
  if (Index < 0 || Index >= frameCount())
    return {};
  return m_impl->frames[static_cast<std::size_t>(Index)].source;
}

// Leaves out the origin test of frameDocument, for uses such as passing on a click, which must
// work for pages of other sites too.
std::shared_ptr<WebDocument> WebDocument::frameDocumentUnchecked(int Index) const
{
  if (Index < 0 || Index >= frameCount())
    return nullptr;
  return m_impl->frames[static_cast<std::size_t>(Index)].document;
}

std::shared_ptr<WebDocument> WebDocument::frameDocument(int Index) const
{
  auto D = frameDocumentUnchecked(Index);
  // Another site's page is not readable from here.
  if (!D || D->origin() != origin())
    return nullptr;
  return D;
}

// A null document empties the frame. The new page is laid out to the frame's current box, so this
// page should have been laid out before; otherwise the frame's page gets its proper size at the
// next relayout.
void WebDocument::setFrameDocument(int Index, std::shared_ptr<WebDocument> Document)
{
  if (Index < 0 || Index >= frameCount())
    return;
  if (Document) {
    Document->m_impl->parent = weak_from_this();
    const litehtml::position P =
        m_impl->container->frames()[static_cast<std::size_t>(Index)]->contentBox();
    Document->layout(std::max(1, P.width), std::max(1, P.height));
  }
  m_impl->frames[static_cast<std::size_t>(Index)].document = std::move(Document);
}

// In page coordinates without the scroll position, as click compares them after adding the scroll.
TRect WebDocument::frameBounds(int Index) const
{
  if (Index < 0 || Index >= frameCount())
    return {};
  FrameElement* F = m_impl->container->frames()[static_cast<std::size_t>(Index)];
  const litehtml::position P = F->get_placement();
  return Rect(P.x, P.y, P.right(), P.bottom());
}

// Null for a top page, and also when the parent has been destroyed.
std::shared_ptr<WebDocument> WebDocument::parentDocument() const
{
  return m_impl->parent.lock();
}

TPoint WebDocument::scrollPosition() const
{
  return {m_impl->scrollX, m_impl->scrollY};
}

// Tells whether the view really moved. At the lower end of the page, scrolling further down is cut
// back to the same position and gives false.
bool WebDocument::scrollBy(int Dx, int Dy)
{
  const TPoint Before = scrollPosition();
  scrollTo(m_impl->scrollX + Dx, m_impl->scrollY + Dy);
  return scrollPosition() != Before;
}

void WebDocument::scrollTo(int X, int Y)
{
  // A page 2000 high in a view of 600 can scroll to 1400 at most; one that fits cannot scroll at
  // all.
  const int MaxX = std::max(0, contentWidth() - viewportWidth());
  const int MaxY = std::max(0, contentHeight() - viewportHeight());
  m_impl->scrollX = std::clamp(X, 0, MaxX);
  m_impl->scrollY = std::clamp(Y, 0, MaxY);
}

// Moves the view no further than needed. The far edge is handled first and the near edge second,
// so a rectangle larger than the view shows its start: with a view of 600 at 0, a range of 100 to
// 900 first gives 300 and then 100.
void WebDocument::scrollIntoView(const TRect& R)
{
  int X = m_impl->scrollX;
  int Y = m_impl->scrollY;
  if (R.Bottom > Y + viewportHeight())
    Y = R.Bottom - viewportHeight();
  if (R.Top < Y)
    Y = R.Top;
  if (R.Right > X + viewportWidth())
    X = R.Right - viewportWidth();
  if (R.Left < X)
    X = R.Left;
  scrollTo(X, Y);
}

void WebDocument::paint(Image& Target)
{
  paint(Target, scrollPosition());
}

// Paints straight into the image's memory through a Cairo surface that does not own it. The given
// scroll is used as it stands and the stored position is left alone. The target's size sets the
// painted area but does not change the layout.
void WebDocument::paint(Image& Target, TPoint Scroll)
{
  if (Target.empty())
    return;
  cairo_surface_t* S = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(Target.data()), CAIRO_FORMAT_ARGB32, Target.width(),
      Target.height(), Target.strideBytes());
  cairo_t* Cr = cairo_create(S);
  cairo_set_source_rgb(Cr, 1, 1, 1);
  cairo_paint(Cr);
  m_impl->draw(Cr, 0, 0, Target.width(), Target.height(), Scroll.X, Scroll.Y);
  cairo_destroy(Cr);
  // Finishes any pending drawing, so the pixels are complete when the caller reads the image.
  cairo_surface_flush(S);
  cairo_surface_destroy(S);
}

// X and Y are relative to the view and become page coordinates by adding the scroll. The result
// tells whether litehtml reported a handled click; a click on a frame returns the answer of the
// frame's page.
bool WebDocument::click(int X, int Y)
{
  const int DocX = X + m_impl->scrollX;
  const int DocY = Y + m_impl->scrollY;
  for (int I = 0; I < frameCount(); ++I) {
    const TRect B = frameBounds(I);
    if (DocX >= B.Left && DocX < B.Right && DocY >= B.Top && DocY < B.Bottom) {
      // The child expects view coordinates and adds its own scroll. A click at 150 with a scroll
      // of 250 is page position 400, and a frame starting at 300 receives 100.
      if (auto D = frameDocumentUnchecked(I))
        return D->click(DocX - B.Left, DocY - B.Top);
      // An empty frame still swallows the click, so nothing on the outer page reacts.
      return false;
    }
  }
  litehtml::position::vector Redraw;
  // litehtml acts on the element under the pointer, so the pointer is moved there first, then
  // pressed and released. The release is what leads to on_anchor_click for a link. The areas to
  // redraw are not used.
  m_impl->document->on_mouse_over(DocX, DocY, X, Y, Redraw);
  m_impl->document->on_lbutton_down(DocX, DocY, X, Y, Redraw);
  return m_impl->document->on_lbutton_up(DocX, DocY, X, Y, Redraw);
}

} // namespace lumivox::web
