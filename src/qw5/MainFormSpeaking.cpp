// Reading the text back: on request (the word, sentence or paragraph at the
// caret, or the whole text) and by itself as the Editor finishes words and
// sentences, which also teach the word model.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "language/BigWordPred.h"
#include "qw5/textentry/TextEntryValues.h"
#include "speech/Voice.h"

void TMainForm::bindEditorEvents()
{
  Editor->OnAfterChar = [this](TObject* S) { EditorAfterChar(S); };
  Editor->OnAfterWord = [this](TObject* S) { EditorAfterWord(S); };
  Editor->OnAfterSentence = [this](TObject* S) { EditorAfterSentence(S); };
  Editor->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    EditorMouseUp(S, B, Sh, X, Y);
  };
}

void TMainForm::speak(const AnsiString& Text)
{
  Voice->say(Text, false);
}

void TMainForm::speakLetter(unsigned char c)
{
  Voice->say(c);
}

void TMainForm::SpeakText(const AnsiString& Text)
{
  if (TextEntry.VoiceOn)
    speak(Text);
}

void TMainForm::speakCurrent(void (TKqRichEdit::*Forward)(), void (TKqRichEdit::*Back)())
{
  if (!TextEntry.VoiceOn)
    return;
  const int Caret = Editor->SelStart();
  (Editor->*Forward)();
  const int e = Editor->SelStart();
  (Editor->*Back)();
  const int s = Editor->SelStart();
  Editor->SetSelStart(Caret); // before the voice pumps the queue: a press may come
  const AnsiString T = Editor->GetText();
  if (e < s || static_cast<std::size_t>(s) > T.size())
    return;
  // From the character before the stretch; at the start of the text the
  // stretch alone, not the first letter of what follows it.
  const AnsiString Said =
      s > 0 ? T.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1))
            : T.substr(0, static_cast<std::size_t>(e));
  if (!Said.empty())
    speak(Said);
}

void TMainForm::SpeakCurrentWord()
{
  speakCurrent(&TKqRichEdit::ForwardWord, &TKqRichEdit::BackWord);
}

void TMainForm::SpeakCurrentSentence()
{
  speakCurrent(&TKqRichEdit::ForwardSentence, &TKqRichEdit::BackSentence);
}

void TMainForm::SpeakCurrentParagraph()
{
  speakCurrent(&TKqRichEdit::ForwardParagraph, &TKqRichEdit::BackParagraph);
}

void TMainForm::SpeakAllText()
{
  if (!TextEntry.VoiceOn)
    return;
  const AnsiString T = Editor->GetText();
  if (!T.empty()) {
    TextEntry.LastSpokenText = T;
    speak(T);
  } else if (!TextEntry.LastSpokenText.empty()) {
    speak(TextEntry.LastSpokenText);
  }
}

// ---- The Editor's notifications ---------------------------------------------------

void TMainForm::EditorAfterChar(TObject*)
{
  sentenceCharacter();
}

void TMainForm::EditorAfterWord(TObject*)
{
  if (SaveUserLanguage->Default)
    WordPred->Train(Editor->GetText(), static_cast<unsigned>(Editor->SelStart()));
  if (ReadWhen->Default == 0)
    SpeakCurrentWord();
}

void TMainForm::EditorAfterSentence(TObject*)
{
  if (!ExperimentActive) {
    WriteSentenceSummary();
    if (ReadWhen->Default == 1)
      SpeakCurrentSentence();
    NextManuscriptSentence();
  }
  if (AskForStat->Default) {
    WriteTextStatistics();
    WriteSentenceStatistics();
  }
}

void TMainForm::EditorMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
  // A click must not move the caret during an experiment; before the
  // sentence's first character it selects the whole text instead.
  if (ExperimentActive) {
    Editor->SetSelStart(TextEntry.EditorCaretPos);
    if (!Statistics.Sentence.Started)
      Editor->SelectAll();
  }
}
