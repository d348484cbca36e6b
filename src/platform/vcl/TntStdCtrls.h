#pragma once
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntClasses.h"

// The Unicode controls: the same behaviour as their 8-bit bases, with wide
// captions, texts and items. The 8-bit Caption/Text of the base still works
// and converts through the ANSI code page in force.

// A label with a wide caption, drawn as UTF-16 whatever the font's charset.
class TTntLabel : public TLabel {
public:
  explicit TTntLabel(TComponent* AOwner);

  WideString Caption() const { return FCaption; }
  // Runs the label's text change (repaint, AutoSize) only when it differs.
  void SetCaption(const WideString& Value);
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;

protected:
  void DoDrawText(TCanvas& Canvas, TRect& Rect, unsigned Flags) override;

private:
  WideString FCaption;
};

// An edit of wide text; positions count UTF-16 units.
class TTntEdit : public TCustomEdit {
public:
  explicit TTntEdit(TComponent* AOwner);

  WideString Text() const;
  // Runs OnChange only when the text differs.
  void SetText(const WideString& Value);
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;
  WideString SelText() const;
  void SetSelText(const WideString& Value);
};

// A memo of wide text, with its lines as a wide string list.
class TTntMemo : public TCustomMemo {
public:
  explicit TTntMemo(TComponent* AOwner);
  ~TTntMemo() override;

  WideString Text() const;
  void SetText(const WideString& Value);
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;
  WideString SelText() const;
  void SetSelText(const WideString& Value);
  TTntStrings* Lines() { return FLines.get(); }

private:
  std::unique_ptr<TTntStrings> FLines;
};

// A list box of wide items; the same selection rules as TListBox.
class TTntListBox : public TCustomListBox {
public:
  explicit TTntListBox(TComponent* AOwner);
  TTntStrings* Items() { return &FItems; }
  const TTntStrings* Items() const { return &FItems; }
  bool Sorted() const { return FItems.sorted(); }
  void SetSorted(bool Value) { FItems.setSorted(Value); }
  int itemCount() const override { return FItems.Count(); }

protected:
  void drawItemText(TCanvas& Canvas, int Index, const TRect& R) override;

private:
  lumivox::WideItemList FItems;
};

// A drop-down list of wide items; the same event rules as TComboBox.
class TTntComboBox : public TCustomComboBox {
public:
  explicit TTntComboBox(TComponent* AOwner);
  TTntStrings* Items() { return &FItems; }
  const TTntStrings* Items() const { return &FItems; }
  int itemCount() const override { return FItems.Count(); }
  WideString Text() const;

protected:
  AnsiString itemText(int Index) const override;
  void drawItemText(TCanvas& Canvas, int Index, const TRect& R) override;

private:
  lumivox::WideItemList FItems;
};

// A check box with a wide caption.
class TTntCheckBox : public TCheckBox {
public:
  explicit TTntCheckBox(TComponent* AOwner) : TCheckBox(AOwner) {}
  WideString Caption() const;
  void SetCaption(const WideString& Value);
};

// A button with a wide caption.
class TTntButton : public TButton {
public:
  explicit TTntButton(TComponent* AOwner) : TButton(AOwner) {}
  WideString Caption() const;
  void SetCaption(const WideString& Value);
};
