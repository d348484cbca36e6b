// Japanese text entry: the kana and voicing-mark buttons, the reading of the
// last Japanese sentence, and the input-method events that convert the
// composition, page through its candidates and move and resize its clauses.
#include "qw5/QwUnit.h"

#include "controls/KqEdit.h"
#include "controls/UCLabelComponent.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/JapaneseText.h"
#include "qw5/textentry/IMEControl.h"
#include "qw5/textentry/TextEntryValues.h"
#include "speech/Voice.h"

// ---- Kana ----------------------------------------------------------------------------

void TMainForm::JapaneseCharPressed(const Tqwbutton& b)
{
  // Bound first, then opened: opening first would open the input method of
  // the window bound before, and the Editor's would stay closed.
  IME->Attach(Editor->Handle());
  IME->Open(true);
  InsertText(lumivox::fromWide(b.Parameter, lumivox::CP_SHIFTJIS), false);
}

void TMainForm::JapaneseAccentPressed(const Tqwbutton& b)
{
  const AnsiString Text = Editor->GetText();
  const int p = Editor->SelStart();
  if (p > static_cast<int>(Text.size()))
    return;
  unsigned Code = 0;
  if (!GetDoubleByteCharAt(Text, p, Code))
    return;
  const AnsiString Variant = GetKanaVariant(Code, b.Accent);
  if (Variant.empty())
    return;
  DoBackspace();
  InsertText(Variant, false);
}

void TMainForm::JapEndOfSentence()
{
  WriteSentenceSummary();
  if (Editor->LanguageCode == LC_JAP) {
    AnsiString Sentence;
    if (sentenceBeforeCaret(Editor->GetText(), Editor->SelStart(), Sentence) &&
        Voice->Output == sayAllExternal && TextEntry.VoiceOn)
      Voice->say(Sentence, false);
  }
  NextManuscriptSentence();
}

// ---- The input-method events --------------------------------------------------------------

bool TMainForm::PerformInputMethodEvent(Tevent Event, int IntParameter)
{
  auto showCandidates = [this](const AnsiString& Text) {
    if (Text.empty())
      return false;
    // The candidates are in the code page of the engine that made them:
    // Shift-JIS for Japanese, GB2312 for ChineseNew.
    LabelCandidate->SetCaption(lumivox::toWide(Text, IME->CodePage()));
    LabelCandidate->SetVisible(true);
    LabelCandidate->BringToFront();
    return true;
  };
  auto hideCandidates = [this]() {
    LabelCandidate->SetCaption(WideString());
    LabelCandidate->SetVisible(false);
  };

  switch (Event) {
  case eIMEINPUTSTART: {
    const bool Layout = ChineseImeLanguage ? ActivateChineseKeyboard() : ActivateJapaneseKeyboard();
    if (!Layout || !IME->Open(true))
      return false;
    TextEntry.ImeInputActive = true;
    return true;
  }
  case eIMEINPUTEND:
    if (!IME->Open(false))
      return false;
    TextEntry.ImeInputActive = false;
    return true;
  case eIMECONVSTART:
    return IME->Convert();
  case eIMECONVEND:
    return IME->Complete();
  case eIMECANDIDATESTART:
    LabelCandidate->SetAutoSize(false); // the page covers cell C1, whatever its length
    LabelCandidate->SetColor(clSilver);
    LabelCandidate->SetBoundsRect(UCLabel[2]->BoundsRect());
    return showCandidates(IME->GetCandidateListText(0, 5));
  case eIMECANDIDATEEND:
    hideCandidates();
    return true;
  case eIMECANDIDATELIST:
    if (IntParameter < 1)
      return false; // pages are numbered from 1
    return showCandidates(IME->GetCandidateListText((IntParameter - 1) * 5, 5));
  case eIMECANDIDATESELECT:
    if (!IME->SelectCandidate(IntParameter - 1))
      return false;
    hideCandidates();
    return true;
  case eIMECLAUSEPREVIOUS:
    return IME->MoveTargetClause(false);
  case eIMECLAUSENEXT:
    return IME->MoveTargetClause(true);
  case eIMECLAUSESHORTEN:
    return IME->ResizeClause(false);
  case eIMECLAUSEEXPAND:
    return IME->ResizeClause(true);
  case eIMECURSORLEFT:
    return IME->SendLeftRight(false);
  case eIMECURSORRIGHT:
    return IME->SendLeftRight(true);
  case eIMECURSORUP:
    return IME->SendKey(0x26);
  case eIMECURSORDOWN:
    return IME->SendKey(0x28);
  case eIMESENDESC:
    return IME->SendEscape();
  default:
    return false;
  }
}
