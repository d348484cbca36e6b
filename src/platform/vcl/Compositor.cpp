#include "platform/vcl/Compositor.h"

#include "platform/backend/Backend.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Render.h"
#include "platform/vcl/Screen.h"

#include <algorithm>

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

void Compositor::painted(TForm& form)
{
  ++m_paints[&form];
  if (!m_backend.showsWindow())
    return;
  m_pictures[&form] = renderForm(form);
  TForm* host = pickHost();
  if (!host)
    return;
  // A form that passes by itself (a splash while the program loads) is not
  // the picture asked for: the main form's, or a modal one's the user must answer.
  const bool lasting = &form == host && (host == Application->MainForm() || host->Modal());
  show(*host, lasting);
}

void Compositor::formHidden(TForm& form)
{
  m_paints.erase(&form);
  m_pictures.erase(&form);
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
void Compositor::show(TForm& host, bool lasting)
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
  m_host = &host;
  if (!m_pictures.count(&host))
    m_pictures[&host] = renderForm(host);
  compose(picture.image, picture.area, expanded);
  m_backend.showWindow(picture);
  m_windowShown = true;
}

// The host's picture with the other forms on the screen drawn over it at
// their places, each with a plain frame and caption bar; on the whole screen
// the host gets its frame too, the window manager's being gone.
void Compositor::compose(Image& image, const TRect& area, bool expanded) const
{
  image = Image(std::max(area.Width(), 1), std::max(area.Height(), 1),
                expanded ? kGround : m_host->Color());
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
