/*
 * Turns the bytes of a picture file into an Image by feeding them to a gdk-pixbuf loader in one
 * go. The loader signals the picture's size before it decodes, and the handler notes an oversized
 * or empty one in a flag that is checked after loading. The pixels are then copied into
 * premultiplied 32-bit words; a failure on the way leaves the Image empty.
 */
#include "platform/web/ImageDecode.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace lumivox::web {

namespace {

void refuseHuge(GdkPixbufLoader* Loader, gint Width, gint Height, gpointer Refused)
{
  if (Width > MaxImageSide || Height > MaxImageSide || Width <= 0 || Height <= 0) {
    *static_cast<bool*>(Refused) = true;
    // Asks for a 1x1 picture, so nothing big is ever allocated.
    gdk_pixbuf_loader_set_size(Loader, 1, 1);
  }
}

} // namespace

Image decodeImage(const std::string& Bytes)
{
  if (Bytes.empty())
    return {};
  GdkPixbufLoader* Loader = gdk_pixbuf_loader_new();
  bool Refused = false;
  g_signal_connect(Loader, "size-prepared", G_CALLBACK(refuseHuge), &Refused);
  bool Ok = gdk_pixbuf_loader_write(Loader, reinterpret_cast<const guchar*>(Bytes.data()),
                                    Bytes.size(), nullptr) != FALSE;
  // Stands left of the && so that it runs after a failed write too: a loader must be closed before
  // its last reference goes.
  Ok = (gdk_pixbuf_loader_close(Loader, nullptr) != FALSE) && Ok;
  // Borrowed from the loader, which is therefore released only after the copy.
  GdkPixbuf* Pixbuf = Ok && !Refused ? gdk_pixbuf_loader_get_pixbuf(Loader) : nullptr;
  Image Result;
  if (Pixbuf && gdk_pixbuf_get_colorspace(Pixbuf) == GDK_COLORSPACE_RGB &&
      gdk_pixbuf_get_bits_per_sample(Pixbuf) == 8) {
    const int W = gdk_pixbuf_get_width(Pixbuf);
    const int H = gdk_pixbuf_get_height(Pixbuf);
    const int Channels = gdk_pixbuf_get_n_channels(Pixbuf);
    const bool Alpha = gdk_pixbuf_get_has_alpha(Pixbuf) != FALSE;
    const int Stride = gdk_pixbuf_get_rowstride(Pixbuf);
    const guchar* Pixels = gdk_pixbuf_read_pixels(Pixbuf);
    if (W > 0 && H > 0 && (Channels == 3 || (Channels == 4 && Alpha))) {
      Result = Image(W, H, clWhite);
      std::uint32_t* Out = Result.data();
      for (int Y = 0; Y < H; ++Y) {
        // Rows may be padded, so the step is Stride, not W * Channels.
        const guchar* Row = Pixels + static_cast<std::ptrdiff_t>(Y) * Stride;
        for (int X = 0; X < W; ++X) {
          const guchar* P = Row + X * Channels;
          // With A 128, a red of 200 becomes 200 * 128 / 255 = 100.
          const std::uint32_t A = Alpha ? P[3] : 255;
          // Premultiplied, as the canvas and Cairo keep pixels.
          const std::uint32_t R = P[0] * A / 255;
          const std::uint32_t G = P[1] * A / 255;
          const std::uint32_t B = P[2] * A / 255;
          Out[static_cast<std::size_t>(Y) * W + X] = (A << 24) | (R << 16) | (G << 8) | B;
        }
      }
    }
  }
  g_object_unref(Loader);
  return Result;
}

} // namespace lumivox::web
