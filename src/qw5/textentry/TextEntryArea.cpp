// The events of text entry: the shift key, accents, the euro, the word from
// the input line, the user's sentences, reading aloud, deletion, undo, the
// caret moves, the Japanese sentence end, the input method and the Chinese
// input. Only the input method's can fail.
#include "qw5/textentry/TextEntryArea.h"

#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/SysUtils.h"

namespace lumivox::qw5 {

Tqwbutton TextEntryArea::cellOf(int State, int Index) const
{
  const auto S = m_context.States.find(State);
  if (S == m_context.States.end())
    return Tqwbutton();
  const auto B = S->second.find(Index);
  return B == S->second.end() ? Tqwbutton() : B->second;
}

bool TextEntryArea::perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action)
{
  switch (Event) {
  case eTOGGLESHIFT:
    m_context.Editor->SetShiftState(m_context.Editor->GetShiftState() == ON ? OFF : ON);
    m_context.Input->SetShiftState(m_context.Input->GetShiftState() == ON ? OFF : ON);
    return true;
  case eINPUTACCENT: {
    m_state.AccentPending = true;
    // The accent's name as the layout gives it on the pressed button.
    m_state.PendingAccent = lumivox::ansiToWide(Parameter);
    if (const auto S = m_context.States.find(m_context.CurrentStateId); S != m_context.States.end())
      if (const auto B = S->second.find(Action); B != S->second.end())
        m_state.PendingAccent = B->second.Parameter;
    return true;
  }
  case eEURO:
    m_context.CountLayoutCharacter();
    insertWord("EURO");
    m_state.TextChanged = true;
    return true;
  case eENTERWORDFROMINPUTANDADD:
    enterWordFromInputAndAdd();
    return true;
  case eUSERSENTENCE:
    return userSentence(IntParameter);

  case eSAYWORD:
    speakCurrentWord();
    return true;
  case eSAYSENTENCE:
    speakCurrentSentence();
    return true;
  case eSAYPARA:
    speakCurrentParagraph();
    return true;
  case eSAYTEXT:
    // Read without selecting: a selection left here would be replaced, and
    // the whole text lost, by the next letter.
    speakAllText();
    return true;

  case eDELWORD:
    deleteCurrentWord();
    return true;
  case eDELSENTENCE:
    deleteCurrentSentence();
    return true;
  case eDELPARAGRAPH:
    deleteCurrentParagraph();
    return true;
  case eOPERATIONUNDO:
    operationUndo();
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
    japEndOfSentence();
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
    return performInputMethodEvent(Event, IntParameter); // these may fail
  case eINITCHINESE:
  case eDELETECHINESE:
  case eSHOW6PREDICTCHINESE:
  case eINPUTCHINESEORENGLISH:
    return performChineseEvent(Event, Action);

  default:
    return askNotImplemented(); // not an event of text entry
  }
}

void TextEntryArea::enterWordFromInputAndAdd()
{
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  const AnsiString w = Trim(m_context.Input->GetText());
  if (w.empty())
    return; // an empty line, or blanks only: nothing to learn or enter
  // The dictionary holds words, never phrases: each word of the line is
  // learned by itself.
  for (std::size_t At = 0; At < w.size();) {
    std::size_t End = At;
    while (End < w.size() && !blank(w[End]))
      ++End;
    if (End > At)
      m_context.Lang->findwordoradd(w.substr(At, End - At));
    At = End + 1;
  }
  m_context.Editor->ReplaceWordAtCursor(w + " ");
  m_context.Input->SetText(AnsiString());
}

bool TextEntryArea::userSentence(int n)
{
  if (n < 1 || n > UserSentenceCount)
    return true; // a button without a sentence number enters nothing
  const AnsiString Sentence = lumivox::wideToAnsi(m_context.UserSentence(n));
  {
    // Silent while the editor reacts to the insertion; the voice comes back
    // however the insertion ends.
    struct Restore {
      bool& on;
      bool was;
      ~Restore() { on = was; }
    } Keep{m_state.VoiceOn, m_state.VoiceOn};
    m_state.VoiceOn = false;
    insertText(Sentence, true);
  }
  if (m_context.ReadWhen->Default == 0)
    speakText(Sentence);
  return true;
}

} // namespace lumivox::qw5
