// Japanese text entry: the kana and voicing-mark buttons, the reading of the
// last Japanese sentence, and the input-method events that convert the
// composition, page through its candidates and move and resize its clauses.
#include "qw5/textentry/TextEntryArea.h"

#include "controls/KqEdit.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/textentry/IMEControl.h"
#include "qw5/textentry/JapaneseText.h"
#include "speech/Voice.h"

namespace lumivox::qw5 {

// ---- Kana ----------------------------------------------------------------------------

void TextEntryArea::japaneseCharPressed(const Tqwbutton& b)
{
  // Bound first, then opened: opening first would open the input method of
  // the window bound before, and the Editor's would stay closed.
  m_context.IME->Attach(m_context.Editor->Handle());
  m_context.IME->Open(true);
  insertText(fromWide(b.Parameter, CP_SHIFTJIS), false);
}

void TextEntryArea::japaneseAccentPressed(const Tqwbutton& b)
{
  const AnsiString Text = m_context.Editor->GetText();
  const int p = m_context.Editor->SelStart();
  if (p > static_cast<int>(Text.size()))
    return;
  unsigned Code = 0;
  if (!GetDoubleByteCharAt(Text, p, Code))
    return;
  const AnsiString Variant = GetKanaVariant(Code, b.Accent);
  if (Variant.empty())
    return;
  doBackspace();
  insertText(Variant, false);
}

void TextEntryArea::japEndOfSentence()
{
  m_context.WriteSentenceSummary();
  if (m_context.Editor->LanguageCode == LC_JAP) {
    AnsiString Sentence;
    if (sentenceBeforeCaret(m_context.Editor->GetText(), m_context.Editor->SelStart(), Sentence) &&
        m_context.Voice->Output == sayAllExternal && m_state.VoiceOn)
      m_context.Voice->say(Sentence, false);
  }
  m_context.NextManuscriptSentence();
}

// ---- The input-method events --------------------------------------------------------------

bool TextEntryArea::performInputMethodEvent(Tevent Event, int IntParameter)
{
  auto showCandidates = [this](const AnsiString& Text) {
    if (Text.empty())
      return false;
    // The candidates are in the code page of the engine that made them:
    // Shift-JIS for Japanese, GB2312 for ChineseNew.
    m_context.LabelCandidate->SetCaption(toWide(Text, m_context.IME->CodePage()));
    m_context.LabelCandidate->SetVisible(true);
    m_context.LabelCandidate->BringToFront();
    return true;
  };
  auto hideCandidates = [this]() {
    m_context.LabelCandidate->SetCaption(WideString());
    m_context.LabelCandidate->SetVisible(false);
  };

  switch (Event) {
  case eIMEINPUTSTART: {
    const bool Layout =
        m_context.ChineseImeLanguage ? ActivateChineseKeyboard() : ActivateJapaneseKeyboard();
    if (!Layout || !m_context.IME->Open(true))
      return false;
    m_state.ImeInputActive = true;
    return true;
  }
  case eIMEINPUTEND:
    if (!m_context.IME->Open(false))
      return false;
    m_state.ImeInputActive = false;
    return true;
  case eIMECONVSTART:
    return m_context.IME->Convert();
  case eIMECONVEND:
    return m_context.IME->Complete();
  case eIMECANDIDATESTART:
    m_context.LabelCandidate->SetAutoSize(false); // the page covers cell C1, whatever its length
    m_context.LabelCandidate->SetColor(clSilver);
    m_context.LabelCandidate->SetBoundsRect(m_context.CandidateCell());
    return showCandidates(m_context.IME->GetCandidateListText(0, 5));
  case eIMECANDIDATEEND:
    hideCandidates();
    return true;
  case eIMECANDIDATELIST:
    if (IntParameter < 1)
      return false; // pages are numbered from 1
    return showCandidates(m_context.IME->GetCandidateListText((IntParameter - 1) * 5, 5));
  case eIMECANDIDATESELECT:
    if (!m_context.IME->SelectCandidate(IntParameter - 1))
      return false;
    hideCandidates();
    return true;
  case eIMECLAUSEPREVIOUS:
    return m_context.IME->MoveTargetClause(false);
  case eIMECLAUSENEXT:
    return m_context.IME->MoveTargetClause(true);
  case eIMECLAUSESHORTEN:
    return m_context.IME->ResizeClause(false);
  case eIMECLAUSEEXPAND:
    return m_context.IME->ResizeClause(true);
  case eIMECURSORLEFT:
    return m_context.IME->SendLeftRight(false);
  case eIMECURSORRIGHT:
    return m_context.IME->SendLeftRight(true);
  case eIMECURSORUP:
    return m_context.IME->SendKey(0x26);
  case eIMECURSORDOWN:
    return m_context.IME->SendKey(0x28);
  case eIMESENDESC:
    return m_context.IME->SendEscape();
  default:
    return false;
  }
}

} // namespace lumivox::qw5
