// The character preview inside a letter button, the six letter keys of the
// ambiguous keyboard; the statistics note the button entered.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "language/BigCharPred.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mouse.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/CharPredictTable.h"
#include "qw5/LetterPosMap.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/textentry/TextEntryValues.h"

#include <algorithm>
#include <cstdio>

namespace {

Tletterposmap keysInOrder(const AnsiString& Letters)
{
  Tletterposmap Map;
  for (std::size_t Key = 0; Key < Letters.size(); ++Key)
    Map[static_cast<unsigned char>(Letters[Key])] = static_cast<int>(Key);
  return Map;
}

Tbuttontype typeOf(int State, int ButtonIndex)
{
  const auto S = states.find(State);
  if (S == states.end())
    return bDEAD;
  const auto B = S->second.find(ButtonIndex);
  return B == S->second.end() ? bDEAD : B->second.Buttontype;
}

} // namespace

// ---- The six letter keys -------------------------------------------------------------

void TMainForm::FillSixLetterKeys(int State, int Previous, int ButtonIndex)
{
  Tletterposmap Map;
  if (CharPrevMethod->Default != 0) {
    const AnsiString Letters = SixDistinctLetters(TextEntry.PredictedLetters);
    LUMIVOX_ASSERT(Letters.length() == 6);
    PlaceLettersOnKeys(Letters, DwellControlActive ? ButtonToSlot(ButtonIndex) : -1, Map);
  } else {
    // The letter just pressed; a space after any other button or none.
    char Pressed = ' ';
    if (const auto S = states.find(Previous); ButtonIndex >= 0 && S != states.end())
      if (const auto B = S->second.find(ButtonIndex); B != S->second.end())
        if ((B->second.Buttontype == bCHAR || B->second.Buttontype == bMLC) &&
            !B->second.Parameter.empty())
          Pressed = static_cast<char>(B->second.Parameter[0] & 0xFF);
    Map = keysInOrder(SixDistinctLetters(PreviewRowLetters(Pressed)));
  }
  LUMIVOX_ASSERT(Map.size() == 6);
  LogLetterPositions(Map);
  Tstate& Keys = states[State];
  for (const auto& [Letter, Slot] : Map) {
    Tqwbutton& Key = Keys[SlotToButton(Slot)];
    Key.Buttontype = bCHAR;
    Key.Parameter = lumivox::ansiToWide(AnsiString(1, static_cast<char>(Letter)));
  }
}

// ---- The preview -------------------------------------------------------------------------

void TMainForm::LogButtonEnter(int ButtonIndex)
{
  markButtonEnterTime();
  if (CharacterPrev->Default != 0) {
    if (!Editor->Visible())
      return;
    const Tbuttontype Type = typeOf(CurrentStateId, ButtonIndex);
    if (((CurrentWindowType == wsEDITOR || CurrentWindowType == wsEDITOR2) && Type == bMLC) ||
        (CurrentWindowType == wsPROBEDITOR && Type == bCHAR))
      ShowCharPreview(ButtonIndex);
  }
  logButtonEnterStatistics(ButtonIndex);
}

void TMainForm::ShowCharPreview(int ButtonIndex)
{
  TUCLabelComponent* Button = ButtonByIndex(ButtonIndex);
  const AnsiString Caption = lumivox::wideToAnsi(Button->Caption());
  const char Letter = Caption.empty() ? ' ' : Caption[0];

  Tletterposmap Map;
  if (CharPrevMethod->Default == 0) {
    Map = keysInOrder(SixDistinctLetters(PreviewRowLetters(Letter)));
  } else {
    // What the keys will offer once this letter is in: the letter goes in
    // at the caret, and the letters are those after it.
    AnsiString Context = Editor->GetText();
    const auto Caret = static_cast<std::size_t>(
        std::clamp(Editor->SelStart(), 0, static_cast<int>(Context.size())));
    Context.insert(Caret, 1, Letter);
    AnsiString Predicted;
    CharPred->Predict(Context, static_cast<unsigned>(Caret + 1), Predicted);
    const AnsiString Letters = SixDistinctLetters(Predicted);
    LUMIVOX_ASSERT(Letters.length() == 6);
    PlaceLettersOnKeys(Letters, DwellControlActive ? ButtonToSlot(ButtonIndex) : -1, Map);
    LUMIVOX_ASSERT(Map.size() == 6);
  }

  for (const auto& [Shown, Key] : Map) {
    const int idx = Key + 1;
    LUMIVOX_ASSERT(idx > 0);
    LUMIVOX_ASSERT(idx < 7);
    TTntLabel* Label = GetPredLabel(idx);
    Label->SetVisible(true);
    Label->SetCaption(lumivox::ansiToWide(AnsiString(1, static_cast<char>(Shown))));
    Label->Tag = idx;
    Label->SendToBack();
  }
  setPreviewFont(Button);
  PlacePreviewLabels(Button);
  // The button's face goes behind the letters; its caption stays above them,
  // and the pointer on a letter is on the button.
  if (TShape* Bar = Button->bar())
    Bar->SendToBack();
  if (TShape* Face = Button->background())
    Face->SendToBack();
}

void TMainForm::setPreviewFont(TUCLabelComponent* Button)
{
  // The button's font less 8 points, and smaller still where the letters
  // would otherwise run into each other or out of the button: each keeps to
  // two eighths of its width and two ninths of its height.
  const int MostWide = 2 * (Button->Width() / 8);
  const int MostHigh = 2 * (Button->Height() / 9);
  auto fits = [&](int Size) {
    TFont F = Button->Font();
    F.SetSize(Size);
    bool Fit = true;
    for (TTntLabel* Label : PredLabel) {
      Label->SetFont(F);
      Fit = Fit && Label->Width() <= MostWide && Label->Height() <= MostHigh;
    }
    return Fit;
  };
  int Size = std::max(Button->Font().Size() - 8, 1);
  if (!fits(Size)) {
    int Low = 1;     // the largest size known to fit, or the last resort
    int High = Size; // the smallest size known not to fit
    while (High - Low > 1) {
      const int Mid = (Low + High) / 2;
      (fits(Mid) ? Low : High) = Mid;
    }
    fits(Low);
  }
}

TTntLabel* TMainForm::GetPredLabel(int k) const
{
  if (k < 1 || k > 6)
    LUMIVOX_ASSERT(false);
  TTntLabel* l = PredLabel[static_cast<std::size_t>(k - 1)];
  LUMIVOX_ASSERT(l != nullptr);
  return l;
}

void TMainForm::PlacePreviewLabels(TUCLabelComponent* Button)
{
  struct Place {
    int Tag;
    int Columns[3];
    int Rows[2];
  };
  // The miniature leans towards the middle of the six-key block.
  static constexpr Place Places[] = {
      {5, {3, 5, 7}, {3, 7}}, {6, {2, 4, 6}, {3, 7}},  {7, {1, 3, 5}, {3, 7}},
      {9, {3, 5, 7}, {2, 6}}, {10, {2, 4, 6}, {2, 6}}, {11, {1, 3, 5}, {2, 6}},
  };
  const auto It = std::find_if(std::begin(Places), std::end(Places),
                               [Button](const Place& P) { return P.Tag == Button->Tag; });
  if (It == std::end(Places))
    return;
  const int w = Button->Width() / 8;
  const int h = Button->Height() / 9;
  for (int k = 1; k <= 6; ++k) {
    const int Column = It->Columns[(k - 1) % 3];
    const int Row = It->Rows[(k - 1) / 3];
    PlacePreviewLabel(GetPredLabel(k), Button->Left() + Column * w, Button->Top() + Row * h, true);
  }
}

void TMainForm::PlacePreviewLabel(TTntLabel* Label, int X, int Y, bool Visible)
{
  Label->SetLeft(static_cast<int>(X - Label->Width() / 2.0));
  Label->SetTop(static_cast<int>(Y - Label->Height() / 2.0));
  Label->changeFont([](TFont& F) { F.Color = clYellow; });
  Label->SetVisible(Visible);
  Label->SendToBack();
}
