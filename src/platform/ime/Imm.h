#pragma once
#include "platform/ime/InputContext.h"
#include "platform/vcl/Windows.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The Windows input-method, keyboard-layout and synthetic-key functions the
// system's code calls by name, over our own input contexts (InputContext).
// Every window has one context, made on first use. A handle or context that
// names nothing makes each function fail; none of them throws.

struct HIMC__;
using HIMC = HIMC__*;
struct HKL__;
using HKL = HKL__*;
using LONG = std::int32_t;

// ---- Input contexts ------------------------------------------------------------------

// The window's context; null for a handle that names no live window.
HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);

constexpr DWORD IME_CMODE_ALPHANUMERIC = 0x0000;
constexpr DWORD IME_CMODE_NATIVE = 0x0001;
constexpr DWORD IME_CMODE_KATAKANA = 0x0002;
constexpr DWORD IME_CMODE_FULLSHAPE = 0x0008;
constexpr DWORD IME_CMODE_ROMAN = 0x0010;
constexpr DWORD IME_SMODE_NONE = 0x0000;
constexpr DWORD IME_SMODE_AUTOMATIC = 0x0004;

// Opening takes the engine of the active keyboard layout (the plain US layout
// has none: keys then pass through); closing drops an unfinished composition.
BOOL ImmGetOpenStatus(HIMC hIMC);
BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen);
BOOL ImmGetConversionStatus(HIMC hIMC, DWORD* lpfdwConversion, DWORD* lpfdwSentence);
BOOL ImmSetConversionStatus(HIMC hIMC, DWORD fdwConversion, DWORD fdwSentence);

// ---- The composition -----------------------------------------------------------------

constexpr DWORD GCS_COMPREADSTR = 0x0001;
constexpr DWORD GCS_COMPREADATTR = 0x0002;
constexpr DWORD GCS_COMPREADCLAUSE = 0x0004;
constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_COMPATTR = 0x0010;
constexpr DWORD GCS_COMPCLAUSE = 0x0020;
constexpr DWORD GCS_CURSORPOS = 0x0080;
constexpr DWORD GCS_RESULTSTR = 0x0800;

constexpr DWORD SCS_SETSTR = GCS_COMPREADSTR | GCS_COMPSTR;
constexpr DWORD SCS_CHANGEATTR = GCS_COMPREADATTR | GCS_COMPATTR;
constexpr DWORD SCS_CHANGECLAUSE = GCS_COMPREADCLAUSE | GCS_COMPCLAUSE;

constexpr BYTE ATTR_INPUT = 0x00;
constexpr BYTE ATTR_TARGET_CONVERTED = 0x01;
constexpr BYTE ATTR_CONVERTED = 0x02;
constexpr BYTE ATTR_TARGET_NOTCONVERTED = 0x03;

constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;

// Strings and attributes in bytes (the engine's code page: 932 or 936),
// clause lists as 32-bit offsets (first 0, last the length). Answers the
// size in bytes; with no buffer (or a length of 0) only the size. A buffer
// too small for the whole answer gets nothing: IMM_ERROR_GENERAL.
// GCS_CURSORPOS answers the caret position itself.
LONG ImmGetCompositionStringA(HIMC hIMC, DWORD dwIndex, void* lpBuf, DWORD dwBufLen);
// SCS_SETSTR replaces the composition with the reading given (or, without
// one, with the composition string given as a reading); no text at all ends
// the composition. SCS_CHANGEATTR takes composition attributes (or reading
// attributes), each clause taking the value of its first byte.
// SCS_CHANGECLAUSE takes reading clauses only; a boundary inside a character
// moves on to its end.
BOOL ImmSetCompositionStringA(HIMC hIMC, DWORD dwIndex, const void* lpComp, DWORD dwCompLen,
                              const void* lpRead, DWORD dwReadLen);

// ---- Notifications -------------------------------------------------------------------

constexpr DWORD NI_OPENCANDIDATE = 0x0010;
constexpr DWORD NI_CLOSECANDIDATE = 0x0011;
constexpr DWORD NI_SELECTCANDIDATESTR = 0x0012;
constexpr DWORD NI_CHANGECANDIDATELIST = 0x0013;
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_COMPLETE = 0x0001;
constexpr DWORD CPS_CONVERT = 0x0002;
constexpr DWORD CPS_REVERT = 0x0003;
constexpr DWORD CPS_CANCEL = 0x0004;

// NI_COMPOSITIONSTR with CPS_COMPLETE puts the composition into the window as
// typed text (refused, and the composition kept, for a read-only edit).
// Candidate lists: only list 0, that of the target clause, after a
// conversion; selecting needs the list open.
BOOL ImmNotifyIME(HIMC hIMC, DWORD dwAction, DWORD dwIndex, DWORD dwValue);

constexpr DWORD IME_CAND_READ = 0x0001;

// Followed in the same buffer by dwCount offsets (from the start of the
// list) of zero-ended candidate strings.
struct CANDIDATELIST {
  DWORD dwSize;
  DWORD dwStyle;
  DWORD dwCount;
  DWORD dwSelection;
  DWORD dwPageStart;
  DWORD dwPageSize;
  DWORD dwOffset[1];
};

// The open candidate list as one block of dwBufLen bytes; answers its size
// (with no buffer only the size), 0 when there is no open list or the buffer
// is too small.
DWORD ImmGetCandidateListA(HIMC hIMC, DWORD dwIndex, CANDIDATELIST* lpCandList, DWORD dwBufLen);

// ---- Keyboard layouts ----------------------------------------------------------------

// The US layout (0x409) always, then one layout per installed engine, its
// language identifier in the low word. Answers the count; with nBuff 0 only
// the count.
int GetKeyboardLayoutList(int nBuff, HKL* lpList);
// Makes the layout the active one; answers the one before, null (nothing
// changed) for a layout that is not installed.
HKL ActivateKeyboardLayout(HKL hkl, UINT Flags);
HKL GetKeyboardLayout(DWORD idThread);

// ---- Focus and synthetic keys --------------------------------------------------------

// The window with the keyboard focus: the active form's active control, or
// the form; null when no form is active.
HWND GetFocus();

constexpr DWORD INPUT_KEYBOARD = 1;
constexpr DWORD KEYEVENTF_KEYUP = 0x0002;

struct KEYBDINPUT {
  WORD wVk;
  WORD wScan;
  DWORD dwFlags;
  DWORD time;
  std::uintptr_t dwExtraInfo;
};

struct INPUT {
  DWORD type;
  KEYBDINPUT ki;
};

// Delivers key events at once, in order, to the window with the focus: its
// input method sees each key first and a key it takes (down and up) goes no
// further; the others reach the control as WM_KEYDOWN/WM_KEYUP (through the
// form's key preview), a key down that types a character (US layout, Shift
// as held by the events so far) followed by WM_CHAR. Answers the number of
// keyboard events taken; other kinds are skipped.
UINT SendInput(UINT cInputs, const INPUT* pInputs, int cbSize);

namespace lumivox::ime {

// The engines the input methods convert with, one per language. Installing
// one for a language replaces it.
void installEngine(std::shared_ptr<const Engine> engine);
// The engines the programs convert with: Anthy for Japanese and Rime for
// Chinese where they are installed (Rime keeps its data in rimeUserDataDir),
// else the table engines, with kana and pinyin only. Each is started on its
// language's first use: a run that writes no Japanese or Chinese never loads
// their libraries' dictionaries.
void installSystemEngines(const std::string& rimeUserDataDir);
// An engine that make makes on the first call that needs it (any but
// languageId and codePage, which are the stand-in's); when make answers null,
// the stand-in converts instead. make is called once at most.
std::shared_ptr<const Engine> deferEngine(std::function<std::shared_ptr<const Engine>()> make,
                                          std::shared_ptr<const Engine> standIn);
// Where completions go; the default types the bytes into the window as
// characters and refuses a read-only edit. Returns what it replaces.
TypedTextSink setTypedTextSink(TypedTextSink sink);
// The context behind a handle (null when it names none), for the layer.
InputContext* contextOf(HIMC hIMC);
// Back to the start: no contexts, no engines, the US layout, the default sink.
void resetInputMethods();

} // namespace lumivox::ime
