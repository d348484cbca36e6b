// Reading the text back: on request (text entry's, qw5/textentry) and by
// itself as the Editor finishes words and sentences, which also teach the
// word model.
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

void TMainForm::SpeakText(const AnsiString& Text)
{
  m_textEntry.speakText(Text);
}

void TMainForm::SpeakCurrentWord()
{
  m_textEntry.speakCurrentWord();
}

void TMainForm::SpeakCurrentSentence()
{
  m_textEntry.speakCurrentSentence();
}

void TMainForm::SpeakCurrentParagraph()
{
  m_textEntry.speakCurrentParagraph();
}

void TMainForm::SpeakAllText()
{
  m_textEntry.speakAllText();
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
