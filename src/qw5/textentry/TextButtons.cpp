// The text-entry buttons of the grid: a predicted letter, a suggested word
// and a letter, each into the text control on screen or the input method.
#include "qw5/textentry/TextEntryArea.h"

#include "controls/KqEditField.h"
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "qw5/textentry/IMEControl.h"

namespace lumivox::qw5 {

void TextEntryArea::pressPredictedLetter(const Tqwbutton& b)
{
  m_context.CountPredictedCharacter();
  if (b.idx >= 1 && b.idx <= static_cast<int>(m_state.PredictedLetters.size())) {
    char c = m_state.PredictedLetters[static_cast<std::size_t>(b.idx - 1)];
    c = m_context.IsShiftOn() ? m_context.Lang->charset.toupper(c)
                              : m_context.Lang->charset.tolower(c);
    insertLetter(static_cast<unsigned char>(c));
  }
  m_state.TextChanged = true;
}

void TextEntryArea::pressSuggestion(const Tqwbutton& b)
{
  const AnsiString w = suggestionAt(m_state.MLWSuggestions, b.idx);
  if (w.empty())
    return;
  m_context.CountChosenPrediction(w);
  insertWord(w);
  m_state.TextChanged = true;
}

void TextEntryArea::pressT9Suggestion(const Tqwbutton& b)
{
  const AnsiString w = suggestionAt(
      b.Buttontype == bT9MLW ? m_state.T9Suggestions : m_state.T9AndNormalSuggestions, b.idx);
  if (w.empty())
    return;
  insertWord(w);
  m_state.TextChanged = true;
}

void TextEntryArea::pressLetter(const Tqwbutton& b)
{
  if (b.Parameter.empty())
    return; // a letter button without its letter enters nothing
  // The letter through code page 1252, so "€" and the other letters above
  // 0xFF in UTF-16 keep their 8-bit value.
  const AnsiString Letter = fromWide(b.Parameter.substr(0, 1), CP_LATIN1);
  if (Letter.size() != 1)
    return;
  unsigned char c = static_cast<unsigned char>(Letter[0]);
  if (m_state.ImeInputActive) {
    m_context.IME->SendShiftedKey(static_cast<char>(c)); // typed into the input method as a key
    return;
  }
  m_context.CountLayoutCharacter();
  if (m_context.Lang->charset.isletter(static_cast<char>(c))) {
    if (!m_context.Input->Visible() || m_context.Input->GetCaseSensitive()) {
      const AnsiString Cased = m_context.ApplyShiftCase(AnsiString(1, static_cast<char>(c)));
      if (Cased.size() == 1)
        c = static_cast<unsigned char>(Cased[0]);
    }
  }
  if (m_state.AccentPending) {
    c = applyAccent(c, m_state.PendingAccent);
    m_state.AccentPending = false;
  }
  insertLetter(c);
  m_state.TextChanged = true;
}

} // namespace lumivox::qw5
