/*
 * Drives the Windows input method of one bound window: it opens it, feeds it a reading, converts,
 * lists and picks candidates, and moves or resizes clauses. An operation on the composition takes
 * the window's input context for its own duration and gives up when there is none. Clause changes
 * read the current arrays, check them, alter a copy and hand it back to the input method. Text and
 * keys are sent when the bound window has the focus. Attach moves the binding to another window
 * and carries the open state along if the user is still typing.
 */
#include "qw5/textentry/IMEControl.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Keys.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The bound window's context, taken for one operation and released after it.
class Context {
public:
  // The context can be null, so callers test the object before using it.
  explicit Context(HWND Window) : m_window(Window), m_himc(ImmGetContext(Window)) {}
  ~Context()
  {
    if (m_himc)
      ImmReleaseContext(m_window, m_himc);
  }
  // A copy would release the same context a second time.
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  HIMC get() const { return m_himc; }
  explicit operator bool() const { return m_himc != nullptr; }

private:
  HWND m_window;
  HIMC m_himc;
};

// A composition string or array; nothing when the input method has none.
template <class T> std::optional<std::vector<T>> readComposition(HIMC Himc, DWORD Index)
{
  // The first call, without a buffer, asks for the size in bytes; zero means no data and a
  // negative value is an error. A size that is no whole number of T is refused too.
  const LONG Size = ImmGetCompositionStringA(Himc, Index, nullptr, 0);
  if (Size <= 0 || Size % LONG(sizeof(T)) != 0)
    return std::nullopt;
  std::vector<T> Data(std::size_t(Size) / sizeof(T));
  // The data counts when the second call delivers exactly the size announced by the first.
  if (ImmGetCompositionStringA(Himc, Index, Data.data(), DWORD(Size)) != Size)
    return std::nullopt;
  return Data;
}

bool writeReadingClauses(HIMC Himc, const std::vector<DWORD>& Clauses)
{
  // The composition argument stays null and the list goes in as the reading's, so the offsets must
  // be those of the reading string.
  return ImmSetCompositionStringA(Himc, SCS_CHANGECLAUSE, nullptr, 0, Clauses.data(),
                                  DWORD(Clauses.size() * sizeof(DWORD))) != 0;
}

// The clause the user works on: the first whose first byte is a target
// attribute; with Fallback, else the first still as typed. -1 for none.
int targetClause(const std::vector<BYTE>& Attributes, const std::vector<DWORD>& Clauses,
                 bool Fallback)
{
  // The list has one entry more than there are clauses, the last being the total length: {0, 4, 6}
  // holds clauses 0 and 1, so Last is 1.
  const int Last = static_cast<int>(Clauses.size()) - 2;
  auto attributeOf = [&](int i) -> int {
    const DWORD Start = Clauses[std::size_t(i)];
    // An empty clause at the very end starts past the attributes; -1 matches none of the attribute
    // values.
    return Start < Attributes.size() ? Attributes[Start] : -1;
  };
  for (int i = 0; i <= Last; ++i)
    if (attributeOf(i) == ATTR_TARGET_CONVERTED || attributeOf(i) == ATTR_TARGET_NOTCONVERTED)
      return i;
  if (Fallback)
    for (int i = 0; i <= Last; ++i)
      if (attributeOf(i) == ATTR_INPUT)
        return i;
  return -1;
}

// Offsets that rise from 0 to the length they cover, as a clause list must.
bool wellFormed(const std::vector<DWORD>& Clauses, std::size_t Length)
{
  // For a length of 6, {0, 4, 6} passes and {0, 4, 5} does not. Equal neighbours pass, so a clause
  // may be empty. Callers index the attribute array by these offsets and depend on this check.
  if (Clauses.size() < 2 || Clauses.front() != 0 || Clauses.back() != Length)
    return false;
  for (std::size_t i = 1; i < Clauses.size(); ++i)
    if (Clauses[i] < Clauses[i - 1])
      return false;
  return true;
}

// One key, down then up, Shift held around it when asked: one sequence, so
// nothing else can come between.
bool SendKeyInput(WORD Key, bool Shift)
{
  std::vector<INPUT> Inputs;
  auto add = [&](WORD Vk, bool Up) {
    INPUT In{};
    In.type = INPUT_KEYBOARD;
    In.ki.wVk = Vk;
    In.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
    Inputs.push_back(In);
  };
  if (Shift)
    add(VK_SHIFT, false);
  add(Key, false);
  add(Key, true);
  if (Shift)
    add(VK_SHIFT, true);
  SendInput(UINT(Inputs.size()), Inputs.data(), int(sizeof(INPUT)));
  return true;
}

bool activateKeyboard(WORD Language)
{
  const int Count = GetKeyboardLayoutList(0, nullptr);
  if (Count <= 0)
    return false;
  std::vector<HKL> Layouts(static_cast<std::size_t>(Count));
  if (GetKeyboardLayoutList(Count, Layouts.data()) != Count)
    return false;
  // The low word of a layout handle is its language identifier. The first installed layout of the
  // language is taken; a language without one gives false, and nothing is loaded.
  for (HKL Layout : Layouts)
    if (LOWORD(reinterpret_cast<std::uintptr_t>(Layout)) == Language)
      return ActivateKeyboardLayout(Layout, 0) != nullptr;
  return false;
}

} // namespace

// ---- Binding -------------------------------------------------------------------------

TIMEControl::TIMEControl(HWND Window, const bool* Typing)
    : FWindow(Window), FContext(ImmGetContext(Window)), FTyping(Typing)
{
}

TIMEControl::~TIMEControl()
{
  if (FContext)
    ImmReleaseContext(FWindow, FContext);
}

void TIMEControl::Attach(HWND Window)
{
  // Attaching the same window again leaves its input method as it is.
  if (!Window || Window == FWindow)
    return;
  if (FWindow) {
    // This has to come before FWindow changes, because Open works on the window that is bound at
    // that moment.
    Open(false);
    if (FContext)
      ImmReleaseContext(FWindow, FContext);
  }
  FWindow = Window;
  FContext = ImmGetContext(Window);
  // Closing the old window's input method must not end input-method typing:
  // the user goes on in the new window.
  if (FTyping && *FTyping)
    Open(true);
}

// ---- The input method ------------------------------------------------------------------

bool TIMEControl::Open(bool Open)
{
  Context C(FWindow);
  if (!C)
    return false;
  // The conversion mode is set before closing as well as before opening; if that fails, the open
  // status is left untouched.
  if (!ImmSetConversionStatus(C.get(), IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN,
                              IME_SMODE_AUTOMATIC))
    return false;
  return ImmSetOpenStatus(C.get(), Open) != 0;
}

bool TIMEControl::hasFocus() const
{
  // GetFocus sees the calling thread's windows, so this is also false while another program has
  // the keyboard.
  return FWindow && GetFocus() == FWindow;
}

bool TIMEControl::SetCompositionString(const AnsiString& Text)
{
  if (!hasFocus())
    return false;
  Context C(FWindow);
  if (!C || !ImmGetOpenStatus(C.get()))
    return false;
  // Each insertion adds to what was typed: a row of kana buttons spells one
  // reading, which the user then converts as a whole.
  AnsiString Reading;
  // SCS_SETSTR replaces the whole reading, so the old one is read back first and the new text put
  // behind it: "ka" followed by "na" sets "kana".
  if (const auto Before = readComposition<char>(C.get(), GCS_COMPREADSTR))
    Reading.assign(Before->begin(), Before->end());
  Reading += Text;
  return ImmSetCompositionStringA(C.get(), SCS_SETSTR, nullptr, 0, Reading.data(),
                                  DWORD(Reading.size())) != 0;
}

bool TIMEControl::SetWideCompositionString(const WideString& Text)
{
  return SetCompositionString(lumivox::wideToAnsi(Text));
}

bool TIMEControl::Convert()
{
  Context C(FWindow);
  if (!C)
    return false;
  // The size alone is asked for; without a reading there is nothing to convert and the input
  // method is not notified.
  const LONG Length = ImmGetCompositionStringA(C.get(), GCS_COMPREADSTR, nullptr, 0);
  if (Length <= 0)
    return false;
  return ImmNotifyIME(C.get(), NI_COMPOSITIONSTR, CPS_CONVERT, 0) != 0;
}

bool TIMEControl::Complete()
{
  Context C(FWindow);
  return C && ImmNotifyIME(C.get(), NI_COMPOSITIONSTR, CPS_COMPLETE, 0) != 0;
}

int TIMEControl::CodePage() const
{
  Context C(FWindow);
  const lumivox::ime::InputContext* Input = lumivox::ime::contextOf(C.get());
  return Input ? Input->codePage() : lumivox::ansiCodePage();
}

// ---- Candidates --------------------------------------------------------------------------

AnsiString TIMEControl::GetCandidateListText(int First, int Count)
{
  Context C(FWindow);
  // The list is opened for the query and closed again below, whether or not it could be read.
  if (!C || !ImmNotifyIME(C.get(), NI_OPENCANDIDATE, 0, 0))
    return AnsiString();
  std::vector<AnsiString> Candidates;
  const DWORD Size = ImmGetCandidateListA(C.get(), 0, nullptr, 0);
  std::vector<unsigned char> Block(Size);
  if (Size >= sizeof(CANDIDATELIST) &&
      ImmGetCandidateListA(C.get(), 0, reinterpret_cast<CANDIDATELIST*>(Block.data()), Size) ==
          Size) {
    DWORD Number = 0;
    // The block is plain bytes, so its numbers are copied out rather than read through a typed
    // pointer.
    std::memcpy(&Number, Block.data() + offsetof(CANDIDATELIST, dwCount), sizeof Number);
    for (DWORD i = 0; i < Number; ++i) {
      const std::size_t At = offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD);
      DWORD Offset = 0;
      // The offset table and the strings must both lie inside the block. The first entry that does
      // not ends the reading, and the candidates found so far are kept.
      if (At + sizeof Offset > Size)
        break;
      std::memcpy(&Offset, Block.data() + At, sizeof Offset);
      if (Offset >= Size)
        break;
      const auto* Begin = reinterpret_cast<const char*>(Block.data() + Offset);
      // The length is capped at the end of the block in case the string has no terminator there.
      Candidates.emplace_back(Begin, strnlen(Begin, Size - Offset));
    }
  }
  ImmNotifyIME(C.get(), NI_CLOSECANDIDATE, 0, 0);

  AnsiString Text;
  int Written = 0;
  // The printed number is the place in the whole list counted from 1: First 8 and Count 2 give "
  // 9:" and "10:". SelectCandidate counts from 0, so it takes the printed number less one.
  for (int Index = First < 0 ? 0 : First;
       Index < static_cast<int>(Candidates.size()) && Written < Count; ++Index, ++Written) {
    char Number[16];
    std::snprintf(Number, sizeof Number, "%2d", Index + 1);
    Text += Number;
    Text += ":";
    Text += Candidates[std::size_t(Index)];
    Text += "\n";
  }
  return Text;
}

bool TIMEControl::SelectCandidate(int Index)
{
  Context C(FWindow);
  if (!C || Index < 0)
    return false;
  // The choice is made while the list is open, and its result is kept so that the closing call
  // cannot change it.
  const bool Opened = ImmNotifyIME(C.get(), NI_OPENCANDIDATE, 0, 0) != 0;
  const bool Selected =
      Opened && ImmNotifyIME(C.get(), NI_SELECTCANDIDATESTR, 0, DWORD(Index)) != 0;
  ImmNotifyIME(C.get(), NI_CLOSECANDIDATE, 0, 0);
  return Selected;
}

// ---- Clauses ------------------------------------------------------------------------------

bool TIMEControl::MoveTargetClause(bool Forward)
{
  Context C(FWindow);
  if (!C)
    return false;
  const auto Clauses = readComposition<DWORD>(C.get(), GCS_COMPCLAUSE);
  if (!Clauses || Clauses->size() <= 2)
    return false; // no clauses, or only one: nowhere to move
  auto Attributes = readComposition<BYTE>(C.get(), GCS_COMPATTR);
  if (!Attributes || !wellFormed(*Clauses, Attributes->size()))
    return false;
  const int Last = static_cast<int>(Clauses->size()) - 2;
  // The fallback lets a freshly typed composition, with no target yet, start from its first
  // unconverted clause.
  const int Old = targetClause(*Attributes, *Clauses, true);
  if (Old < 0)
    return false;
  // The move wraps around: with three clauses, forward from 2 goes to 0 and back from 0 goes to 2.
  const int New = Forward ? (Old == Last ? 0 : Old + 1) : (Old == 0 ? Last : Old - 1);
  auto bytesOf = [&](int Clause, auto&& Change) {
    for (DWORD b = (*Clauses)[std::size_t(Clause)]; b < (*Clauses)[std::size_t(Clause) + 1]; ++b)
      (*Attributes)[b] = Change((*Attributes)[b]);
  };
  // The old clause loses the target mark and the new one gains it, and both keep whether they were
  // converted. The change covers the clause's full byte range, as there is one attribute per byte.
  bytesOf(Old, [](BYTE A) { return A == ATTR_TARGET_CONVERTED ? ATTR_CONVERTED : ATTR_INPUT; });
  bytesOf(New, [](BYTE A) {
    return A == ATTR_CONVERTED ? ATTR_TARGET_CONVERTED : ATTR_TARGET_NOTCONVERTED;
  });
  return ImmSetCompositionStringA(C.get(), SCS_CHANGEATTR, Attributes->data(),
                                  DWORD(Attributes->size()), nullptr, 0) != 0;
}

bool TIMEControl::ResizeClause(bool Longer)
{
  Context C(FWindow);
  if (!C)
    return false;
  const auto Clauses = readComposition<DWORD>(C.get(), GCS_COMPREADCLAUSE);
  const auto Attributes = readComposition<BYTE>(C.get(), GCS_COMPREADATTR);
  if (!Clauses || !Attributes || !wellFormed(*Clauses, Attributes->size()))
    return false;
  // Resizing needs a real target clause; there is no fallback here.
  const int Target = targetClause(*Attributes, *Clauses, false);
  if (Target < 0)
    return false;
  const std::vector<DWORD> Kept = *Clauses;
  const std::size_t End = std::size_t(Target) + 1; // the entry that ends the target

  std::vector<DWORD> Moved = Kept;
  // With {0, 4, 8} and target 0, longer tries {0, 5, 8} and shorter tries {0, 3, 8}. The next
  // clause takes up the difference.
  Moved[End] = Longer ? Kept[End] + 1 : Kept[End] - 1;
  const bool Taken = writeReadingClauses(C.get(), Moved);
  if (Longer)
    return Taken;

  // A boundary inside a character moves on to its end, so a step of one
  // byte can leave the clauses as they were.
  if (Taken) {
    // The input method may accept the list and still round it, so success is judged by what it
    // holds now. With two-byte characters {0, 3, 8} can come back as {0, 4, 8}, and the two-byte
    // step to {0, 2, 8} is tried next.
    const auto Now = readComposition<DWORD>(C.get(), GCS_COMPREADCLAUSE);
    if (!Now)
      return false;
    if (*Now != Kept)
      return true;
  }
  if (Kept[std::size_t(Target)] >= Kept[End] - 1)
    return false; // the clause would be empty
  Moved[End] = Kept[End] - 2;
  if (writeReadingClauses(C.get(), Moved))
    return true;
  // The last resort: the clause's last byte becomes a clause of its own.
  std::vector<DWORD> Split(Kept.begin(), Kept.begin() + long(End));
  // With {0, 4, 8} and target 0 this gives {0, 3, 4, 8}.
  Split.push_back(Kept[End] - 1);
  Split.insert(Split.end(), Kept.begin() + long(End), Kept.end());
  return writeReadingClauses(C.get(), Split);
}

// ---- Keys ------------------------------------------------------------------------------------

bool TIMEControl::SendBackspace()
{
  return SendKey(VK_BACK);
}

bool TIMEControl::SendLeftRight(bool Right)
{
  return SendKey(Right ? VK_RIGHT : VK_LEFT);
}

bool TIMEControl::SendEscape()
{
  return SendKey(VK_ESCAPE);
}

bool TIMEControl::SendKey(WORD Key)
{
  // The system delivers the key to whichever window has the focus, so without this check it could
  // land in another one.
  if (!hasFocus())
    return false;
  return SendKeyInput(Key, false);
}

bool TIMEControl::SendShiftedKey(char c)
{
  if (!hasFocus())
    return false;
  // The key of the character, not its code: 'a' is 0x61, the key of the
  // numeric pad's 1.
  if (c >= 'a' && c <= 'z')
    return SendKeyInput(WORD(c - 'a' + 'A'), true);
  // Capital and small letters press the same key, both with Shift held.
  if (c >= 'A' && c <= 'Z')
    return SendKeyInput(WORD(c), true);
  if (c >= '0' && c <= '9')
    return SendKeyInput(WORD(c), false); // Shift would type the sign above the digit
  // These signs have keys of their own and go without Shift. A character not listed sends nothing
  // and returns false.
  switch (c) {
  case ' ':
    return SendKeyInput(VK_SPACE, false);
  case '-':
    return SendKeyInput(VK_OEM_MINUS, false);
  case ',':
    return SendKeyInput(VK_OEM_COMMA, false);
  case '.':
    return SendKeyInput(VK_OEM_PERIOD, false);
  default:
    return false;
  }
}

// ---- Keyboard layouts -----------------------------------------------------------------------

bool ActivateJapaneseKeyboard()
{
  return activateKeyboard(0x411);
}

bool ActivateChineseKeyboard()
{
  return activateKeyboard(0x804);
}
