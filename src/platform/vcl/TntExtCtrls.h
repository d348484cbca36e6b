/*
 * Declares a radio group and a panel that keep their captions as UTF-16 and draw them from there,
 * while the 8-bit GetText and SetText convert from and to the same field, so both views of a
 * caption agree.
 */
#pragma once
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/TntClasses.h"

// A radio group with wide items and a wide caption; the same rules as
// TRadioGroup.
class TTntRadioGroup : public TCustomRadioGroup {
public:
  explicit TTntRadioGroup(TComponent* AOwner);

  TTntStrings* Items() { return &FItems; }
  const TTntStrings* Items() const { return &FItems; }
  int itemCount() const override { return FItems.Count(); }
  WideString Caption() const { return FCaption; }
  void SetCaption(const WideString& Value);
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;

protected:
  void drawItemText(TCanvas& Canvas, int Index, TRect& R) override;
  void drawCaption(TCanvas& Canvas, int X, int Y) override;
  int captionWidth(TCanvas& Canvas) override;

private:
  // The constructor ties the list's changed callback to itemsChanged, so edits made through
  // Items() reach the group too.
  lumivox::WideItemList FItems;
  WideString FCaption;
};

// A panel with a wide caption.
class TTntPanel : public TPanel {
public:
  explicit TTntPanel(TComponent* AOwner) : TPanel(AOwner) {}
  WideString Caption() const { return FCaption; }
  void SetCaption(const WideString& Value);
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;

protected:
  void drawCaption(TCanvas& Canvas, TRect& R) override;

private:
  WideString FCaption;
};
