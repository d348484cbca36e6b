#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <memory>

// Colours, fonts, pens and brushes as values. A TColor is 0x00BBGGRR as in
// the layout files; system colours (0x80000000 | index) are stored as they
// are and resolved only when drawn.
using TColor = std::int32_t;

class TCanvas;
namespace lumivox {
class Image;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clScrollBar = static_cast<TColor>(0x80000000);
constexpr TColor clBackground = static_cast<TColor>(0x80000001);
constexpr TColor clActiveCaption = static_cast<TColor>(0x80000002);
constexpr TColor clInactiveCaption = static_cast<TColor>(0x80000003);
constexpr TColor clMenu = static_cast<TColor>(0x80000004);
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor clWindowFrame = static_cast<TColor>(0x80000006);
constexpr TColor clMenuText = static_cast<TColor>(0x80000007);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clCaptionText = static_cast<TColor>(0x80000009);
constexpr TColor clActiveBorder = static_cast<TColor>(0x8000000A);
constexpr TColor clInactiveBorder = static_cast<TColor>(0x8000000B);
constexpr TColor clAppWorkSpace = static_cast<TColor>(0x8000000C);
constexpr TColor clHighlight = static_cast<TColor>(0x8000000D);
constexpr TColor clHighlightText = static_cast<TColor>(0x8000000E);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010);
constexpr TColor clGrayText = static_cast<TColor>(0x80000011);
constexpr TColor clBtnText = static_cast<TColor>(0x80000012);
constexpr TColor clInactiveCaptionText = static_cast<TColor>(0x80000013);
constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014);
constexpr TColor cl3DDkShadow = static_cast<TColor>(0x80000015);
constexpr TColor cl3DLight = static_cast<TColor>(0x80000016);
constexpr TColor clInfoText = static_cast<TColor>(0x80000017);
constexpr TColor clInfoBk = static_cast<TColor>(0x80000018);

// ---- Geometry -----------------------------------------------------------------
// Rectangles are half-open as the class library's are: Right and Bottom lie
// just outside, so Width() = Right - Left and a FillRect covers exactly that.
// Constructors as the class library has them, so TPoint(X, Y) compiles on
// every compiler, not only where aggregates take parentheses.
struct TPoint {
  int X = 0;
  int Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int AX, int AY) : X(AX), Y(AY) {}
  bool operator==(const TPoint&) const = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  constexpr TSize() = default;
  constexpr TSize(int Acx, int Acy) : cx(Acx), cy(Acy) {}
  bool operator==(const TSize&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int ALeft, int ATop, int ARight, int ABottom)
      : Left(ALeft), Top(ATop), Right(ARight), Bottom(ABottom)
  {
  }
  constexpr TRect(TPoint ATopLeft, TPoint ABottomRight)
      : Left(ATopLeft.X), Top(ATopLeft.Y), Right(ABottomRight.X), Bottom(ABottomRight.Y)
  {
  }

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(const TPoint& P) const
  {
    return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom;
  }
  TPoint TopLeft() const { return {Left, Top}; }
  bool operator==(const TRect&) const = default;
};

inline TPoint Point(int X, int Y)
{
  return {X, Y};
}
inline TRect Rect(int Left, int Top, int Right, int Bottom)
{
  return {Left, Top, Right, Bottom};
}
inline TRect Bounds(int Left, int Top, int Width, int Height)
{
  return {Left, Top, Left + Width, Top + Height};
}
// The common part of two rectangles; an empty rectangle when they do not meet.
TRect IntersectRect(const TRect& A, const TRect& B);
TRect OffsetRect(const TRect& R, int DX, int DY);

// 0x00BBGGRR for any colour, system colours resolved to the layer's scheme.
TColor ColorToRGB(TColor Color);

// Font styles as a set of bits.
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

constexpr int DEFAULT_CHARSET = 1;
constexpr int ANSI_CHARSET = 0;
constexpr int SHIFTJIS_CHARSET = 128;
constexpr int GB2312_CHARSET = 134;

// A font as a value. Size is in points, Height in pixels at 96 dpi (negative
// as the class library gives it: Height = -Size * 96 / 72); setting one sets
// the other.
class TFont {
public:
  AnsiString Name = "MS Sans Serif";
  TColor Color = clWindowText;
  TFontStyles Style = 0;
  int Charset = DEFAULT_CHARSET;

  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value; }
  int Height() const { return -(FSize * 96 + 36) / 72; }
  void SetHeight(int Value) { FSize = ((Value < 0 ? -Value : Value) * 72 + 48) / 96; }
  void Assign(const TFont& Source) { *this = Source; }
  bool operator==(const TFont&) const = default;

private:
  int FSize = 8;
};

// ---- Pens and brushes -----------------------------------------------------------
// Plain values: a canvas reads them when it draws. A control that repaints when
// its pen or brush changes offers its own setter.

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

class TPen {
public:
  TColor Color = clBlack;
  int Width = 1; // pixels; 0 draws as 1, as the class library's cosmetic pen does
  TPenStyle Style = psSolid;
  void Assign(const TPen& Source) { *this = Source; }
  bool operator==(const TPen&) const = default;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  void Assign(const TBrush& Source) { *this = Source; }
  bool operator==(const TBrush&) const = default;
};

// ---- Pictures ---------------------------------------------------------------------

// A bitmap: pixels with a canvas to draw on them. A new bitmap is empty
// (0 x 0); SetSize keeps nothing of the old pixels and fills with white.
class TBitmap {
public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap& Source);
  TBitmap& operator=(const TBitmap& Source);

  int Width() const;
  int Height() const;
  bool Empty() const;
  void SetSize(int AWidth, int AHeight);
  void SetWidth(int Value) { SetSize(Value, Height()); }
  void SetHeight(int Value) { SetSize(Width(), Value); }
  // Bound to the pixels; stays valid across SetSize.
  TCanvas* Canvas();
  // PNG files; throws EInOutError on a missing or unreadable file.
  void LoadFromFile(const AnsiString& FileName);
  void SaveToFile(const AnsiString& FileName) const;
  void Assign(const TBitmap& Source) { *this = Source; }

  const lumivox::Image& image() const { return *FImage; }
  // Replaces the pixels (the canvas is bound to the new ones).
  void setImage(lumivox::Image Image);

private:
  std::unique_ptr<lumivox::Image> FImage;
  std::unique_ptr<TCanvas> FCanvas;
};

// A picture as an image control holds it: here always a bitmap.
class TPicture {
public:
  TBitmap* Bitmap() { return &FBitmap; }
  const TBitmap& bitmap() const { return FBitmap; }
  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }
  void LoadFromFile(const AnsiString& FileName) { FBitmap.LoadFromFile(FileName); }
  void SaveToFile(const AnsiString& FileName) const { FBitmap.SaveToFile(FileName); }
  void Assign(const TPicture& Source) { FBitmap = Source.FBitmap; }

private:
  TBitmap FBitmap;
};
