/*
 * Gives the standard controls UTF-16 text on top of their 8-bit bases. The label, radio group,
 * panel and form hold the caption in a field of their own, the edit and memo use the wide buffer
 * they hand to their base, and the list controls hold wide items. Where SetText has an 8-bit form,
 * it converts and calls the wide setter, so a change takes one path whichever side it comes from.
 * The check box and button store nothing wide and convert on each call.
 */
#include "platform/vcl/TntStdCtrls.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/EditBuffer.h"
#include "platform/vcl/TntExtCtrls.h"
#include "platform/vcl/TntForms.h"

namespace {

// The cast is unchecked: the buffer must have been created as a WideEditBuffer, as the TTntEdit
// and TTntMemo constructors do.
lumivox::WideEditBuffer& wide(lumivox::EditBuffer& B)
{
  return static_cast<lumivox::WideEditBuffer&>(B);
}

const lumivox::WideEditBuffer& wideConst(const lumivox::EditBuffer& B)
{
  return static_cast<const lumivox::WideEditBuffer&>(B);
}

} // namespace

// ---- TTntLabel ----------------------------------------------------------------------

TTntLabel::TTntLabel(TComponent* AOwner) : TLabel(AOwner) {}

void TTntLabel::SetCaption(const WideString& Value)
{
  if (Value == FCaption)
    return;
  // Stored before the message goes out, so that whoever handles CM_TEXTCHANGED already reads the
  // new caption.
  FCaption = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
  Invalidate();
  if (AutoSize())
    AdjustSize();
}

AnsiString TTntLabel::GetText() const
{
  return lumivox::wideToAnsi(FCaption);
}

void TTntLabel::SetText(const AnsiString& Value)
{
  SetCaption(lumivox::ansiToWide(Value));
}

void TTntLabel::DoDrawText(TCanvas& Canvas, TRect& Rect, unsigned Flags)
{
  WideString Text = FCaption;
  // While measuring, an empty caption or a lone "&", which would be taken as an accelerator mark,
  // gets a blank, so that the result still has the height of a line.
  if ((Flags & DT_CALCRECT) && (Text.empty() || (ShowAccelChar() && Text == u"&")))
    Text += u' ';
  Canvas.drawText(Text, Rect, Flags);
}

// ---- TTntEdit -----------------------------------------------------------------------

TTntEdit::TTntEdit(TComponent* AOwner)
    : TCustomEdit(AOwner, std::make_unique<lumivox::WideEditBuffer>())
{
}

WideString TTntEdit::Text() const
{
  return wideConst(*FBuffer).text();
}

void TTntEdit::SetText(const WideString& Value)
{
  // Setting the same text again returns here and leaves Modified and the selection as they are.
  if (Value == wide(*FBuffer).text())
    return;
  wide(*FBuffer).assign(Value);
  Modified = false;
  textChangedByCode(0);
}

AnsiString TTntEdit::GetText() const
{
  return lumivox::wideToAnsi(wideConst(*FBuffer).text());
}

void TTntEdit::SetText(const AnsiString& Value)
{
  SetText(lumivox::ansiToWide(Value));
}

WideString TTntEdit::SelText() const
{
  return wideConst(*FBuffer).text().substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void TTntEdit::SetSelText(const WideString& Value)
{
  if (SelLength() == 0 && Value.empty())
    return;
  const int S = SelStart();
  wide(*FBuffer).replace(S, SelLength(), Value);
  // Passes the position just behind the new text: replacing a selection at 5 with "ab" passes 7,
  // whatever the length of the old selection.
  textChangedByCode(S + static_cast<int>(Value.size()));
}

// ---- TTntMemo -----------------------------------------------------------------------

TTntMemo::TTntMemo(TComponent* AOwner)
    : TCustomMemo(AOwner, std::make_unique<lumivox::WideEditBuffer>())
{
  FLines = lumivox::makeMemoLines(*this, wide(*FBuffer));
}

TTntMemo::~TTntMemo() = default;

WideString TTntMemo::Text() const
{
  return wideConst(*FBuffer).text();
}

void TTntMemo::SetText(const WideString& Value)
{
  if (Value == wide(*FBuffer).text())
    return;
  wide(*FBuffer).assign(Value);
  Modified = false;
  // The old scroll position belonged to the text just replaced.
  SetTopLine(0);
  textChangedByCode(0);
}

AnsiString TTntMemo::GetText() const
{
  return lumivox::wideToAnsi(wideConst(*FBuffer).text());
}

void TTntMemo::SetText(const AnsiString& Value)
{
  SetText(lumivox::ansiToWide(Value));
}

WideString TTntMemo::SelText() const
{
  return wideConst(*FBuffer).text().substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void TTntMemo::SetSelText(const WideString& Value)
{
  if (SelLength() == 0 && Value.empty())
    return;
  const int S = SelStart();
  wide(*FBuffer).replace(S, SelLength(), Value);
  textChangedByCode(S + static_cast<int>(Value.size()));
}

// ---- TTntListBox / TTntComboBox -------------------------------------------------------

TTntListBox::TTntListBox(TComponent* AOwner) : TCustomListBox(AOwner)
{
  // The list reports an insertion once the item is in and a deletion while the item is still
  // there, and calls changed last in both cases. Replacing a text, clearing and sorting report
  // changed alone.
  FItems.changed = [this] { itemsChanged(); };
  FItems.inserted = [this](int I) { itemInserted(I); };
  FItems.deleted = [this](int I) { itemDeleted(I); };
}

void TTntListBox::drawItemText(TCanvas& Canvas, int Index, const TRect& R)
{
  TRect T = R;
  // DT_NOPREFIX shows an "&" in an item as it stands instead of underlining the character after
  // it.
  Canvas.drawText(FItems.Get(Index), T, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

TTntComboBox::TTntComboBox(TComponent* AOwner) : TCustomComboBox(AOwner)
{
  FItems.changed = [this] { itemsChanged(); };
}

WideString TTntComboBox::Text() const
{
  // Without a chosen item the index is negative, and Get would throw on it.
  return ItemIndex() >= 0 ? FItems.Get(ItemIndex()) : WideString();
}

AnsiString TTntComboBox::itemText(int Index) const
{
  return lumivox::wideToAnsi(FItems.Get(Index));
}

void TTntComboBox::drawItemText(TCanvas& Canvas, int Index, const TRect& R)
{
  TRect T = R;
  Canvas.drawText(FItems.Get(Index), T, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---- Wide captions of buttons and check boxes -----------------------------------------

WideString TTntCheckBox::Caption() const
{
  // Unlike the label, the check box has no wide copy. Its caption lives in the 8-bit base and
  // passes through the ANSI code page both ways, so a character that page lacks is not kept.
  return lumivox::ansiToWide(TCheckBox::Caption());
}
void TTntCheckBox::SetCaption(const WideString& Value)
{
  TCheckBox::SetCaption(lumivox::wideToAnsi(Value));
}
WideString TTntButton::Caption() const
{
  return lumivox::ansiToWide(TButton::Caption());
}
void TTntButton::SetCaption(const WideString& Value)
{
  TButton::SetCaption(lumivox::wideToAnsi(Value));
}

// ---- TTntRadioGroup, TTntPanel, TTntForm ----------------------------------------------

TTntRadioGroup::TTntRadioGroup(TComponent* AOwner) : TCustomRadioGroup(AOwner)
{
  FItems.changed = [this] { itemsChanged(); };
}

void TTntRadioGroup::SetCaption(const WideString& Value)
{
  if (Value == FCaption)
    return;
  FCaption = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
  Invalidate();
}

AnsiString TTntRadioGroup::GetText() const
{
  return lumivox::wideToAnsi(FCaption);
}
void TTntRadioGroup::SetText(const AnsiString& Value)
{
  SetCaption(lumivox::ansiToWide(Value));
}

void TTntRadioGroup::drawItemText(TCanvas& Canvas, int Index, TRect& R)
{
  // Without DT_NOPREFIX, unlike in the list box, an "&" in the item marks its accelerator.
  Canvas.drawText(FItems.Get(Index), R, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void TTntRadioGroup::drawCaption(TCanvas& Canvas, int X, int Y)
{
  TRect R = Rect(X, Y, X + captionWidth(Canvas), Y + Canvas.TextHeight(FCaption));
  Canvas.drawText(FCaption, R, DT_LEFT | DT_SINGLELINE);
}

int TTntRadioGroup::captionWidth(TCanvas& Canvas)
{
  if (FCaption.empty())
    return 0;
  TRect R = Rect(0, 0, 0, 0);
  // DT_CALCRECT draws nothing; it only sizes R to fit the text, starting from an empty rectangle.
  Canvas.drawText(FCaption, R, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
  return R.Width();
}

void TTntPanel::SetCaption(const WideString& Value)
{
  if (Value == FCaption)
    return;
  FCaption = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
  Invalidate();
}

AnsiString TTntPanel::GetText() const
{
  return lumivox::wideToAnsi(FCaption);
}
void TTntPanel::SetText(const AnsiString& Value)
{
  SetCaption(lumivox::ansiToWide(Value));
}

void TTntPanel::drawCaption(TCanvas& Canvas, TRect& R)
{
  unsigned F = DT_VCENTER | DT_SINGLELINE;
  // An alignment other than taCenter and taRightJustify draws from the left.
  F |= Alignment == taCenter ? DT_CENTER : Alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
  Canvas.drawText(FCaption, R, F);
}

void TTntForm::SetCaption(const WideString& Value)
{
  if (Value == FCaption)
    return;
  FCaption = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
  Invalidate();
}

AnsiString TTntForm::GetText() const
{
  return lumivox::wideToAnsi(FCaption);
}
void TTntForm::SetText(const AnsiString& Value)
{
  SetCaption(lumivox::ansiToWide(Value));
}
