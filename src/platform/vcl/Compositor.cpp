#include "platform/vcl/Compositor.h"

#include "platform/backend/Backend.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Render.h"
#include "platform/vcl/Screen.h"

#include <algorithm>
#include <cstring>

namespace lumivox {
namespace {

TRect clientRectOnScreen(const TForm& form)
{
  const TPoint origin = form.ClientOrigin();
  return Bounds(origin.X, origin.Y, form.ClientWidth(), form.ClientHeight());
}

// The screen around the forms while the window covers it: plain and dark, so
// that the forms stand out and nothing there looks like a button.
constexpr TColor kGround = static_cast<TColor>(0x202020);

} // namespace

Compositor::~Compositor()
{
  m_backend.forgetPicture(); // the window shows from our pictures
}

void Compositor::painted(TForm& form, const std::vector<TRect>* areas)
{
  ++m_paints[&form];
  if (!m_backend.showsWindow())
    return;
  // The picture holds the form's last one: only what changed is painted.
  const std::vector<TRect> parts = renderFormInto(form, m_pictures[&form], areas);
  TForm* host = pickHost();
  if (!host)
    return;
  // A form that passes by itself (a splash while the program loads) is not
  // the picture asked for: the main form's, or a modal one's the user must answer.
  const bool lasting = &form == host && (host == Application->MainForm() || host->Modal());
  show(*host, lasting, &form, &parts);
}

void Compositor::formHidden(TForm& form)
{
  m_paints.erase(&form);
  if (m_host == &form) {
    m_backend.forgetPicture(); // the window may show from its picture
    m_shownInHost = false;
  }
  m_pictures.erase(&form);
  m_shownArea = {}; // what lay under it shows again: the next frame goes whole
  m_shownComposed = false;
  if (m_host == &form)
    m_host = nullptr;
  if (!Application || Application->ComponentState().Contains(csDestroying) || !m_windowShown)
    return;
  TForm* host = pickHost();
  if (!host || host == &form) {
    m_backend.hideWindow();
    return;
  }
  show(*host, false);
}

int Compositor::paints(const TForm& form) const
{
  auto it = m_paints.find(&form);
  return it == m_paints.end() ? 0 : it->second;
}

TForm* Compositor::pickHost() const
{
  if (!Application || !Screen)
    return nullptr;
  TForm* main = Application->MainForm();
  if (main && main->onScreen())
    return main;
  std::vector<TForm*> order = Screen->zOrder();
  return order.empty() ? nullptr : order.back();
}

// The window takes the host's place and shows it with the other forms over it.
void Compositor::show(TForm& host, bool lasting, const TForm* repainted,
                      const std::vector<TRect>* repaintedParts)
{
  const TRect client = clientRectOnScreen(host);
  std::vector<TRect> others;
  for (TForm* other : Screen->zOrder())
    if (other != &host)
      others.push_back(other->BoundsRect());
  backend::WindowPicture picture;
  picture.area = windowArea(client, others, Screen->Width(), Screen->Height());
  const bool expanded = picture.area != client;
  picture.borderless = expanded || host.BorderStyle() == bsNone;
  picture.title = ansiToUtf8(host.Caption(), ansiCodePage());
  picture.lasting = lasting;
  const bool sameHost = m_host == &host;
  m_host = &host;
  if (!m_pictures.count(&host)) {
    renderFormInto(host, m_pictures[&host]);
    repainted = &host;
    repaintedParts = nullptr;
  }
  const Image& hostPicture = m_pictures[&host];
  // The host alone fills the window: its picture is the frame as it stands.
  const bool alone = !expanded && others.empty() && hostPicture.width() == picture.area.Width() &&
                     hostPicture.height() == picture.area.Height();
  if (alone) {
    // The window shows the host's last picture: what changed since is what
    // the host's repaint painted.
    picture.whole = !m_shownInHost || !sameHost || picture.area != m_shownArea ||
                    repainted != &host || !repaintedParts;
    if (!picture.whole)
      picture.damage = *repaintedParts;
    m_shownInHost = true;
    m_shownComposed = false;
    picture.image = &hostPicture;
    // Frames of forms over the host are composed only while there are any.
    m_shown = Image();
    m_frame = Image();
    m_region = Image();
  } else {
    Layout now = layout(picture.area, expanded);
    const int w = std::max(picture.area.Width(), 1);
    const int h = std::max(picture.area.Height(), 1);
    // Only a form over the host was repainted and nothing else moved or
    // changed its frame: the frame differs from the one shown only within
    // that form's bounds, so only those are composed anew.
    const bool partial = repainted && repainted != &host && m_shownComposed && !m_shownInHost &&
                         m_windowShown && picture.area == m_shownArea && m_shown.width() == w &&
                         m_shown.height() == h && now == m_composed;
    if (partial) {
      const TRect part =
          IntersectRect(OffsetRect(repainted->BoundsRect(), -picture.area.Left, -picture.area.Top),
                        Bounds(0, 0, w, h));
      picture.whole = false;
      if (!part.IsEmpty()) {
        compose(m_region, OffsetRect(part, picture.area.Left, picture.area.Top), expanded);
        std::uint32_t* at = m_shown.data() + std::size_t(part.Top) * w + part.Left;
        picture.damage =
            changedBands(at, w, m_region.data(), m_region.width(), part.Width(), part.Height());
        for (TRect& r : picture.damage)
          r = OffsetRect(r, part.Left, part.Top);
        for (int y = 0; y < part.Height(); ++y)
          std::memcpy(at + std::size_t(y) * w, m_region.data() + std::size_t(y) * part.Width(),
                      std::size_t(part.Width()) * 4);
      }
    } else {
      compose(m_frame, picture.area, expanded);
      // While the host was alone the window showed its picture, unless the
      // host has just been painted over that.
      const Image& before = m_shownInHost ? hostPicture : m_shown;
      picture.whole = picture.area != m_shownArea || before.width() != m_frame.width() ||
                      before.height() != m_frame.height() || (m_shownInHost && repainted == &host);
      if (!picture.whole)
        picture.damage = changedRects(before, m_frame);
      // The composed frame moves into m_shown (m_frame is composed whole
      // every time).
      std::swap(m_shown, m_frame);
      m_composed = std::move(now);
    }
    m_shownInHost = false;
    m_shownComposed = true;
    picture.image = &m_shown;
  }
  m_shownArea = picture.area;
  if (!m_windowShown)
    picture.whole = true;
  m_backend.showWindow(picture);
  m_windowShown = true;
}

Compositor::Layout Compositor::layout(const TRect& area, bool expanded) const
{
  Layout result;
  result.host = m_host;
  result.area = area;
  result.expanded = expanded;
  result.ground = expanded ? kGround : m_host->Color();
  for (TForm* form : Screen->zOrder()) {
    auto found = m_pictures.find(form);
    if (found == m_pictures.end())
      continue;
    const TPoint origin = form->ClientOrigin();
    result.layers.push_back(
        Layer{form, form->BoundsRect(),
              Bounds(origin.X, origin.Y, form->ClientWidth(), form->ClientHeight()),
              found->second.width(), found->second.height(), form->Parent() == nullptr,
              form->Active(), form->Caption(), form->Font()});
  }
  return result;
}

// The host's picture with the other forms on the screen drawn over it at
// their places, each with a plain frame and caption bar; on the whole screen
// the host gets its frame too, the window manager's being gone.
void Compositor::compose(Image& image, const TRect& area, bool expanded) const
{
  const int w = std::max(area.Width(), 1);
  const int h = std::max(area.Height(), 1);
  const TColor ground = expanded ? kGround : m_host->Color();
  if (image.width() != w || image.height() != h)
    image = Image(w, h, ground);
  else
    image.fill(ground);
  TCanvas canvas(image);
  for (TForm* form : Screen->zOrder()) {
    auto found = m_pictures.find(form);
    if (found == m_pictures.end())
      continue;
    const TRect client = clientRectOnScreen(*form);
    if (form != m_host || expanded) {
      canvas.setOrigin({-area.Left, -area.Top});
      paintFrame(*form, canvas);
      canvas.setOrigin({});
    }
    canvas.Draw(client.Left - area.Left, client.Top - area.Top, found->second);
  }
}

std::vector<TRect> changedRects(const Image& before, const Image& after)
{
  const int w = after.width();
  const int h = after.height();
  if (before.width() != w || before.height() != h) {
    std::vector<TRect> rects;
    if (!after.empty())
      rects.push_back(Bounds(0, 0, w, h));
    return rects;
  }
  return changedBands(before.data(), w, after.data(), w, w, h);
}

TRect windowArea(const TRect& hostClient, const std::vector<TRect>& otherForms, int screenWidth,
                 int screenHeight)
{
  for (const TRect& other : otherForms)
    if (other.Left < hostClient.Left || other.Top < hostClient.Top ||
        other.Right > hostClient.Right || other.Bottom > hostClient.Bottom)
      return Bounds(0, 0, screenWidth, screenHeight);
  return hostClient;
}

} // namespace lumivox
