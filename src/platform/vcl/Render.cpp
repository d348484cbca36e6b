/*
 * Paints forms onto a canvas: paintOne draws a single control, paintChildren recurses through the
 * windowed ones in paint order, and paintFormPart runs both for one rectangle of the client.
 * Whole, partial, scaled and screen pictures all pass through paintFormPart, so a partial picture
 * can be compared with a whole one. Each level hands down its client position on the canvas and a
 * clip that can only shrink. The canvas is shared state: paintOne sets its origin, limit and tools
 * anew for each control.
 */
#include "platform/vcl/Render.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>

namespace lumivox {
namespace {

// The parts of `from` outside `hole`.
void subtract(std::vector<TRect>& from, const TRect& hole)
{
  std::vector<TRect> left;
  for (const TRect& r : from) {
    const TRect common = IntersectRect(r, hole);
    if (common.IsEmpty()) {
      left.push_back(r);
      continue;
    }
    // Full-width strips above and below the common part, then what is left and right of it between
    // them, so the pieces never overlap. Taking (2,3)-(5,6) out of (0,0)-(10,10) leaves
    // (0,0)-(10,3), (0,6)-(10,10), (0,3)-(2,6) and (5,3)-(10,6).
    const TRect pieces[] = {Rect(r.Left, r.Top, r.Right, common.Top),
                            Rect(r.Left, common.Bottom, r.Right, r.Bottom),
                            Rect(r.Left, common.Top, common.Left, common.Bottom),
                            Rect(common.Right, common.Top, r.Right, common.Bottom)};
    for (const TRect& piece : pieces)
      if (!piece.IsEmpty())
        left.push_back(piece);
  }
  from.swap(left);
}

// Windowed controls erase their background as windows do before painting,
// except where a child covers it: that is painted over anyway.
void eraseBackground(TWinControl& control, TCanvas& canvas, TPoint client, const TRect& bounds,
                     const TRect& clip)
{
  std::vector<TRect> bare{IntersectRect(bounds, clip)};
  const TRect clientArea =
      Bounds(client.X, client.Y, control.ClientWidth(), control.ClientHeight());
  // Past a few dozen pieces one fill of the whole is cheaper.
  constexpr std::size_t kMostPieces = 64;
  for (TControl* child : control.paintOrder()) {
    if (!child->coversBounds())
      continue;
    // A child hides its parent's background only inside the client area, because paintChildren
    // clips it there. Without this cut, a child reaching over the parent's border would leave that
    // strip unerased.
    subtract(bare, IntersectRect(Bounds(client.X + child->Left(), client.Y + child->Top(),
                                        child->Width(), child->Height()),
                                 clientArea));
    if (bare.size() > kMostPieces) {
      bare.assign(1, IntersectRect(bounds, clip));
      break;
    }
  }
  // The pieces are in canvas coordinates, while FillRect counts from the origin, which paintOne
  // has set to the control's client corner.
  for (const TRect& r : bare)
    canvas.FillRect(OffsetRect(r, -client.X, -client.Y));
}

void paintOne(TControl& control, TCanvas& canvas, TPoint client, const TRect& bounds,
              const TRect& clip)
{
  // Origin and tools are reset for each control, so nothing that one Paint leaves behind reaches
  // the next. The clip is in canvas coordinates and does not move with the origin.
  canvas.setOrigin(client);
  canvas.setLimit(clip);
  canvas.Brush = TBrush{control.Color(), bsSolid};
  canvas.Pen = TPen{};
  canvas.Font = control.Font();
  canvas.PenPos = {};
  auto* windowed = dynamic_cast<TWinControl*>(&control);
  if (windowed && !control.Transparent)
    eraseBackground(*windowed, canvas, client, bounds, clip);
  try {
    control.paintSelf(canvas);
  } catch (const std::exception& e) {
    // With no Application there is nothing to report the exception to, so it goes on to the
    // caller.
    if (!Application)
      throw;
    // What it covers was not erased: it shows its parent's face, not an
    // old picture.
    if (control.coversBounds() && control.Parent()) {
      canvas.Brush = TBrush{control.Parent()->Color(), bsSolid};
      canvas.FillRect(OffsetRect(bounds, -client.X, -client.Y));
    }
    Application->HandleException(e);
  }
}

// parentClient: where the parent's client (0, 0) lies on the canvas.
void paintChildren(TWinControl& parent, TCanvas& canvas, TPoint parentClient,
                   const TRect& parentClip)
{
  const TPoint parentOrigin = parent.ClientOrigin();
  for (TControl* child : parent.paintOrder()) {
    TRect bounds = Bounds(parentClient.X + child->Left(), parentClient.Y + child->Top(),
                          child->Width(), child->Height());
    TRect clip = IntersectRect(bounds, parentClip);
    if (clip.IsEmpty())
      continue;
    const TPoint origin = child->ClientOrigin();
    // The two client origins share one coordinate system, so their difference is the child's
    // client offset in the parent, its border included. With the parent's client at canvas x 10, a
    // child at Left 20 with a 2-pixel border has bounds from x 30 but its client from x 32.
    TPoint client{parentClient.X + origin.X - parentOrigin.X,
                  parentClient.Y + origin.Y - parentOrigin.Y};
    paintOne(*child, canvas, client, bounds, clip);
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      // Grandchildren are clipped to the client area and not to the bounds, which keeps them off
      // the child's border.
      TRect clientClip = IntersectRect(
          clip, Bounds(client.X, client.Y, child->ClientWidth(), child->ClientHeight()));
      if (!clientClip.IsEmpty())
        paintChildren(*windowed, canvas, client, clientClip);
    }
  }
}

// part: of the client, in client coordinates.
void paintFormPart(TForm& form, TCanvas& canvas, const TRect& part)
{
  const TPoint savedOrigin = canvas.origin();
  const TRect client = Bounds(0, 0, form.ClientWidth(), form.ClientHeight());
  const TPoint base = savedOrigin;
  // The origin the caller set is where the client's corner lies on the canvas. The part is cut to
  // the client first and then moved there, since paintOne expects a clip in canvas coordinates.
  const TRect clip = OffsetRect(IntersectRect(part, client), base.X, base.Y);
  if (!clip.IsEmpty()) {
    paintOne(form, canvas, base, OffsetRect(client, base.X, base.Y), clip);
    paintChildren(form, canvas, base, clip);
  }
  canvas.setOrigin(savedOrigin);
  canvas.clearLimit();
}

// The topmost control under a point of the client, for the report of a
// partial picture gone wrong.
std::string controlAt(TWinControl& parent, TPoint at)
{
  std::string found;
  for (TControl* child : parent.paintOrder()) {
    if (!Bounds(child->Left(), child->Top(), child->Width(), child->Height()).Contains(at))
      continue;
    // Later children in the paint order lie on top, so a later hit replaces an earlier one. For a
    // windowed child the search goes on inside it, with the point converted to its client
    // coordinates, and the names are joined outermost first with " > ".
    found = typeid(*child).name() + std::string(" '") + child->Name.c_str() + "'";
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      const TPoint origin = windowed->ClientOrigin();
      const TPoint parentOrigin = parent.ClientOrigin();
      std::string inner = controlAt(
          *windowed, {at.X - (origin.X - parentOrigin.X), at.Y - (origin.Y - parentOrigin.Y)});
      if (!inner.empty())
        found += " > " + inner;
    }
  }
  return found;
}

void checkAgainstWhole(TForm& form, const Image& partial, const std::vector<TRect>& areas)
{
  // Starts from the form's Color, the same ground renderFormInto lays under a transparent form, so
  // that the two pictures differ only by what was painted.
  Image whole(partial.width(), partial.height(), form.Color());
  TCanvas canvas(whole);
  paintForm(form, canvas);
  const std::size_t w = std::size_t(whole.width());
  for (int y = 0; y < whole.height(); ++y) {
    const std::uint32_t* a = whole.data() + y * w;
    const std::uint32_t* b = partial.data() + y * w;
    // Rows are compared whole, at four bytes a pixel. Only a row known to differ is searched, so
    // the loop below needs no bound of its own: it must stop within the row.
    if (std::memcmp(a, b, w * 4) == 0)
      continue;
    int x = 0;
    while (a[x] == b[x])
      ++x;
    std::string painted;
    for (const TRect& r : areas)
      painted += " (" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" +
                 std::to_string(r.Right) + "," + std::to_string(r.Bottom) + ")";
    std::fprintf(stderr,
                 "A partial picture of form '%s' differs from a whole one at %d,%d (%s); "
                 "painted:%s\n",
                 form.Name.c_str(), x, y, controlAt(form, {x, y}).c_str(), painted.c_str());
    std::abort();
  }
}

bool checkingPaint()
{
  // The environment is read once, on the first call; unset, empty and "0" all leave the check off.
  static const bool on = [] {
    const char* value = std::getenv("LUMIVOX_CHECK_PAINT");
    return value && *value && std::string(value) != "0";
  }();
  return on;
}

} // namespace

void paintForm(TForm& form, TCanvas& canvas)
{
  paintFormPart(form, canvas, Bounds(0, 0, form.ClientWidth(), form.ClientHeight()));
}

Image renderForm(TForm& form)
{
  Image image;
  renderFormInto(form, image);
  return image;
}

std::vector<TRect> renderFormInto(TForm& form, Image& image, const std::vector<TRect>* areas)
{
  const TRect client = Bounds(0, 0, form.ClientWidth(), form.ClientHeight());
  const bool sameSize = image.width() == client.Width() && image.height() == client.Height();
  std::vector<TRect> parts;
  // Areas count only while the image still has the client's size; otherwise the whole client
  // becomes the single part. An empty list of areas with a matching size paints nothing and
  // returns no parts.
  if (areas && sameSize) {
    for (const TRect& area : *areas) {
      const TRect part = IntersectRect(area, client);
      if (!part.IsEmpty())
        parts.push_back(part);
    }
  } else if (!client.IsEmpty()) {
    parts.push_back(client);
  }
  if (!sameSize)
    image = Image(client.Width(), client.Height(), form.Color());
  if (image.empty())
    return {};
  TCanvas canvas(image);
  for (const TRect& part : parts) {
    // paintOne does not erase behind a transparent form, so without this fill the pixels of the
    // last picture would show through.
    if (form.Transparent) {
      // an opaque form fills its client itself
      canvas.setClip(part);
      canvas.Brush = TBrush{form.Color(), bsSolid};
      canvas.FillRect(part);
      canvas.clearClip();
    }
    paintFormPart(form, canvas, part);
  }
  if (areas && sameSize && checkingPaint())
    checkAgainstWhole(form, image, parts);
  return parts;
}

void renderToPng(TForm& form, const std::string& path)
{
  renderForm(form).savePng(path);
}

void renderInto(TForm& form, TCanvas& canvas, const TRect& R)
{
  // The form is painted at its own pixel size and then stretched as a picture, so its text scales
  // as pixels and is not laid out again for R.
  canvas.StretchDraw(R, renderForm(form));
}

void paintFrame(TForm& form, TCanvas& canvas)
{
  const TRect outer = form.BoundsRect();
  const TPoint origin = form.ClientOrigin();
  const TRect inner = Bounds(origin.X, origin.Y, form.ClientWidth(), form.ClientHeight());
  // Equal rectangles mean there is no border to draw; a form placed inside another control gets no
  // frame either.
  if (inner == outer || form.Parent())
    return;
  const TPoint saved = canvas.origin();
  canvas.clearClip();
  canvas.Brush = TBrush{clBtnFace, bsSolid};
  canvas.Pen = TPen{clWindowFrame, 1, psSolid};
  canvas.Rectangle(outer);
  const int frame = inner.Left - outer.Left;
  // The left border's width stands for the frame's thickness at the top as well, and only a top
  // more than 2 pixels deeper holds a caption bar. With a frame of 4 and a top of 24, the bar runs
  // from 4 to 23 and leaves one line above the client.
  if (inner.Top - outer.Top > frame + 2) {
    TRect bar = Rect(inner.Left, outer.Top + frame, inner.Right, inner.Top - 1);
    canvas.Brush.Color = form.Active() ? clActiveCaption : clInactiveCaption;
    canvas.FillRect(bar);
    canvas.Brush.Style = bsClear;
    canvas.Font = form.Font();
    canvas.Font.Color = clCaptionText;
    canvas.Font.Style = fsBold;
    TRect text = Rect(bar.Left + 4, bar.Top, bar.Right - 4, bar.Bottom);
    canvas.drawText(form.Caption(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  canvas.setOrigin(saved);
}

Image renderScreen(const TRect& area)
{
  Image image(area.Width(), area.Height(), clBackground);
  if (image.empty() || !Screen)
    return image;
  TCanvas canvas(image);
  // Puts the area's corner on pixel (0, 0): for an area at (100, 50), a form at (130, 70) begins
  // at (30, 20).
  const TPoint screenOrigin{-area.Left, -area.Top};
  for (TForm* form : Screen->zOrder()) {
    // The origin is set twice for each form, because paintFrame draws in screen coordinates and
    // paintForm from the client's corner.
    canvas.setOrigin(screenOrigin);
    paintFrame(*form, canvas);
    const TPoint client = form->ClientOrigin();
    canvas.setOrigin({client.X - area.Left, client.Y - area.Top});
    paintForm(*form, canvas);
  }
  return image;
}

} // namespace lumivox
