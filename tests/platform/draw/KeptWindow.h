#pragma once
#include "platform/backend/HeadlessBackend.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Control.h"

#include <algorithm>
#include <vector>

namespace lumivox::test {

// An 800 x 600 screen with a window that keeps what it was sent the way a
// real one does: a whole picture (or one of a new size) replaces its pixels,
// damage updates only those.
class KeptWindow : public backend::HeadlessBackend {
public:
  KeptWindow() : HeadlessBackend(800, 600) {}

  bool showsWindow() const override { return true; }
  void showWindow(const backend::WindowPicture& picture) override
  {
    ++frames;
    lastWhole = picture.whole;
    lastDamage = picture.damage;
    area = picture.area;
    const Image& image = *picture.image;
    if (picture.whole || shown.width() != image.width() || shown.height() != image.height()) {
      shown = image;
      return;
    }
    for (const TRect& r : picture.damage)
      for (int y = r.Top; y < r.Bottom; ++y)
        std::copy_n(image.data() + std::size_t(y) * image.width() + r.Left, r.Width(),
                    shown.data() + std::size_t(y) * shown.width() + r.Left);
  }

  int frames = 0;
  bool lastWhole = false;
  std::vector<TRect> lastDamage;
  TRect area;
  Image shown;
};

// Fills itself with its colour.
class Swatch : public TGraphicControl {
public:
  explicit Swatch(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
  void Paint(TCanvas& Canvas) override
  {
    Canvas.Brush.Color = Color();
    Canvas.FillRect(ClientRect());
  }
};

} // namespace lumivox::test
