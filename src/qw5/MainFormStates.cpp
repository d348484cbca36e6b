// The state change and the captions of the twelve grid buttons.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Timer.h"
#include "qw5/Translation.h"
#include "qw5/documents/DocumentsArea.h"
#include "qw5/textentry/TextEntryValues.h"

#include <ctime>

namespace {

bool isAmbiguousKeyboard(Twindowstate Kind)
{
  return Kind == wsPROBEDITOR || Kind == wsPROBINPUT;
}

} // namespace

void TMainForm::ChangeState(int NewState, int ButtonIndex)
{
  // A state the layout lacks would leave twelve dead buttons and no way
  // back: it is told, and the screen stays in the state it is in.
  if (states.find(NewState) == states.end()) {
    ShowDwellMessageW(TheTranslation.Get(50, u"Tried to change to undefined state") +
                      lumivox::ansiToWide(std::to_string(NewState)));
    return;
  }
  const auto Kind = layouts.find(NewState);
  CurrentWindowType = Kind == layouts.end() ? wsEDITOR : Kind->second;
  ChangeToScanTimer->SetEnabled(changeToScanAllowed());
  const int Previous = CurrentStateId;
  CurrentStateId = NewState;
  if (Editor->LanguageCode == LC_JAP)
    CharPrevMethod->SetValue(0);
  UpdatePredictions();

  if (isAmbiguousKeyboard(CurrentWindowType))
    FillSixLetterKeys(NewState, Previous, ButtonIndex);

  const Tstate& Shown = states[NewState];
  static const Tqwbutton Fresh;
  for (int k = 0; k < 12; ++k) {
    const auto Button = Shown.find(k);
    // The state's own record, not a copy: the refresh may write its caption.
    RefreshCaptions(Button == Shown.end() ? Fresh : Button->second, k);
  }
  ArrangeLayout();
}

bool TMainForm::changeToScanAllowed() const
{
  switch (CurrentWindowType) {
  case wsBROWSER:
  case wsPDFREADER:
  case wsMOVIE:
  case wsMUSIC:
  case wsDASHER:
  case wsWEBBROWSER:
  case wsWEBBROWSER1:
    return false; // these windows are worked by their own scanning
  default:
    return ControlType->Default != 2 && ChangeToScanTime->Default != 0 &&
           EnableChangeToScan->Default != 0;
  }
}

void TMainForm::RefreshCaptions(const Tqwbutton& b, int k)
{
  // Captions that follow a setting are written into the loaded layout, so a
  // later refresh shows them too.
  WideString Own = b.Caption;
  if (b.Event == ePREDICTONOFF)
    Own = CharacterPrev->Default != 0 ? TheTranslation.Get(85, u"Stop Character Preview")
                                      : TheTranslation.Get(84, u"Start Character Preview");
  else if (b.Event == eSHOWCURSOR)
    Own = ShowOrHideCursor->Default != 0 ? TheTranslation.Get(96, u"Hide cursor")
                                         : TheTranslation.Get(95, u"Show cursor");
  else if (b.Event == eINPUTCHINESEORENGLISH)
    Own = TextEntry.ChineseEnglishMode ? u"Chinese" : u"English";
  if (Own != b.Caption) {
    if (auto S = states.find(CurrentStateId); S != states.end())
      if (auto B = S->second.find(k); B != S->second.end())
        B->second.Caption = Own;
  }

  // A state of Chinese candidates with no captions yet gets its first letter groups.
  if (const auto Next = states.find(b.NextState); Next != states.end()) {
    int Empty = 0;
    for (int n = 0; n < 12; ++n) {
      const auto C = Next->second.find(n);
      if (C == Next->second.end() || C->second.Buttontype != bCHINESE)
        continue;
      if (!C->second.Caption.empty())
        break;
      ++Empty;
    }
    if (Empty >= 6)
      ResetChineseInput(b.NextState);
  }

  WideString c;
  switch (b.Buttontype) {
  case bMLC:
    // Characters are numbered from 1; a rank beyond the letters shows nothing.
    if (b.idx >= 1 && b.idx <= static_cast<int>(TextEntry.PredictedLetters.size()))
      c = lumivox::ansiToWide(
          TextEntry.PredictedLetters.substr(static_cast<std::size_t>(b.idx - 1), 1));
    break;
  case bMLW:
    if (b.idx < SuggestionsOnWordButton->Default)
      c = lumivox::ansiToWide(suggestionAt(TextEntry.MLWSuggestions, b.idx));
    break;
  case bCHAR:
    c = b.Parameter.empty() ? WideString(u"NEEDS PARAMETER") : !Own.empty() ? Own : b.Parameter;
    break;
  case bWORD:
    if (!Own.empty()) {
      c = Own;
    } else {
      AnsiString Word = lumivox::wideToAnsi(b.Parameter);
      if (!Word.empty() && Lang->charset.isletter(Word[0])) {
        Word[0] = IsShiftOn() ? Lang->charset.toupper(Word[0]) : Lang->charset.tolower(Word[0]);
        c = lumivox::ansiToWide(Word);
      } else {
        c = b.Parameter;
      }
    }
    break;
  case bJAPCHAR:
    c = !Own.empty() ? Own : b.Parameter;
    break;
  case bCHINESE:
    // Read afresh: the Chinese start above may have just put a letter group on it.
    c = !b.Caption.empty() ? b.Caption : b.Parameter;
    break;
  case bJAPACCENT:
    if (!Own.empty())
      c = Own;
    else if (b.Accent == jaBALL)
      c = lumivox::ansiToWide(AnsiString(1, static_cast<char>(0xDF)));
    else if (b.Accent == jaDOUBLESTROKE)
      c = lumivox::ansiToWide(AnsiString(1, static_cast<char>(0xDE)));
    break;
  case bT9MLW:
    c = lumivox::ansiToWide(suggestionAt(TextEntry.T9Suggestions, b.idx));
    break;
  case bT9ANDNORMALMLW:
    c = lumivox::ansiToWide(suggestionAt(TextEntry.T9AndNormalSuggestions, b.idx));
    break;
  default:
    if (b.Buttontype == bEVENT && b.Event == eUSERSENTENCE) {
      c = GetUserSentence(b.Intparameter);
      break;
    }
    switch (b.CaptionGenerator) {
    case cgALLCAPS:
      c = lumivox::ansiToWide(ApplyShiftCase(lumivox::wideToAnsi(Own)));
      break;
    case cgMLW:
      c = lumivox::ansiToWide(
          SuggestionListText(TextEntry.MLWSuggestions, SuggestionsOnWordButton->Default));
      break;
    case cgADDFILENAME:
      c = CaptionAddFilename(Own);
      break;
    case cgADDDATE:
      c = CaptionAddDate(Own);
      break;
    case cgRECENTFILE:
      if (b.Intparameter >= 0 && b.Intparameter < static_cast<int>(RecentFiles.size())) {
        const WideString& Path = RecentFiles[static_cast<std::size_t>(b.Intparameter)];
        const std::size_t Slash = Path.find_last_of(u"\\/");
        c = Slash == WideString::npos ? Path : Path.substr(Slash + 1);
      }
      break;
    default:
      c = Own; // cgNONE, and a generator no rule exists for
      break;
    }
    break;
  }

  TUCLabelComponent* Button = ButtonByIndex(k);
  Button->SetCaption(c);
  Button->SetAlignment(b.Alignment == 0   ? taLeftJustify
                       : b.Alignment == 1 ? taRightJustify
                                          : taCenter);
  Button->SetWordWrap(b.CaptionGenerator != cgMLW); // the list keeps its own line breaks
  if (ControlType->Default == 1) {
    Button->EyeRepeat = EyeRepeat->Default;
    Button->BreakTimeForDoubleDwell = BreakTimeForDoubleDwell->Default;
  }
}

// ---- Text-entry services the captions use --------------------------------------------

bool TMainForm::IsShiftOn() const
{
  const Tshift Shift = CurrentWindowType == wsINPUT || CurrentWindowType == wsPROBINPUT
                           ? Input->GetShiftState()
                           : Editor->GetShiftState();
  return Shift == ON || Shift == ALTGR;
}

AnsiString TMainForm::ApplyShiftCase(const AnsiString& Text) const
{
  AnsiString Result = Text;
  const bool Upper = IsShiftOn();
  for (char& c : Result)
    c = Upper ? Lang->charset.toupper(c) : Lang->charset.tolower(c);
  return Result;
}

WideString TMainForm::CaptionAddFilename(const WideString& Text) const
{
  return Text + u" " + lumivox::ansiToWide(Editor->GenerateFilename());
}

WideString TMainForm::CaptionAddDate(const WideString& Text) const
{
  const std::time_t Now = std::time(nullptr);
  char Day[16] = {};
  std::strftime(Day, sizeof Day, "%d%m%y", std::localtime(&Now));
  return Text + lumivox::ansiToWide(Day); // "Letter050327": no blank between
}

WideString TMainForm::GetUserSentence(int n) const
{
  return lumivox::ansiToWide(m_documents->GetUserSentence(n)); // empty for no such sentence
}
