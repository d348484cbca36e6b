#pragma once
#include "platform/vcl/Classes.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/TntClasses.h"

#include <cstdint>
#include <memory>
#include <vector>

// The standard controls: labels, buttons, check boxes and radio buttons,
// edits and memos, list boxes, combo boxes, scroll bars and group boxes.
//
// Set from code and done by the user are two paths where the class library
// raises different events; the rule of each control is written at its setter
// and every handler runs at once, inside the call that caused it. Controls
// whose click means a choice (check boxes, radio buttons, lists) take the
// release of the left button themselves: their Click runs once per choice,
// never again for the release, and Click called from code only raises OnClick.

namespace lumivox {
class EditBuffer;
class PopupForm;
} // namespace lumivox

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

// The edit and list messages the system's code sends by number.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_PAGEUP = 2;
constexpr WPARAM SB_PAGEDOWN = 3;
constexpr WPARAM SB_THUMBPOSITION = 4;
constexpr WPARAM SB_TOP = 6;
constexpr WPARAM SB_BOTTOM = 7;

using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

namespace lumivox {
// The classic raised or sunken frame of buttons and fields, one or two pixels.
void drawBevel(TCanvas& Canvas, const TRect& R, bool Raised, int Depth = 2);
// The text that shows where "&x" marks an accelerator ("&&" stands for "&").
AnsiString stripAccel(const AnsiString& Caption);
// For a control that takes its left-button release itself: notes the press,
// and for the release runs Choice when it ends a click (pressed here,
// released inside), then Up (the control's MouseUp) while the control lives.
// True when the message was the release, which goes no further.
bool takeLeftRelease(TControl& Control, TMessage& Message, bool& Pressed,
                     const std::function<void()>& Choice,
                     const std::function<void(TShiftState, int, int)>& Up);
} // namespace lumivox

// =====================================================================================
// Labels
// =====================================================================================

// A caption on its parent's face. With AutoSize (the default) the label fits
// its text: a word-wrapped label keeps its width and takes the height its
// lines need; a right-aligned one keeps its right edge. "&x" underlines x
// while ShowAccelChar holds. Transparent leaves the parent's face where no
// text is; otherwise the label fills its box with Color first.
class TCustomLabel : public TGraphicControl {
public:
  explicit TCustomLabel(TComponent* AOwner);
  void Loaded() override;

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  void SetTransparent(bool Value);
  TWinControl* FocusControl = nullptr; // takes the focus when the accelerator is used

  // The rectangle the caption's lines take inside the client area (what
  // Paint draws), for callers that place things around the text.
  TRect textRect();

protected:
  void Paint(TCanvas& Canvas) override;
  void AdjustSize() override;
  // Draws (or with DT_CALCRECT measures) the caption in Rect; the Unicode
  // label draws its wide caption here.
  virtual void DoDrawText(TCanvas& Canvas, TRect& Rect, unsigned Flags);
  // The DrawText format of the caption: alignment, wrapping, accelerators.
  unsigned textFlags() const;
  // Font, colours and the text block placed by Layout: the face of a label
  // as Paint draws it, for subclasses that paint around it.
  void paintLabel(TCanvas& Canvas);

private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
};

class TLabel : public TCustomLabel {
public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// =====================================================================================
// Buttons
// =====================================================================================

// A push button. Click (a mouse click, Space or Enter while focused, or a call
// from code) sets the form's ModalResult to the button's own first, so a
// dialog button with ModalResult mrOk ends ShowModal once its OnClick is done.
class TButton : public TWinControl {
public:
  explicit TButton(TComponent* AOwner);

  TModalResult ModalResult = mrNone;
  bool Default = false; // Enter that no control of its form takes presses it
  bool Cancel = false;  // so does Esc

  void Click() override;
  bool pressedLook() const { return m_down; }

protected:
  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  // Takes Enter (Default) and Esc (Cancel) as the form's dialog keys.
  void Dispatch(TMessage& Message) override;
  // The face, frame and caption; TBitBtn adds its glyph.
  void paintButton(TCanvas& Canvas, const TBitmap* Glyph);

private:
  bool m_down = false;
};

// =====================================================================================
// Check boxes and radio buttons
// =====================================================================================

// A check box. Setting Checked or State from code raises OnClick only when
// the tick changes; a user's click (or Space) always changes it and raises
// OnClick once.
class TCustomCheckBox : public TWinControl {
public:
  explicit TCustomCheckBox(TComponent* AOwner);

  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState Value);
  bool AllowGrayed = false;
  TAlignment Alignment = taRightJustify; // caption right of the box

protected:
  void Paint(TCanvas& Canvas) override;
  void Dispatch(TMessage& Message) override;
  void KeyPress(char& Key) override;
  // The box and caption; the radio button draws its circle instead.
  virtual void paintMark(TCanvas& Canvas, const TRect& Box);

private:
  void userToggle();
  TCheckBoxState FState = cbUnchecked;
  bool m_pressed = false; // the left button went down here
};

class TCheckBox : public TCustomCheckBox {
public:
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// A radio button. Checking it (from code or by a click) unchecks the radio
// buttons beside it in the same parent and raises OnClick; unchecking raises
// nothing, and a click on a checked one changes nothing.
class TRadioButton : public TWinControl {
public:
  explicit TRadioButton(TComponent* AOwner);

  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  TAlignment Alignment = taRightJustify;

protected:
  void Paint(TCanvas& Canvas) override;
  void Dispatch(TMessage& Message) override;
  void KeyPress(char& Key) override;

private:
  bool FChecked = false;
  bool m_pressed = false;
};

// =====================================================================================
// Edits and memos
// =====================================================================================

// The text field. Text, SelStart and SelLength count the units of the
// control's text (bytes for the 8-bit edits, UTF-16 units for the Unicode
// ones); a position is never left inside a character.
//
// OnChange runs on every change of the text shown, from code and from the
// user alike, and never when a set leaves the text as it was. ReadOnly stops
// the user's typing only: code still sets Text and SelText. MaxLength limits
// typing and pasting, not what code sets. Setting Text puts the caret at 0.
class TCustomEdit : public TWinControl {
public:
  TCustomEdit(TComponent* AOwner, std::unique_ptr<lumivox::EditBuffer> Buffer);
  ~TCustomEdit() override;

  // ---- Selection ------------------------------------------------------------
  // Setting the selection from code does not scroll; EM_SCROLLCARET does.
  int SelStart() const;
  // Places the caret there with nothing selected.
  void SetSelStart(int Value);
  int SelLength() const;
  // Selects that many units from SelStart on; the caret goes to the end.
  void SetSelLength(int Value);
  void SelectAll();
  void ClearSelection();
  // Where the caret stands (the moving end of the selection).
  int caret() const { return m_caret; }

  // ---- Behaviour ------------------------------------------------------------
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value) { FMaxLength = Value < 0 ? 0 : Value; }
  bool Modified = false; // set by the user's changes, cleared by code
  char PasswordChar = 0;
  bool AutoSelect = true; // stored
  bool HideSelection = true;
  TFormBorderStyle BorderStyle = bsSingle;
  void Clear();

  // ---- Clipboard (also Ctrl+C, Ctrl+X, Ctrl+V) ---------------------------------
  void CopyToClipboard();
  // Copies, then removes the selection; nothing on a read-only edit.
  void CutToClipboard();
  // Replaces the selection with the clipboard's text (an edit takes its first
  // line, a memo every line with CR LF breaks), within MaxLength; nothing on a
  // read-only edit. Runs OnChange when the text changed.
  virtual void PasteFromClipboard();

  // ---- Lines (one line for an edit) ------------------------------------------
  // Lines as the text holds them, between its line breaks.
  int lineCount() const;
  int lineStart(int Line) const;
  // End of the line's text (before its line break).
  int lineEnd(int Line) const;
  int lineOfPos(int Pos) const;

  // ---- Rows (lines as shown) -------------------------------------------------
  // A word-wrapped memo shows a long line on several rows; otherwise a row is
  // a line. The caret keys, scrolling and the EM_ line messages count rows,
  // as the edit control counts its display lines. A position where a line is
  // wrapped belongs to the row it starts.
  struct Row {
    int start;
    int end; // before the line break, or where the wrap cuts
  };
  const std::vector<Row>& rows();
  int rowOfPos(int Pos);

  TNotifyEvent OnChange;

  // The layer's line lists call this after changing the text themselves: the
  // selection is kept inside the text and OnChange runs.
  void textChangedByCode(int Caret);
  lumivox::EditBuffer& buffer() { return *FBuffer; }
  const lumivox::EditBuffer& buffer() const { return *FBuffer; }

protected:
  virtual void Change();
  void Paint(TCanvas& Canvas) override;
  void Dispatch(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoEnter() override;

  virtual bool multiLine() const { return false; }
  // Long lines wrap at blanks to the width of the box.
  virtual bool wraps() const { return false; }
  // A vertical scroll bar is drawn at the right (arrows step a row, the track
  // a page).
  virtual bool verticalBar() const { return false; }
  // Replaces the selection with typed text; respects ReadOnly and MaxLength.
  void typeText(const AnsiString& Bytes);
  // Replaces units [Start, Start + Count) by removing them; caret at Start.
  void eraseByUser(int Start, int Count);
  // Scroll: keep the caret on screen (the user's moves do; a selection set
  // from code waits for EM_SCROLLCARET, as the edit control does).
  void setSelection(int Anchor, int Caret, bool Scroll = true);
  // Keeps the caret on screen (first visible line, horizontal offset).
  void scrollCaret();
  int lineHeight();
  int visibleLines();
  int posAt(int X, int Y);
  int TopLine() const { return m_topLine; }
  void SetTopLine(int Line);
  TRect textArea() const;

  std::unique_ptr<lumivox::EditBuffer> FBuffer;

private:
  bool FReadOnly = false;
  int FMaxLength = 0;
  int m_anchor = 0;
  int m_caret = 0;
  int m_topLine = 0;
  int m_scrollX = 0;
  bool m_selecting = false;
  std::vector<Row> m_rows;
  int m_rowsLength = 0; // the text's length when m_rows was made
  std::uint64_t m_rowsVersion = 0;
  int m_rowsWidth = -1;
  TFont m_rowsFont;
  bool m_rowsValid = false;
  AnsiString m_leadByte; // the first byte of a two-byte character being typed

  // What the last paint showed, so that a change of the text, the caret or
  // the selection repaints only the rows that now show something else.
  struct ShownRow {
    bool present = false;
    std::size_t text = 0; // hash of what the row reads
    int selFrom = 0;      // the selected part, from the row's start
    int selTo = 0;
    int caret = -1; // where the caret stands in the row, if it does
    bool operator==(const ShownRow&) const = default;
  };
  struct Shown {
    bool valid = false;
    int topLine = 0;
    int scrollX = 0;
    int rows = 0; // all of them: the scroll bar shows their number
    TRect area;
    int lineHeight = 0;
    std::vector<ShownRow> visible;
    bool sameFrame(const Shown& Other) const
    {
      return valid && Other.valid && topLine == Other.topLine && scrollX == Other.scrollX &&
             rows == Other.rows && area == Other.area && lineHeight == Other.lineHeight &&
             visible.size() == Other.visible.size();
    }
  };
  Shown shownNow();
  // In place of Invalidate after a change of the text or the selection.
  void invalidateChangedRows();
  Shown m_shown;
};

class TEdit : public TCustomEdit {
public:
  explicit TEdit(TComponent* AOwner);
  AnsiString GetText() const override;
  // Runs OnChange only when the text differs.
  void SetText(const AnsiString& Value) override;
  AnsiString SelText() const;
  // Replaces the selection (works on a read-only edit); caret after it.
  void SetSelText(const AnsiString& Value);
};

// A multi-line edit. The text holds its line breaks as CR LF. Lines is a view
// of the text as a string list: changing it changes the text (and runs
// OnChange), reading it splits the text at its line breaks; a line break at
// the very end makes no empty last line. Lines counts the lines between line
// breaks, never the rows a word wrap makes, so what code reads does not
// depend on the box's width.
class TCustomMemo : public TCustomEdit {
public:
  TCustomMemo(TComponent* AOwner, std::unique_ptr<lumivox::EditBuffer> Buffer);

  TScrollStyle ScrollBars = ssNone; // the vertical one is drawn; keys and messages scroll
  bool WordWrap = true;             // long lines wrap into rows (not with a horizontal bar)
  bool WantReturns = true;
  bool WantTabs = false;
  // Column (X) and row (Y) of the caret.
  TPoint CaretPos();
  void SetCaretPos(TPoint Value);
  // The first line shown, and how many lines the box shows.
  int firstVisibleLine() const { return TopLine(); }
  int linesPerPage() { return visibleLines(); }

protected:
  bool multiLine() const override { return true; }
  bool wraps() const override
  {
    return WordWrap && ScrollBars != ssHorizontal && ScrollBars != ssBoth;
  }
  bool verticalBar() const override { return ScrollBars == ssVertical || ScrollBars == ssBoth; }
  void Dispatch(TMessage& Message) override;
};

class TMemo : public TCustomMemo {
public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;
  AnsiString SelText() const;
  void SetSelText(const AnsiString& Value);
  TStrings* Lines() { return FLines.get(); }

private:
  std::unique_ptr<TStrings> FLines;
};

// =====================================================================================
// List boxes
// =====================================================================================

// A list of items, one selected or none (-1). Setting ItemIndex from code
// raises no OnClick; a user's press on an item or a key that moves the
// selection raises OnClick once. TopIndex is the first item shown.
class TCustomListBox : public TWinControl {
public:
  explicit TCustomListBox(TComponent* AOwner);

  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int Value);
  // Pixels per item; 0 (the default) takes the font's line height.
  int ItemHeight() const;
  void SetItemHeight(int Value);
  virtual int itemCount() const = 0;
  // The item at a client point; -1 outside the items (or, unless Existing,
  // the nearest one).
  int ItemAtPos(TPoint Pos, bool Existing) const;
  TRect ItemRect(int Index) const;
  // Whole items the box shows at once (at least 1).
  int visibleItems() const;
  TFormBorderStyle BorderStyle = bsSingle;
  bool MultiSelect = false; // stored; one item is selected at a time

protected:
  void Paint(TCanvas& Canvas) override;
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  virtual void drawItemText(TCanvas& Canvas, int Index, const TRect& R) = 0;
  // The item list tells the box about its changes.
  void itemsChanged();
  void itemInserted(int Index);
  void itemDeleted(int Index);
  void userSelect(int Index);
  void makeVisible(int Index);
  // A drawn vertical scroll bar when the items do not fit.
  bool hasScrollBar() const;
  TRect itemArea() const;

private:
  int FItemIndex = -1;
  int FTopIndex = 0;
  int FItemHeight = 0;
};

class TListBox : public TCustomListBox {
public:
  explicit TListBox(TComponent* AOwner);
  TStrings* Items() { return &FItems; }
  const TStrings* Items() const { return &FItems; }
  bool Sorted() const { return FItems.sorted(); }
  void SetSorted(bool Value) { FItems.setSorted(Value); }
  int itemCount() const override { return FItems.Count(); }

protected:
  void drawItemText(TCanvas& Canvas, int Index, const TRect& R) override;

private:
  lumivox::AnsiItemList FItems;
};

// =====================================================================================
// Combo boxes
// =====================================================================================

// A drop-down list. Setting ItemIndex or Text from code raises nothing; a
// user's choice from the list (or with the arrow keys) raises OnClick, then
// OnSelect when set, else OnChange. With csDropDown the text is the chosen
// item's; typing into it is not offered.
class TCustomComboBox : public TWinControl {
public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TComboBoxStyle Style = csDropDown;
  int DropDownCount = 8;
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  virtual int itemCount() const = 0;
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  // The user picks an item, as a click in the open list does.
  void chooseItem(int Index);

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

protected:
  virtual void Change();
  virtual void Select();
  void Paint(TCanvas& Canvas) override;
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  virtual AnsiString itemText(int Index) const = 0;
  virtual void drawItemText(TCanvas& Canvas, int Index, const TRect& R) = 0;
  void itemsChanged();

private:
  class DropList;
  int FItemIndex = -1;
  lumivox::PopupForm* m_drop = nullptr;
  bool m_closedByPress = false; // this press on the field closed the list
};

class TComboBox : public TCustomComboBox {
public:
  explicit TComboBox(TComponent* AOwner);
  TStrings* Items() { return &FItems; }
  const TStrings* Items() const { return &FItems; }
  bool Sorted() const { return FItems.sorted(); }
  void SetSorted(bool Value) { FItems.setSorted(Value); }
  int itemCount() const override { return FItems.Count(); }
  // With csDropDownList the text of the chosen item; setting a text that is
  // an item chooses it, any other text chooses none.
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;

protected:
  AnsiString itemText(int Index) const override { return FItems.Get(Index); }
  void drawItemText(TCanvas& Canvas, int Index, const TRect& R) override;

private:
  lumivox::AnsiItemList FItems;
  AnsiString FEditText;
};

// =====================================================================================
// Scroll bars and group boxes
// =====================================================================================

// A scroll bar. Setting Position from code raises OnChange when it changes;
// the user's clicks on the arrows and the track raise OnScroll, then OnChange.
class TScrollBar : public TWinControl {
public:
  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
  void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
  void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
  void SetParams(int APosition, int AMin, int AMax);
  int SmallChange = 1;
  int LargeChange = 1;
  int PageSize = 0;

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

protected:
  void Paint(TCanvas& Canvas) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  virtual void Change();
  void userScroll(TScrollCode Code, int Pos);

private:
  TScrollBarKind FKind = sbHorizontal;
  int FMin = 0;
  int FMax = 100;
  int FPosition = 0;
};

// A frame with a caption that groups the controls placed in it.
class TCustomGroupBox : public TWinControl {
public:
  explicit TCustomGroupBox(TComponent* AOwner);

protected:
  void Paint(TCanvas& Canvas) override;
  // The caption as drawn on the frame; the Unicode group draws its own.
  virtual void drawCaption(TCanvas& Canvas, int X, int Y);
  virtual int captionWidth(TCanvas& Canvas);
};

class TGroupBox : public TCustomGroupBox {
public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};
