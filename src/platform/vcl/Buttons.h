#pragma once
#include "platform/vcl/StdCtrls.h"

enum TBitBtnKind {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A push button with a picture beside its caption. A Kind other than
// bkCustom gives the button its usual caption and modal result.
class TBitBtn : public TButton {
public:
  explicit TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind Value);
  // Reaching the glyph marks the button for repainting.
  TBitmap* Glyph()
  {
    Invalidate();
    return &FGlyph;
  }
  TButtonLayout Layout = blGlyphLeft;
  int Margin = -1;
  int Spacing = 4;

  void Click() override;

protected:
  void Paint(TCanvas& Canvas) override;

private:
  TBitBtnKind FKind = bkCustom;
  TBitmap FGlyph;
};

// A tool button without a window (it never takes the focus). In a group
// (GroupIndex above 0) a click pushes it down and lets the group's other
// buttons up; a click on the one that is down lets it up only with
// AllowAllUp. Setting Down from code follows the same group rule and raises
// nothing.
class TSpeedButton : public TGraphicControl {
public:
  explicit TSpeedButton(TComponent* AOwner);

  bool Down() const { return FDown; }
  void SetDown(bool Value);
  int GroupIndex = 0;
  bool AllowAllUp = false;
  bool Flat = false;
  TBitmap* Glyph()
  {
    Invalidate();
    return &FGlyph;
  }

  void Click() override;

protected:
  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  bool FDown = false;
  bool m_pressed = false;
  TBitmap FGlyph;
};
