#pragma once
#include "layout/LayoutRecords.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/Windows.h"
#include "qw5/area/EventOperations.h"
#include "qw5/textentry/ChineseInput.h"
#include "qw5/textentry/TextEntryValues.h"

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class TBigCharPred;
class TBigWordPred;
class TBoolIniFileItem;
class TIMEControl;
class TIntIniFileItem;
class TKqEdit;
class TKqEditField;
class TKqLanguage;
class TKqRichEdit;
class TTntLabel;
class TTntMemo;
class TVoice;
class TWinControl;

namespace lumivox::qw5 {

// The user's sentences, s1 ... s11 of the settings.
constexpr int UserSentenceCount = 11;

// What text entry works on, handed by the main window: its text controls,
// the language components, the settings it reads and what only the main
// window can do.
struct TextEntryContext {
  TKqEdit*& Editor;
  TKqEditField*& Input;
  TKqEditField*& Subject; // takes Chinese characters when it has the focus
  TTntMemo*& ConfigWindow;
  // The page of input-method candidates, over CandidateCell.
  TTntLabel*& LabelCandidate;
  std::unique_ptr<TIMEControl>& IME;
  TKqLanguage*& Lang;
  TBigWordPred*& WordPred;
  TBigCharPred*& CharPred;
  TVoice*& Voice;
  TBoolIniFileItem*& ReadEachLetter;
  TIntIniFileItem*& ReadWhen;
  TIntIniFileItem*& SuggestionsOnWordButton;
  // The loaded layout, whose Chinese candidate captions text entry writes,
  // and what is on screen.
  Tstates& States;
  const int& CurrentStateId;
  const Twindowstate& CurrentWindowType;
  // The input method of the layout language is Chinese (else Japanese).
  const bool& ChineseImeLanguage;
  // Words the suggestions never offer, lower case.
  const std::set<AnsiString>& NotApproved;
  // The control with the focus.
  std::function<TWinControl*()> ActiveControl;
  // The bounds of grid cell C1, where the candidate page goes.
  std::function<TRect()> CandidateCell;
  // Shift or AltGr on the text control on screen, and the text in its case.
  std::function<bool()> IsShiftOn;
  std::function<AnsiString(const AnsiString& Text)> ApplyShiftCase;
  // The user's sentence n (1 ...), as its button shows it.
  std::function<WideString(int n)> UserSentence;
  // The typing statistics' counters of the sentence.
  std::function<void()> CountLayoutCharacter;
  std::function<void()> CountPredictedCharacter;
  // A suggestion entered: a predicted word of the sentence.
  std::function<void(const AnsiString& Word)> CountChosenPrediction;
  std::function<void()> CountBackspace;
  // The sentence's summary line, and the next sentence of a manuscript.
  std::function<void()> WriteSentenceSummary;
  std::function<void()> NextManuscriptSentence;
  // A message the user dwells away.
  std::function<void(const AnsiString& Text)> ShowMessage;
};

// Text entry: letters, words, texts and spaces into the text control the
// window kind names, the word suggestions and predicted letters, deletion
// and its undo, the caret moves, reading the text aloud, the Japanese and
// Chinese input, and the events of all of these. It owns the values it keeps
// for the run (TextEntryState) and the Chinese input's table and state.
class TextEntryArea : public EventOperations {
public:
  explicit TextEntryArea(TextEntryContext Context)
      : m_context(std::move(Context)),
        m_chinese(m_context.States, m_context.CurrentStateId, m_state.ChineseEnglishMode)
  {
  }

  TextEntryState& state() { return m_state; }
  ChineseInput& chinese() { return m_chinese; }

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // ---- The text-entry buttons (TextButtons.cpp)
  void pressPredictedLetter(const Tqwbutton& b);
  // An empty suggestion enters nothing and is no prediction chosen.
  void pressSuggestion(const Tqwbutton& b);
  void pressT9Suggestion(const Tqwbutton& b);
  void pressLetter(const Tqwbutton& b);

  // ---- Insertion (TextInsertion.cpp)
  void insertLetter(unsigned char c);
  void insertSpace();
  // The word and one space in place of the word at the caret.
  void insertWord(const AnsiString& Word);
  void insertText(const AnsiString& Text, bool AddSpace);
  void insertWideText(const WideString& Text, bool AddSpace);
  AnsiString applyShiftToFirstLetter(const AnsiString& Text) const;
  // The letter with the accent ("GRAVE", "ACUTE", "CIRCUMFLEX", "TILDE",
  // "UMLAUT") in code page 1252; any other letter or accent unchanged.
  static unsigned char applyAccent(unsigned char c, const WideString& Accent);
  static AnsiString wideToShiftJis(const WideString& Text);
  static AnsiString wideToGb2312(const WideString& Text);

  // ---- Deletion, undo and caret moves (TextDeletion.cpp)
  void doBackspace();
  // A key-down and a key-up of Key, each handled before this returns.
  static void sendKeyToEdit(TWinControl* Control, WORD Key);
  void deleteCurrentWord();
  void deleteCurrentSentence();
  void deleteCurrentParagraph();
  // Puts the newest deletion back into the control it came from.
  void operationUndo();
  void moveCaret(Tevent Event);

  // ---- Suggestions and predicted letters (TextPredictions.cpp)
  // The lists are computed anew only while TextChanged is set.
  void updatePredictions();
  // Shift ON at a sentence start, OFF inside a sentence.
  void updateAutoShift();
  // Appends at most maxres suggestions for the text at the caret to list.
  void getPredictions(AnsiString text, unsigned caret, std::vector<AnsiString>& list,
                      unsigned maxres, bool sameLength);
  // Tops list up to maxres with dictionary words that start like pattern.
  void addFromDictionary(const AnsiString& pattern, bool capitalize, std::vector<AnsiString>& list,
                         const std::set<AnsiString>& already, bool sameLength, int maxres);

  // ---- Reading aloud (TextReading.cpp), while VoiceOn
  void speakText(const AnsiString& Text);
  // The word, sentence or paragraph at the Editor's caret; the caret stays.
  void speakCurrentWord();
  void speakCurrentSentence();
  void speakCurrentParagraph();
  void speakAllText();

  // ---- Japanese and the input method (JapaneseEntry.cpp)
  // A kana button: opens the input method on the Editor and enters the kana.
  void japaneseCharPressed(const Tqwbutton& b);
  // A voicing-mark button: the kana before the caret becomes its partner.
  void japaneseAccentPressed(const Tqwbutton& b);
  void japEndOfSentence();
  // The events eIMEINPUTSTART ... eIMESENDESC; IntParameter is the button's.
  bool performInputMethodEvent(Tevent Event, int IntParameter);

  // ---- Chinese (ChineseEntry.cpp)
  // Reads the pinyin table; a missing file is told and leaves it empty.
  void loadPinyinTable();
  void resetChineseInput(int State);
  void chineseButtonPressed(int State, int ButtonIndex);
  void insertChineseText(const WideString& Text);
  void deleteChinese(int State);
  // The events eINITCHINESE, eDELETECHINESE, eSHOW6PREDICTCHINESE and
  // eINPUTCHINESEORENGLISH; ButtonIndex is the pressed button (-1: none).
  bool performChineseEvent(Tevent Event, int ButtonIndex);

private:
  // The button as pressed; a cell the layout does not define is a fresh, dead one.
  Tqwbutton cellOf(int State, int Index) const;
  bool editorKind() const;
  bool inputKind() const;
  void recordSelection();
  void removeSelection();
  void recordRemoved(const AnsiString& Before, const AnsiString& After, int Hint, int Caret,
                     UndoControl Control);
  void deleteCurrent(void (TKqRichEdit::*Back)(), void (TKqRichEdit::*Forward)());
  // Every word of speech goes out through these two.
  void speak(const AnsiString& Text);
  void speakLetter(unsigned char c);
  void speakCurrent(void (TKqRichEdit::*Forward)(), void (TKqRichEdit::*Back)());
  bool userSentence(int n);
  void enterWordFromInputAndAdd();

  TextEntryContext m_context;
  TextEntryState m_state;
  ChineseInput m_chinese;
};

} // namespace lumivox::qw5
