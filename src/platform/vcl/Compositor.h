#pragma once
#include "platform/vcl/Canvas.h"

#include <map>
#include <vector>

class TForm;

namespace lumivox {
namespace backend {
class Backend;
}

// The forms on the screen as the backend's one window shows them. The window
// hosts the main form (or while that is off the screen the topmost form on
// it) and shows the other forms drawn above it at their places, each with its
// frame, so modal dialogs appear over the main window. While a form reaches
// outside the host's client area (a dialog centred on a screen larger than
// the main window), the window covers the whole screen and shows every form
// at its place, with its frame, on a plain dark ground; once no such form is
// left it goes back to the host's place and size. One window we compose
// ourselves can never be hidden behind another by a window manager, as a
// dialog window of its own could behind a full-screen gaze window.
class Compositor {
public:
  explicit Compositor(backend::Backend& backend) : m_backend(backend) {}
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // The loop repainted the form, where areas says (client coordinates) or
  // whole: its picture is painted anew there and the window shown with it;
  // only the pixels that changed go to the window.
  void painted(TForm& form, const std::vector<TRect>* areas = nullptr);
  // The form left the screen (hidden, minimised, freed): what lay under it
  // shows again, or the window goes when no form is left.
  void formHidden(TForm& form);

  // The form the window's close box closes; null before the window shows.
  TForm* host() const { return m_host; }
  // Repaints of the form since it was last shown.
  int paints(const TForm& form) const;

private:
  // What a composed frame is made of besides the forms' pictures: where each
  // form lies and what its frame shows. Two frames of the same layout differ
  // only where a picture changed.
  struct Layer {
    const TForm* form = nullptr;
    TRect bounds;
    TRect client;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool framed = false;
    bool active = false;
    AnsiString caption;
    TFont font;
    bool operator==(const Layer&) const = default;
  };
  struct Layout {
    const TForm* host = nullptr;
    TRect area;
    bool expanded = false;
    TColor ground = clNone;
    std::vector<Layer> layers;
    bool operator==(const Layout&) const = default;
  };

  TForm* pickHost() const;
  // repainted: the one form whose picture changed since the last frame, if
  // only one did; repaintedParts: where it changed (client coordinates).
  void show(TForm& host, bool lasting, const TForm* repainted = nullptr,
            const std::vector<TRect>* repaintedParts = nullptr);
  void compose(Image& image, const TRect& area, bool expanded) const;
  Layout layout(const TRect& area, bool expanded) const;

  backend::Backend& m_backend;
  // Kept between frames: painting reuses the pixels instead of allocating
  // window-sized images at every frame.
  std::map<const TForm*, Image> m_pictures;
  Image m_frame; // the composed window, while other forms lie on the host
  // What the window shows, to find what a new frame changed, while other
  // forms lie on the host; while m_shownInHost it is the host's own picture
  // as last shown instead (and m_shown is empty).
  Image m_shown;
  bool m_shownInHost = false;
  TRect m_shownArea;
  // The layout m_shown was composed with; only while it holds such a frame.
  Layout m_composed;
  bool m_shownComposed = false;
  Image m_region; // a part of the frame composed anew
  std::map<const TForm*, int> m_paints;
  TForm* m_host = nullptr;
  bool m_windowShown = false; // the window came on the screen once
};

// The rectangles of after's pixels that differ from before's (the same size),
// bands of changed rows each as wide as its changes, few enough to upload
// one by one.
std::vector<TRect> changedRects(const Image& before, const Image& after);

// Where the one window lies: the host's client area, or the whole screen when
// any of the other forms' outer bounds reach outside that area.
TRect windowArea(const TRect& hostClient, const std::vector<TRect>& otherForms, int screenWidth,
                 int screenHeight);

} // namespace lumivox
