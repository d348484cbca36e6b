#pragma once
#include "platform/ime/Imm.h"
#include "platform/vcl/Strings.h"

// The input-method controller: drives the input method of one window at a
// time for the gaze user, who has no keyboard to type into it. Letters and
// kana go into the composition's reading; the operations convert it, page
// through and pick candidates, move between and resize the clauses, and
// complete it. Each operation takes the bound window's input context afresh
// and releases it before it returns; none throws, a refusal is false.
class TIMEControl {
public:
  // Typing is text entry's "input-method typing is on" (ImeInputActive); none
  // counts as off.
  explicit TIMEControl(HWND Window, const bool* Typing = nullptr);
  ~TIMEControl();
  TIMEControl(const TIMEControl&) = delete;
  TIMEControl& operator=(const TIMEControl&) = delete;

  HWND Window() const { return FWindow; }
  // Binds another window, closing the input method on the one bound before.
  // While input-method typing is on (ImeInputActive) it is opened on the new
  // window, so that typing goes on there.
  void Attach(HWND Window);

  // Native, full-shape, roman conversion with automatic sentences, then open
  // or closed; true when both took.
  bool Open(bool Open);
  // Adds the text to the end of the composition's reading; only while the
  // bound window has the focus and its input method is open.
  bool SetCompositionString(const AnsiString& Text);
  // The same for wide text, made 8-bit in the ANSI code page.
  bool SetWideCompositionString(const WideString& Text);
  bool Convert();
  bool Complete();
  // Candidates First, First + 1, ... (at most Count), one a line:
  // "%2d" of the number from 1, ":", the candidate, "\n". Empty without a
  // candidate list or beyond its end.
  AnsiString GetCandidateListText(int First, int Count);
  bool SelectCandidate(int Index);
  bool MoveTargetClause(bool Forward);
  bool ResizeClause(bool Longer);
  // The code page the composition and the candidates are written in: that of
  // the engine the input method was opened with.
  int CodePage() const;

  // ---- Keys: only while the bound window has the focus ---------------------------
  bool SendBackspace();
  bool SendLeftRight(bool Right);
  bool SendEscape();
  bool SendKey(WORD Key);
  // A letter or digit as its key ('A'..'Z' with Shift held, '0'..'9'); a few
  // signs the input methods take as their keys. False for anything else.
  bool SendShiftedKey(char c);

private:
  bool hasFocus() const;
  HWND FWindow = nullptr;
  HIMC FContext = nullptr; // taken when bound, released when rebound or destroyed
  const bool* FTyping = nullptr;
};

// Make the first installed Japanese (0x411) or Chinese (0x804) keyboard
// layout the active one; false when there is none.
bool ActivateJapaneseKeyboard();
bool ActivateChineseKeyboard();
