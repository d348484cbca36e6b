#pragma once
#include "platform/vcl/StdCtrls.h"

// Shapes, panels, images and radio groups.

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A shape drawn with a brush (its inside) and a pen (its outline); a new pen
// or brush repaints it. Colour swatches are shapes whose brush colour code sets.
class TShape : public TGraphicControl {
public:
  explicit TShape(TComponent* AOwner);

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value);
  const TBrush& Brush() const { return FBrush; }
  void SetBrush(const TBrush& Value);
  const TPen& Pen() const { return FPen; }
  void SetPen(const TPen& Value);
  // A rectangle with a solid brush and a one-pixel outline fills its box.
  bool coversBounds() const override
  {
    return FShape == stRectangle && FBrush.Style == bsSolid && FBrush.Color != clNone &&
           FPen.Style != psClear && FPen.Width == 1;
  }
  // Changes some of the brush's or pen's values in one step:
  // shape->changeBrush([](TBrush& B) { B.Color = clRed; });
  template <class Change> void changeBrush(Change&& change)
  {
    TBrush B = FBrush;
    change(B);
    SetBrush(B);
  }
  template <class Change> void changePen(Change&& change)
  {
    TPen P = FPen;
    change(P);
    SetPen(P);
  }

protected:
  void Paint(TCanvas& Canvas) override;

private:
  TShapeType FShape = stRectangle;
  TBrush FBrush;
  TPen FPen;
};

// A raised or lowered face that holds other controls, with an optional
// caption in its middle.
class TCustomPanel : public TWinControl {
public:
  explicit TCustomPanel(TComponent* AOwner);

  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel Value);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth = 0; // space between the bevels
  TFormBorderStyle BorderStyle = bsNone;
  TAlignment Alignment = taCenter;

protected:
  void Paint(TCanvas& Canvas) override;
  virtual void drawCaption(TCanvas& Canvas, TRect& R);

private:
  TPanelBevel FBevelOuter = bvRaised;
  TPanelBevel FBevelInner = bvNone;
  int FBevelWidth = 1;
};

class TPanel : public TCustomPanel {
public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// A picture on the form. Reaching the picture marks the image for repainting,
// so loading a file through Picture() shows at the next round.
class TImage : public TGraphicControl {
public:
  explicit TImage(TComponent* AOwner);

  TPicture* Picture()
  {
    Invalidate();
    return &FPicture;
  }
  const TPicture& picture() const { return FPicture; }
  bool Stretch = false;
  bool Center = false;
  bool Proportional = false;

protected:
  void Paint(TCanvas& Canvas) override;

private:
  TPicture FPicture;
};

// A group of radio buttons made from Items, laid out in Columns (filled
// column by column). ItemIndex is the checked one (-1: none). Setting it from
// code to another item raises OnClick as the checked button's click does; a
// user's click on an unchecked item checks it and raises OnClick; a click on
// the checked one changes nothing.
class TCustomRadioGroup : public TCustomGroupBox {
public:
  explicit TCustomRadioGroup(TComponent* AOwner);

  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  virtual int itemCount() const = 0;
  // The radio button of an item, in client pixels.
  TRect itemRect(int Index);
  int itemAt(TPoint P);

protected:
  void Paint(TCanvas& Canvas) override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  virtual void drawItemText(TCanvas& Canvas, int Index, TRect& R) = 0;
  void itemsChanged();

private:
  int FItemIndex = -1;
  int FColumns = 1;
  bool m_pressed = false;
};

class TRadioGroup : public TCustomRadioGroup {
public:
  explicit TRadioGroup(TComponent* AOwner);
  TStrings* Items() { return &FItems; }
  const TStrings* Items() const { return &FItems; }
  int itemCount() const override { return FItems.Count(); }

protected:
  void drawItemText(TCanvas& Canvas, int Index, TRect& R) override;

private:
  lumivox::AnsiItemList FItems;
};
