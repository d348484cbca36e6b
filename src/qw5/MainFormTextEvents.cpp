// The events of text entry: the shift key, accents, the euro, the word from
// the input line, the user's sentences, reading aloud, deletion, undo, the
// caret moves, the Japanese sentence end, the input method and the Chinese
// input. Only the input method's can fail.
#include "qw5/QwUnit.h"

#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/SysUtils.h"
#include "qw5/EventTable.h"
#include "qw5/TextEntryValues.h"

bool TMainForm::performTextEvent(Tevent Event, const AnsiString& Parameter, int IntParameter,
                                 int Action)
{
  switch (Event) {
  case eTOGGLESHIFT:
    Editor->SetShiftState(Editor->GetShiftState() == ON ? OFF : ON);
    Input->SetShiftState(Input->GetShiftState() == ON ? OFF : ON);
    return true;
  case eINPUTACCENT: {
    AccentPending = true;
    // The accent's name as the layout gives it on the pressed button.
    PendingAccent = lumivox::ansiToWide(Parameter);
    if (const auto S = states.find(CurrentStateId); S != states.end())
      if (const auto B = S->second.find(Action); B != S->second.end())
        PendingAccent = B->second.Parameter;
    return true;
  }
  case eEURO:
    ++Statistics.Sentence.LayoutCharacters;
    InsertWord("EURO");
    TextChanged = true;
    return true;
  case eENTERWORDFROMINPUTANDADD:
    enterWordFromInputAndAdd();
    return true;
  case eUSERSENTENCE:
    return userSentence(IntParameter);

  case eSAYWORD:
    SpeakCurrentWord();
    return true;
  case eSAYSENTENCE:
    SpeakCurrentSentence();
    return true;
  case eSAYPARA:
    SpeakCurrentParagraph();
    return true;
  case eSAYTEXT:
    // Read without selecting: a selection left here would be replaced, and
    // the whole text lost, by the next letter.
    SpeakAllText();
    return true;

  case eDELWORD:
    DeleteCurrentWord();
    return true;
  case eDELSENTENCE:
    DeleteCurrentSentence();
    return true;
  case eDELPARAGRAPH:
    DeleteCurrentParagraph();
    return true;
  case eOPERATIONUNDO:
    OperationUndo();
    return true;
  case eCHARFORWARD:
  case eCHARBACK:
  case eWORDFORWARD:
  case eWORDBACK:
  case eSENTENCEFORWARD:
  case eSENTENCEBACK:
  case ePARAFORWARD:
  case ePARABACK:
  case eSTARTOFTEXT:
  case eENDOFTEXT:
  case eLINEUP:
  case eLINEDOWN:
    moveCaret(Event);
    return true;

  case eJAPENDOFSENTENCE:
    JapEndOfSentence();
    return true;
  case eIMEINPUTSTART:
  case eIMEINPUTEND:
  case eIMECONVSTART:
  case eIMECONVEND:
  case eIMECANDIDATESTART:
  case eIMECANDIDATEEND:
  case eIMECANDIDATELIST:
  case eIMECANDIDATESELECT:
  case eIMECLAUSEPREVIOUS:
  case eIMECLAUSENEXT:
  case eIMECLAUSESHORTEN:
  case eIMECLAUSEEXPAND:
  case eIMECURSORLEFT:
  case eIMECURSORRIGHT:
  case eIMECURSORUP:
  case eIMECURSORDOWN:
  case eIMESENDESC:
    return PerformInputMethodEvent(Event, IntParameter); // these may fail
  case eINITCHINESE:
  case eDELETECHINESE:
  case eSHOW6PREDICTCHINESE:
  case eINPUTCHINESEORENGLISH:
    return PerformChineseEvent(Event, Action);

  default:
    return lumivox::qw5::askNotImplemented(); // not an event of text entry
  }
}

void TMainForm::enterWordFromInputAndAdd()
{
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  const AnsiString w = Trim(Input->GetText());
  if (w.empty())
    return; // an empty line, or blanks only: nothing to learn or enter
  // The dictionary holds words, never phrases: each word of the line is
  // learned by itself.
  for (std::size_t At = 0; At < w.size();) {
    std::size_t End = At;
    while (End < w.size() && !blank(w[End]))
      ++End;
    if (End > At)
      Lang->findwordoradd(w.substr(At, End - At));
    At = End + 1;
  }
  Editor->ReplaceWordAtCursor(w + " ");
  Input->SetText(AnsiString());
}

bool TMainForm::userSentence(int n)
{
  if (n < 1 || n > static_cast<int>(s.size()))
    return true; // a button without a sentence number enters nothing
  const AnsiString Sentence = lumivox::wideToAnsi(GetUserSentence(n));
  {
    // Silent while the editor reacts to the insertion; the voice comes back
    // however the insertion ends.
    struct Restore {
      bool was;
      ~Restore() { VoiceOn = was; }
    } Keep{VoiceOn};
    VoiceOn = false;
    InsertText(Sentence, true);
  }
  if (ReadWhen->Default == 0)
    SpeakText(Sentence);
  return true;
}
