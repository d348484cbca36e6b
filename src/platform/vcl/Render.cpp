#include "platform/vcl/Render.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"

#include <exception>

namespace lumivox {
namespace {

void paintOne(TControl& control, TCanvas& canvas, TPoint client, const TRect& bounds,
              const TRect& clip)
{
  canvas.setOrigin(client);
  canvas.setClip(clip);
  canvas.Brush = TBrush{control.Color(), bsSolid};
  canvas.Pen = TPen{};
  canvas.Font = control.Font();
  canvas.PenPos = {};
  // Windowed controls erase their background as windows do before painting.
  if (dynamic_cast<TWinControl*>(&control) && !control.Transparent)
    canvas.FillRect(OffsetRect(bounds, -client.X, -client.Y));
  try {
    control.paintSelf(canvas);
  } catch (const std::exception& e) {
    if (!Application)
      throw;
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
    TPoint client{parentClient.X + origin.X - parentOrigin.X,
                  parentClient.Y + origin.Y - parentOrigin.Y};
    paintOne(*child, canvas, client, bounds, clip);
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      TRect clientClip = IntersectRect(
          clip, Bounds(client.X, client.Y, child->ClientWidth(), child->ClientHeight()));
      if (!clientClip.IsEmpty())
        paintChildren(*windowed, canvas, client, clientClip);
    }
  }
}

} // namespace

void paintForm(TForm& form, TCanvas& canvas)
{
  const TPoint savedOrigin = canvas.origin();
  const TRect client = Bounds(0, 0, form.ClientWidth(), form.ClientHeight());
  const TPoint base = savedOrigin;
  TRect clip = OffsetRect(client, base.X, base.Y);
  paintOne(form, canvas, base, clip, clip);
  paintChildren(form, canvas, base, clip);
  canvas.setOrigin(savedOrigin);
  canvas.clearClip();
}

Image renderForm(TForm& form)
{
  Image image;
  renderFormInto(form, image);
  return image;
}

void renderFormInto(TForm& form, Image& image)
{
  if (image.width() != form.ClientWidth() || image.height() != form.ClientHeight())
    image = Image(form.ClientWidth(), form.ClientHeight(), form.Color());
  else if (form.Transparent)
    image.fill(form.Color()); // an opaque form fills its client itself
  if (image.empty())
    return;
  TCanvas canvas(image);
  paintForm(form, canvas);
}

void renderToPng(TForm& form, const std::string& path)
{
  renderForm(form).savePng(path);
}

void renderInto(TForm& form, TCanvas& canvas, const TRect& R)
{
  canvas.StretchDraw(R, renderForm(form));
}

void paintFrame(TForm& form, TCanvas& canvas)
{
  const TRect outer = form.BoundsRect();
  const TPoint origin = form.ClientOrigin();
  const TRect inner = Bounds(origin.X, origin.Y, form.ClientWidth(), form.ClientHeight());
  if (inner == outer || form.Parent())
    return;
  const TPoint saved = canvas.origin();
  canvas.clearClip();
  canvas.Brush = TBrush{clBtnFace, bsSolid};
  canvas.Pen = TPen{clWindowFrame, 1, psSolid};
  canvas.Rectangle(outer);
  const int frame = inner.Left - outer.Left;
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
  const TPoint screenOrigin{-area.Left, -area.Top};
  for (TForm* form : Screen->zOrder()) {
    canvas.setOrigin(screenOrigin);
    paintFrame(*form, canvas);
    const TPoint client = form->ClientOrigin();
    canvas.setOrigin({client.X - area.Left, client.Y - area.Top});
    paintForm(*form, canvas);
  }
  return image;
}

} // namespace lumivox
