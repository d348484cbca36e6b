/*
 * Provides the Windows input method calls, the keyboard layout calls, GetFocus and SendInput over
 * one process-wide state. A window gets its InputContext on the first ImmGetContext; the handle is
 * that object's address, and the other calls look it up through contextOf before they use it. The
 * active layout picks the engine that a context receives when its open status is set. SendInput
 * offers each key press to the focused window's context first and sends the control ordinary key
 * messages only when the context declines.
 */
#include "platform/ime/Imm.h"

#include "platform/ime/AnthyEngine.h"
#include "platform/ime/RimeEngine.h"
#include "platform/ime/TableEngine.h"

#include "platform/vcl/Form.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinControl.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <utility>

using lumivox::ime::InputContext;

namespace {

constexpr WORD kUsLanguage = 0x409;

// Puts the language in both halves of the handle, so 0x411 becomes 0x04110411; languageOf needs
// only the low half to get it back.
HKL layoutOf(WORD language)
{
  return reinterpret_cast<HKL>(static_cast<std::uintptr_t>((DWORD(language) << 16) | language));
}

WORD languageOf(HKL layout)
{
  return LOWORD(reinterpret_cast<std::uintptr_t>(layout));
}

// Delivers finished text to the window and says whether it could: a window that is gone or a
// read-only edit refuses it. Each byte goes through unsigned char, so 0x82 arrives as 0x82 and not
// as a negative number.
bool defaultSink(HWND window, const AnsiString& bytes)
{
  TWinControl* control = FindControl(window);
  if (!control)
    return false;
  if (auto* edit = dynamic_cast<TCustomEdit*>(control); edit && edit->ReadOnly())
    return false;
  // Byte by byte as WM_CHAR: the edit joins a lead byte with its trail byte.
  for (char c : bytes)
    SendMessage(window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
  return true;
}

// The input methods of this process: one thread, so plain state.
struct Imm {
  // Owns the contexts. The handles given out point at these objects, so erasing an entry ends its
  // handle.
  std::map<HWND, std::unique_ptr<InputContext>> contexts;
  // One engine for each language; installing another for the same language replaces it.
  std::map<WORD, std::shared_ptr<const lumivox::ime::Engine>> engines;
  WORD active = kUsLanguage;
  lumivox::ime::TypedTextSink sink = defaultSink;
  // Follows only the shift keys that pass through SendInput.
  bool shift = false;
  std::set<WORD> taken; // keys whose down the input method took: their up goes too
};

Imm& imm()
{
  static Imm state;
  return state;
}

// Null when the active layout has no engine, as with the US layout unless one was installed for
// it.
std::shared_ptr<const lumivox::ime::Engine> activeEngine()
{
  auto it = imm().engines.find(imm().active);
  return it == imm().engines.end() ? nullptr : it->second;
}

// Follows the Windows size protocol: without a buffer it returns the bytes needed, and a buffer
// too small gets an error and no partial copy. Three DWORD offsets need 12 bytes, so a length of 8
// fails. No terminating zero is added or counted.
template <class T> LONG copyOut(const std::vector<T>& data, void* buf, DWORD len)
{
  const auto bytes = static_cast<DWORD>(data.size() * sizeof(T));
  if (!buf || len == 0)
    return static_cast<LONG>(bytes);
  if (len < bytes)
    return IMM_ERROR_GENERAL;
  if (bytes > 0)
    std::memcpy(buf, data.data(), bytes);
  return static_cast<LONG>(bytes);
}

// The character a key types on the US layout; 0 for none.
char charOfKey(WORD key, bool shift)
{
  if (key >= 'A' && key <= 'Z')
    return static_cast<char>(shift ? key : key - 'A' + 'a');
  // The digit indexes the shifted row of the US keyboard: shift with 2 picks '@'.
  if (key >= '0' && key <= '9')
    return shift ? ")!@#$%^&*("[key - '0'] : static_cast<char>(key);
  // With shift held these keys fall through to the switch and type nothing.
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9 && !shift)
    return static_cast<char>('0' + (key - VK_NUMPAD0));
  switch (key) {
  case VK_SPACE:
    return ' ';
  case VK_BACK:
    return '\b';
  case VK_TAB:
    return '\t';
  case VK_RETURN:
    return '\r';
  case VK_ESCAPE:
    return '\x1b';
  case VK_OEM_MINUS:
    return shift ? '_' : '-';
  case VK_OEM_PLUS:
    return shift ? '+' : '=';
  case VK_OEM_COMMA:
    return shift ? '<' : ',';
  case VK_OEM_PERIOD:
    return shift ? '>' : '.';
  case VK_OEM_2:
    return shift ? '?' : '/';
  case VK_OEM_1:
    return shift ? ':' : ';';
  default:
    return 0;
  }
}

// Forwards to the engine it makes on first need; a stand-in answers the
// language and code page until then.
class DeferredEngine final : public lumivox::ime::Engine {
public:
  using Make = std::function<std::shared_ptr<const Engine>()>;
  DeferredEngine(Make make, std::shared_ptr<const Engine> standIn)
      : m_make(std::move(make)), m_standIn(std::move(standIn))
  {
  }

  WORD languageId() const override { return m_standIn->languageId(); }
  int codePage() const override { return m_standIn->codePage(); }
  bool takesChar(char c) const override { return engine().takesChar(c); }
  AnsiString appendTyped(const AnsiString& reading, char c) const override
  {
    return engine().appendTyped(reading, c);
  }
  AnsiString finishReading(const AnsiString& reading) const override
  {
    return engine().finishReading(reading);
  }
  std::optional<AnsiString> readingOf(const AnsiString& text) const override
  {
    return engine().readingOf(text);
  }
  AnsiString display(const AnsiString& reading) const override { return engine().display(reading); }
  std::vector<std::size_t> segment(const AnsiString& reading) const override
  {
    return engine().segment(reading);
  }
  std::vector<AnsiString> candidates(const AnsiString& reading) const override
  {
    return engine().candidates(reading);
  }
  // The base class has its own rule for this, so without forwarding the real engine's rule would
  // be passed over.
  bool isBoundary(const AnsiString& reading, std::size_t pos) const override
  {
    return engine().isBoundary(reading, pos);
  }

private:
  const Engine& engine() const
  {
    if (!m_engine) {
      m_engine = m_make ? m_make() : nullptr;
      if (!m_engine)
        m_engine = m_standIn;
      // Drops the maker along with whatever it captured, as it is not needed again.
      m_make = nullptr;
    }
    return *m_engine;
  }

  // Mutable because the Engine interface is const throughout, yet the first query has to fill in
  // the engine.
  mutable Make m_make;
  std::shared_ptr<const Engine> m_standIn;
  mutable std::shared_ptr<const Engine> m_engine;
};

} // namespace

namespace lumivox::ime {

// Compares the handle with the addresses of the contexts held and does not read through it, so an
// unknown value yields null. A context whose window has no control any more counts as gone, even
// before ImmGetContext erases it.
InputContext* contextOf(HIMC hIMC)
{
  if (!hIMC)
    return nullptr;
  for (auto& [window, context] : imm().contexts)
    if (reinterpret_cast<HIMC>(context.get()) == hIMC)
      return FindControl(window) ? context.get() : nullptr;
  return nullptr;
}

void installEngine(std::shared_ptr<const Engine> engine)
{
  if (engine)
    imm().engines[engine->languageId()] = std::move(engine);
}

std::shared_ptr<const Engine> deferEngine(std::function<std::shared_ptr<const Engine>()> make,
                                          std::shared_ptr<const Engine> standIn)
{
  if (!standIn)
    return nullptr;
  return std::make_shared<DeferredEngine>(std::move(make), std::move(standIn));
}

// Both languages appear in the layout list at once, while the conversion libraries start only when
// a reading is first handled. The directory is captured by value because the engine is made after
// this call has returned.
void installSystemEngines(const std::string& rimeUserDataDir)
{
  installEngine(deferEngine(makeAnthyEngine, std::make_shared<RomajiTableEngine>(Dictionary{})));
  installEngine(deferEngine([rimeUserDataDir] { return makeRimeEngine(rimeUserDataDir); },
                            std::make_shared<PinyinTableEngine>(Dictionary{})));
}

// Returns the sink it replaces, so a caller can put it back later; an empty function brings back
// the default.
TypedTextSink setTypedTextSink(TypedTextSink sink)
{
  return std::exchange(imm().sink, sink ? std::move(sink) : TypedTextSink(defaultSink));
}

// Destroys all contexts, so handles obtained earlier must not be used again. Engines go too and
// have to be installed anew, and the active layout returns to US.
void resetInputMethods()
{
  imm() = Imm();
}

} // namespace lumivox::ime

// ---- Input contexts ------------------------------------------------------------------

HIMC ImmGetContext(HWND hWnd)
{
  if (!hWnd || !FindControl(hWnd))
    return nullptr;
  auto& contexts = imm().contexts;
  // Handles are never reused: the contexts of windows gone can go.
  for (auto it = contexts.begin(); it != contexts.end();)
    it = FindControl(it->first) ? std::next(it) : contexts.erase(it);
  // The subscript leaves an empty slot for a new window, filled just below; later calls for the
  // same window return the same handle.
  auto& context = contexts[hWnd];
  if (!context)
    context = std::make_unique<InputContext>(hWnd);
  return reinterpret_cast<HIMC>(context.get());
}

// Frees nothing: it only confirms that the handle belongs to the window. The context, with its
// composition, stays for the next ImmGetContext.
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  return context && context->window() == hWnd;
}

BOOL ImmGetOpenStatus(HIMC hIMC)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  return context && context->open();
}

BOOL ImmSetOpenStatus(HIMC hIMC, BOOL fOpen)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  if (!context)
    return false;
  // The engine is the one active at this moment, so the layout should be activated before the
  // context is opened.
  context->setOpen(fOpen != 0, activeEngine());
  return true;
}

BOOL ImmGetConversionStatus(HIMC hIMC, DWORD* lpfdwConversion, DWORD* lpfdwSentence)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  if (!context)
    return false;
  // Either output pointer may be null when the caller wants only the other value.
  if (lpfdwConversion)
    *lpfdwConversion = context->conversionMode;
  if (lpfdwSentence)
    *lpfdwSentence = context->sentenceMode;
  return true;
}

BOOL ImmSetConversionStatus(HIMC hIMC, DWORD fdwConversion, DWORD fdwSentence)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  if (!context)
    return false;
  context->conversionMode = fdwConversion;
  context->sentenceMode = fdwSentence;
  return true;
}

// ---- The composition -----------------------------------------------------------------

LONG ImmGetCompositionStringA(HIMC hIMC, DWORD dwIndex, void* lpBuf, DWORD dwBufLen)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  if (!context)
    return IMM_ERROR_GENERAL;
  auto text = [&](const AnsiString& s) {
    return copyOut(std::vector<char>(s.begin(), s.end()), lpBuf, dwBufLen);
  };
  switch (dwIndex) {
  case GCS_COMPREADSTR:
    return text(context->reading());
  case GCS_COMPSTR:
    return text(context->composition());
  case GCS_RESULTSTR:
    return text(context->result());
  case GCS_COMPREADATTR:
    return copyOut(context->readingAttributes(), lpBuf, dwBufLen);
  case GCS_COMPATTR:
    return copyOut(context->compositionAttributes(), lpBuf, dwBufLen);
  case GCS_COMPREADCLAUSE:
    return copyOut(context->readingClauses(), lpBuf, dwBufLen);
  case GCS_COMPCLAUSE:
    return copyOut(context->compositionClauses(), lpBuf, dwBufLen);
  // The position is the return value itself; the buffer is not used.
  case GCS_CURSORPOS:
    return static_cast<LONG>(context->cursorPos());
  default:
    return IMM_ERROR_GENERAL;
  }
}

BOOL ImmSetCompositionStringA(HIMC hIMC, DWORD dwIndex, const void* lpComp, DWORD dwCompLen,
                              const void* lpRead, DWORD dwReadLen)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  if (!context)
    return false;
  const auto* comp = static_cast<const BYTE*>(lpComp);
  const auto* read = static_cast<const BYTE*>(lpRead);
  const bool hasComp = comp && dwCompLen > 0;
  const bool hasRead = read && dwReadLen > 0;
  switch (dwIndex) {
  case SCS_SETSTR:
    // When both strings are given the reading wins and the composition string is ignored.
    if (hasRead)
      return context->setReading(AnsiString(reinterpret_cast<const char*>(read), dwReadLen));
    if (hasComp)
      return context->setReading(AnsiString(reinterpret_cast<const char*>(comp), dwCompLen));
    // With neither string given the call clears the composition, which needs an open context.
    if (!context->open())
      return false;
    context->cancel();
    return true;
  case SCS_CHANGEATTR: {
    if (hasComp)
      return context->changeAttributes(std::vector<BYTE>(comp, comp + dwCompLen));
    // There must be exactly one attribute for each byte of the reading.
    if (!hasRead || dwReadLen != context->reading().size())
      return false;
    // Reading attributes, clause by clause, onto the composition's bytes.
    const auto readClauses = context->readingClauses();
    const auto compClauses = context->compositionClauses();
    std::vector<BYTE> attributes;
    // Each clause takes the attribute of its first reading byte, repeated over its composition
    // bytes. With reading clauses 0, 3, 5 and composition clauses 0, 2, 6, read[0] is written
    // twice and read[3] four times. This relies on both lists having the same number of clauses.
    for (std::size_t i = 0; i + 1 < compClauses.size(); ++i)
      attributes.insert(attributes.end(), compClauses[i + 1] - compClauses[i],
                        read[readClauses[i]]);
    return context->changeAttributes(attributes);
  }
  case SCS_CHANGECLAUSE: {
    if (!hasRead || dwReadLen % sizeof(DWORD) != 0)
      return false;
    std::vector<DWORD> offsets(dwReadLen / sizeof(DWORD));
    // Copied rather than cast, since the caller's buffer need not be aligned for DWORD; 12 bytes
    // give three offsets.
    std::memcpy(offsets.data(), read, dwReadLen);
    return context->changeReadingClauses(offsets);
  }
  default:
    return false;
  }
}

// ---- Notifications -------------------------------------------------------------------

BOOL ImmNotifyIME(HIMC hIMC, DWORD dwAction, DWORD dwIndex, DWORD dwValue)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  // A closed context refuses all notifications, cancelling included.
  if (!context || !context->open())
    return false;
  switch (dwAction) {
  case NI_COMPOSITIONSTR:
    switch (dwIndex) {
    case CPS_COMPLETE:
      return context->complete(imm().sink);
    case CPS_CONVERT:
      return context->convert();
    case CPS_REVERT:
      return context->revert();
    case CPS_CANCEL:
      context->cancel();
      return true;
    default:
      return false;
    }
  case NI_OPENCANDIDATE:
    // Only candidate list 0 exists, here and in the cases below.
    return dwIndex == 0 && context->openCandidates();
  case NI_CLOSECANDIDATE:
    return dwIndex == 0 && context->closeCandidates();
  case NI_SELECTCANDIDATESTR:
    return dwIndex == 0 && context->selectCandidate(static_cast<int>(dwValue));
  default:
    return false;
  }
}

// Packs header, offsets and strings into one block. Two candidates of 4 and 2 bytes, with a
// 24-byte header, need 24 + 8 for the head and 5 + 3 for the strings, 40 in all. Without a buffer
// it returns that size; a smaller buffer is left untouched and gives 0.
DWORD ImmGetCandidateListA(HIMC hIMC, DWORD dwIndex, CANDIDATELIST* lpCandList, DWORD dwBufLen)
{
  InputContext* context = lumivox::ime::contextOf(hIMC);
  if (!context || dwIndex != 0 || !context->candidatesOpen())
    return 0;
  const auto list = context->candidates();
  const auto count = static_cast<DWORD>(list.size());
  const std::size_t head = offsetof(CANDIDATELIST, dwOffset) + count * sizeof(DWORD);
  std::size_t size = head;
  for (const AnsiString& s : list)
    size += s.size() + 1;
  // An empty list's head is smaller than the structure, which declares one offset of its own, so
  // the size never drops below the structure's.
  const auto total = static_cast<DWORD>(std::max(size, sizeof(CANDIDATELIST)));
  if (!lpCandList || dwBufLen == 0)
    return total;
  if (dwBufLen < total)
    return 0;
  auto* block = reinterpret_cast<unsigned char*>(lpCandList);
  // The zeros also end the strings, as the loop copies only their characters and steps one byte
  // further.
  std::memset(block, 0, total);
  // Must keep the order of the structure's leading fields, as it is copied over them in one piece.
  // The page starts at 0 and holds at most nine candidates.
  const DWORD header[] = {total, IME_CAND_READ,
                          count, static_cast<DWORD>(context->selectedCandidate()),
                          0,     std::min<DWORD>(count, 9)};
  std::memcpy(block, header, sizeof header);
  std::size_t at = head;
  for (DWORD i = 0; i < count; ++i) {
    // Offsets count from the start of the block: in the 40-byte example the strings lie at 32 and
    // 37.
    const auto offset = static_cast<DWORD>(at);
    std::memcpy(block + offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD), &offset,
                sizeof offset);
    std::memcpy(block + at, list[i].data(), list[i].size());
    at += list[i].size() + 1;
  }
  return total;
}

// ---- Keyboard layouts ----------------------------------------------------------------

int GetKeyboardLayoutList(int nBuff, HKL* lpList)
{
  std::vector<HKL> layouts{layoutOf(kUsLanguage)};
  // US already stands first, so an engine installed for it must not list it twice.
  for (const auto& entry : imm().engines)
    if (entry.first != kUsLanguage)
      layouts.push_back(layoutOf(entry.first));
  const int count = static_cast<int>(layouts.size());
  if (nBuff == 0 || !lpList)
    return count;
  if (nBuff < count)
    return 0;
  std::copy(layouts.begin(), layouts.end(), lpList);
  return count;
}

// Returns the layout that was active before, or null, with nothing changed, for a language that
// has no engine. It does not touch contexts that are already open.
HKL ActivateKeyboardLayout(HKL hkl, UINT /*Flags*/)
{
  const WORD language = languageOf(hkl);
  if (language != kUsLanguage && !imm().engines.count(language))
    return nullptr;
  return layoutOf(std::exchange(imm().active, language));
}

HKL GetKeyboardLayout(DWORD /*idThread*/)
{
  return layoutOf(imm().active);
}

// ---- Focus and synthetic keys --------------------------------------------------------

HWND GetFocus()
{
  TForm* form = Screen ? Screen->ActiveForm() : nullptr;
  if (!form)
    return nullptr;
  TWinControl* control = form->ActiveControl();
  // Falls back to the form when its active control cannot take the focus, so keys still have a
  // target.
  return control && control->CanFocus() ? control->Handle() : form->Handle();
}

UINT SendInput(UINT cInputs, const INPUT* pInputs, int cbSize)
{
  if (!pInputs || cbSize != static_cast<int>(sizeof(INPUT)))
    return 0;
  UINT sent = 0;
  Imm& state = imm();
  for (UINT i = 0; i < cInputs; ++i) {
    const INPUT& in = pInputs[i];
    if (in.type != INPUT_KEYBOARD)
      continue;
    // Counts each keyboard event, also one that finds no target or is taken by the input method;
    // other kinds of input are skipped uncounted.
    ++sent;
    const WORD key = in.ki.wVk;
    const bool up = (in.ki.dwFlags & KEYEVENTF_KEYUP) != 0;
    // Done before the target is looked up, so the shift state stays right while nothing has the
    // focus.
    if (key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT)
      state.shift = !up;
    // Looked up again for each event, because the key before it may have moved the focus or closed
    // the form.
    const HWND target = GetFocus();
    if (!target)
      continue;
    if (up) {
      // Erasing tells whether the input method took the press: if so the release ends here,
      // otherwise the control gets it.
      if (state.taken.erase(key) == 0)
        SendMessage(target, WM_KEYUP, key, 0);
      continue;
    }
    if (InputContext* context = lumivox::ime::contextOf(ImmGetContext(target));
        context && context->keyDown(key, state.shift, state.sink)) {
      state.taken.insert(key);
      continue;
    }
    // A control that takes the key down eats its character, as in the loop.
    if (SendMessage(target, WM_KEYDOWN, key, 0) != 0)
      continue;
    // The key down handler may have destroyed the target, so it is checked again before the
    // character is sent.
    if (const char c = charOfKey(key, state.shift); c != 0 && FindControl(target))
      SendMessage(target, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
  }
  return sent;
}
