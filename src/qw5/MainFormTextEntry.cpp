// Text entry is its own area (qw5/textentry); the main window hands it what it
// works on, and its names here forward to it.
#include "qw5/QwUnit.h"

#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "qw5/statistics/StatisticsArea.h"

#include <tuple>

// Connects the main window to the text-entry area. textEntryContext gathers the controls,
// settings, state and callbacks the area works with; the methods after it pass their calls on to
// m_textEntry or, where no area object is needed, to static functions of TextEntryArea.
// performTextEvent reaches text entry through these names, and the area calls back into the window
// for sentence counts, the summary and messages. The check below ties the size of s to the
// sentence count the area uses, so changing only one of them stops the build.
static_assert(std::tuple_size_v<decltype(TMainForm::s)> == lumivox::qw5::UserSentenceCount,
              "text entry enters the user's sentences s1 ... s11");

// The default initialiser of m_textEntry calls this, before the constructor's body can build a
// control. The callbacks capture this and look up the window's members only when called. None may
// run while the area is being constructed: Statistics, which the counting ones use, is declared
// after m_textEntry and is not bound yet.
lumivox::qw5::TextEntryContext TMainForm::textEntryContext()
{
  // The window keeps ownership of the input-method controller: IME is a unique_ptr and is handed
  // over here without a move.
  return {
      .Editor = Editor,
      .Input = Input,
      .Subject = Subject,
      .ConfigWindow = ConfigWindow,
      .LabelCandidate = LabelCandidate,
      .IME = IME,
      .Lang = Lang,
      .WordPred = WordPred,
      .CharPred = CharPred,
      .Voice = Voice,
      .ReadEachLetter = ReadEachLetter,
      .ReadWhen = ReadWhen,
      .SuggestionsOnWordButton = SuggestionsOnWordButton,
      .States = states,
      .CurrentStateId = CurrentStateId,
      .CurrentWindowType = CurrentWindowType,
      .ChineseImeLanguage = ChineseImeLanguage,
      .NotApproved = notapproved,
      .ActiveControl = [this] { return ActiveControl(); },
      .CandidateCell = [this] { return UCLabel[2]->BoundsRect(); },
      .IsShiftOn = [this] { return IsShiftOn(); },
      .ApplyShiftCase = [this](const AnsiString& Text) { return ApplyShiftCase(Text); },
      .UserSentence = [this](int n) { return GetUserSentence(n); },
      .CountLayoutCharacter = [this] { ++Statistics.Sentence.LayoutCharacters; },
      .CountPredictedCharacter = [this] { ++Statistics.Sentence.PredictedCharacters; },
      .CountChosenPrediction =
          [this](const AnsiString& Word) {
            // The count and the list grow together, and repeats are kept: choosing three
            // predictions, two of them the same word, adds 3 to the count and three entries to the
            // list.
            ++Statistics.Sentence.PredictedWords;
            Statistics.Sentence.ChosenPredictions.push_back(Word);
          },
      .CountBackspace = [this] { ++Statistics.Sentence.Backspaces; },
      .WriteSentenceSummary = [this] { WriteSentenceSummary(); },
      .NextManuscriptSentence = [this] { NextManuscriptSentence(); },
      .ShowMessage = [this](const AnsiString& Text) { ShowDwellMessage(Text); },
  };
}

// ---- Insertion --------------------------------------------------------------------------

void TMainForm::InsertLetter(unsigned char c)
{
  m_textEntry.insertLetter(c);
}

void TMainForm::InsertSpace()
{
  m_textEntry.insertSpace();
}

// Callers may have their own bookkeeping around this: eEURO counts one layout character before the
// call and sets TextChanged after it, so that the next UpdatePredictions computes its lists anew.
void TMainForm::InsertWord(const AnsiString& Word)
{
  m_textEntry.insertWord(Word);
}

// userSentence calls this with VoiceOn switched off, so that the editor's reaction to the
// insertion is not spoken as well as the sentence itself.
void TMainForm::InsertText(const AnsiString& Text, bool AddSpace)
{
  m_textEntry.insertText(Text, AddSpace);
}

void TMainForm::InsertWideText(const WideString& Text, bool AddSpace)
{
  m_textEntry.insertWideText(Text, AddSpace);
}

AnsiString TMainForm::ApplyShiftToFirstLetter(const AnsiString& Text) const
{
  return m_textEntry.applyShiftToFirstLetter(Text);
}

unsigned char TMainForm::ApplyAccent(unsigned char c, const WideString& Accent)
{
  return lumivox::qw5::TextEntryArea::applyAccent(c, Accent);
}

// The result is counted in bytes, not characters: a kanji takes two bytes in Shift-JIS, so the
// length can't serve as a caret distance in characters.
AnsiString TMainForm::WideToShiftJis(const WideString& Text)
{
  return lumivox::qw5::TextEntryArea::wideToShiftJis(Text);
}

AnsiString TMainForm::WideToGb2312(const WideString& Text)
{
  return lumivox::qw5::TextEntryArea::wideToGb2312(Text);
}

// ---- Deletion, undo and caret moves ------------------------------------------------------

void TMainForm::DoBackspace()
{
  m_textEntry.doBackspace();
}

void TMainForm::SendKeyToEdit(TWinControl* Control, WORD Key)
{
  lumivox::qw5::TextEntryArea::sendKeyToEdit(Control, Key);
}

void TMainForm::DeleteCurrentWord()
{
  m_textEntry.deleteCurrentWord();
}

void TMainForm::DeleteCurrentSentence()
{
  m_textEntry.deleteCurrentSentence();
}

void TMainForm::DeleteCurrentParagraph()
{
  m_textEntry.deleteCurrentParagraph();
}

void TMainForm::OperationUndo()
{
  m_textEntry.operationUndo();
}

// ---- Suggestions and predicted letters -----------------------------------------------------

void TMainForm::UpdatePredictions()
{
  m_textEntry.updatePredictions();
}

void TMainForm::UpdateAutoShift()
{
  m_textEntry.updateAutoShift();
}

// text is taken by value and moved on, so the caller's string stays as it was; list is the
// caller's own and receives the results.
void TMainForm::Getpredictions(AnsiString text, unsigned caret, std::vector<AnsiString>& list,
                               unsigned maxres, bool sameLength)
{
  m_textEntry.getPredictions(std::move(text), caret, list, maxres, sameLength);
}

void TMainForm::addfromdictionary(const AnsiString& pattern, bool capitalize,
                                  std::vector<AnsiString>& list,
                                  const std::set<AnsiString>& already, bool sameLength, int maxres)
{
  m_textEntry.addFromDictionary(pattern, capitalize, list, already, sameLength, maxres);
}

// ---- Japanese and the input method -------------------------------------------------------

void TMainForm::JapaneseCharPressed(const Tqwbutton& b)
{
  m_textEntry.japaneseCharPressed(b);
}

void TMainForm::JapaneseAccentPressed(const Tqwbutton& b)
{
  m_textEntry.japaneseAccentPressed(b);
}

void TMainForm::JapEndOfSentence()
{
  m_textEntry.japEndOfSentence();
}

// performTextEvent returns this result as the success of the event, so false here makes the event
// fail.
bool TMainForm::PerformInputMethodEvent(Tevent Event, int IntParameter)
{
  return m_textEntry.performInputMethodEvent(Event, IntParameter);
}

// ---- Chinese -------------------------------------------------------------------------------

void TMainForm::ResetChineseInput(int State)
{
  m_textEntry.resetChineseInput(State);
}

void TMainForm::ChineseButtonPressed(int State, int ButtonIndex)
{
  m_textEntry.chineseButtonPressed(State, ButtonIndex);
}

void TMainForm::InsertChineseText(const WideString& Text)
{
  m_textEntry.insertChineseText(Text);
}

void TMainForm::DeleteChinese(int State)
{
  m_textEntry.deleteChinese(State);
}

// performTextEvent passes the pressed button's index here, not the button's IntParameter as it
// does for the input-method events.
bool TMainForm::PerformChineseEvent(Tevent Event, int ButtonIndex)
{
  return m_textEntry.performChineseEvent(Event, ButtonIndex);
}
