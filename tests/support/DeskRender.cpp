/*
 * Renders the headless screen's whole area, from (0, 0) to its full size.
 */
#include "Desk.h"

#include "platform/vcl/Render.h"

namespace lumivox::test {

Image Desk::render()
{
  return renderScreen(Bounds(0, 0, m_screen->screenWidth(), m_screen->screenHeight()));
}

} // namespace lumivox::test
