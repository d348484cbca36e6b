// The Chinese pinyin input on the grid: one step of the candidate buttons'
// state machine per press, the insertion of the chosen character, the Chinese
// delete and the four Chinese events.
#include "qw5/QwUnit.h"

#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "platform/os/CodePage.h"
#include "qw5/ChineseInput.h"
#include "qw5/textentry/TextEntryValues.h"

namespace {

// Strips spaces, tabs and line breaks from both ends; text made only of these gives an empty
// string, because First runs up to Last.
WideString trimmed(const WideString& Text)
{
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  std::size_t First = 0;
  std::size_t Last = Text.size();
  while (First < Last && blank(Text[First]))
    ++First;
  while (Last > First && blank(Text[Last - 1]))
    --Last;
  return Text.substr(First, Last - First);
}

} // namespace

void TMainForm::ResetChineseInput(int State)
{
  ResetChineseState(State);
}

// ChineseInputState steers each press: 0 shows letter groups, 1 spells the pinyin, 2 offers
// characters. A group press spreads its letters (0 to 1); a letter press extends the spelling
// until it is complete (1 to 2); a single character is inserted and the input starts over.
void TMainForm::ChineseButtonPressed(int State, int ButtonIndex)
{
  const Tqwbutton b = cellOf(State, ButtonIndex);
  ChineseStateId = State;
  const WideString Text = b.Caption;
  if (trimmed(Text).empty())
    return;

  // This button jumps to the predicted characters from whatever step the input is in, so it is
  // tested before the mode and the state.
  if (b.Intparameter == 7) {
    ShowChineseCandidates(State, ChinesePredicted);
    ChineseInputState = 2;
    return;
  }

  // English mode has two steps: the first press spreads a group, the second inserts its character.
  // A longer caption in the second step does nothing.
  if (TextEntry.ChineseEnglishMode) {
    if (ChineseInputState == 0) {
      SpreadChineseGroup(State, Text);
      ChineseInputState = 1;
    } else if (Text.size() == 1) {
      InsertChineseText(Text);
      ResetChineseInput(State);
    }
    return;
  }

  switch (ChineseInputState) {
  case 0:
    SpreadChineseGroup(State, Text); // one letter of the group per button
    ChineseInputState = 1;
    break;
  case 1:
    if (!IsLatinLetter(Text[0])) {
      // Punctuation from the last two letter groups goes in at once.
      PinyinTyped.clear();
      if (Text.size() == 1) {
        InsertChineseText(Text == u"." ? WideString(1, IdeographicFullStop) : Text);
        ResetChineseInput(State);
      }
    } else if (Text == PinyinTyped) {
      // Pressing the spelling already typed confirms it as it stands, without adding a letter.
      GroupPinyinCharacters();
      ShowChineseCandidates(State, ChineseCandidates);
      ChineseInputState = 2;
    } else {
      // The caption holds the whole spelling so far, not just the new letter, so it replaces
      // PinyinTyped.
      PinyinTyped = Text;
      if (IsCompletePinyin()) {
        GroupPinyinCharacters();
        ShowChineseCandidates(State, ChineseCandidates);
        PredictChineseCharacters();
        ChineseInputState = 2;
      } else {
        CollectPinyinNextLetters();
        ShowChineseCandidates(State, ChineseCandidates);
        PredictChineseCharacters();
      }
    }
    break;
  default:
    // One code unit is a character to insert; a longer caption is a group, spread over the buttons
    // while the state stays as it is.
    if (Text.size() < 2) {
      InsertChineseText(Text);
      ResetChineseInput(State);
    } else {
      SpreadChineseGroup(State, Text);
    }
    break;
  }
}

void TMainForm::InsertChineseText(const WideString& Text)
{
  TCustomEdit* Control = nullptr;
  TWinControl* Active = ActiveControl();
  if (Active == Editor || Active == Input || Active == Subject)
    Control = static_cast<TCustomEdit*>(Active);
  if (!Control)
    return;
  // The control's text is handled as GBK bytes and the caret as a byte offset: with the caret at
  // 2, inserting one two-byte character moves it to 4.
  const AnsiString Bytes = lumivox::fromWide(Text, lumivox::CP_GBK);
  const AnsiString Old = Control->GetText();
  const std::size_t Caret = std::min<std::size_t>(std::size_t(Control->SelStart()), Old.size());
  Control->SetText(AnsiString());
  Control->SetText(Old.substr(0, Caret) + Bytes + Old.substr(Caret));
  Control->SetSelStart(static_cast<int>(Caret + Bytes.size()));
  Control->SetFocus();
  Control->Modified = true;
}

// While a spelling is under way this takes back its last letter; only in state 0 does it delete
// from the text.
void TMainForm::DeleteChinese(int State)
{
  if (ChineseInputState != 0) {
    if (!PinyinTyped.empty())
      PinyinTyped.pop_back();
    // With "xi" typed, one delete leaves "x" and state 1, also when characters were being offered;
    // the next empties the spelling and returns to the letter groups.
    if (PinyinTyped.empty()) {
      ShowChineseCandidates(State, LetterGroups);
      ChineseInputState = 0;
    } else {
      CollectPinyinNextLetters();
      ShowChineseCandidates(State, ChineseCandidates);
      ChineseInputState = 1;
    }
    PredictChineseCharacters();
    return;
  }

  TWinControl* Active = ActiveControl();
  if (Active != Editor && Active != Input)
    return;
  auto* Control = static_cast<TCustomEdit*>(Active);
  AnsiString Text = Control->GetText();
  const std::size_t n = Text.size();
  const std::size_t c = std::min<std::size_t>(std::size_t(Control->SelStart()), n);
  // Before the end of the text the character after the caret goes; at the end, the last one.
  if (c < n) {
    Text.erase(c, lumivox::charLengthAt(Text, c, lumivox::CP_GBK));
  } else {
    if (n == 0)
      return;
    // The last character is found from the start of the text: a trail byte
    // can look like a lead byte, and "中a" must lose only the "a".
    Text.erase(lumivox::charStartOf(Text, n - 1, lumivox::CP_GBK));
  }
  Control->SetText(Text);
  // Deleting at the end shortens the text below the old caret, hence the limit.
  Control->SetSelStart(static_cast<int>(std::min(c, Text.size())));
  Control->Modified = true;
  PredictChineseCharacters();
}

bool TMainForm::PerformChineseEvent(Tevent Event, int ButtonIndex)
{
  switch (Event) {
  case eINITCHINESE: {
    // The letter groups are in place before the next state is shown.
    const int Next = ButtonIndex >= 0 ? cellOf(CurrentStateId, ButtonIndex).NextState : -1;
    // Set up for the state the pressed button leads to; -1, or no button, means the current one.
    ResetChineseInput(Next == -1 ? CurrentStateId : Next);
    return true;
  }
  case eDELETECHINESE:
    DeleteChinese(CurrentStateId);
    return true;
  case eSHOW6PREDICTCHINESE:
    ShowChineseCandidates(CurrentStateId, ChinesePredicted);
    ChineseInputState = 2;
    return true;
  case eINPUTCHINESEORENGLISH:
    TextEntry.ChineseEnglishMode = !TextEntry.ChineseEnglishMode;
    ResetChineseInput(ChineseStateId);
    return true;
  default:
    return false;
  }
}
