// Reading the text back on request: the word, sentence or paragraph at the
// caret, or the whole text; every word of speech goes out by the voice the
// main window hands.
#include "qw5/textentry/TextEntryArea.h"

#include "controls/KqEdit.h"
#include "speech/Voice.h"

namespace lumivox::qw5 {

void TextEntryArea::speak(const AnsiString& Text)
{
  m_context.Voice->say(Text, false);
}

void TextEntryArea::speakLetter(unsigned char c)
{
  m_context.Voice->say(c);
}

void TextEntryArea::speakText(const AnsiString& Text)
{
  if (m_state.VoiceOn)
    speak(Text);
}

void TextEntryArea::speakCurrent(void (TKqRichEdit::*Forward)(), void (TKqRichEdit::*Back)())
{
  if (!m_state.VoiceOn)
    return;
  const int Caret = m_context.Editor->SelStart();
  (m_context.Editor->*Forward)();
  const int e = m_context.Editor->SelStart();
  (m_context.Editor->*Back)();
  const int s = m_context.Editor->SelStart();
  m_context.Editor->SetSelStart(Caret); // before the voice pumps the queue: a press may come
  const AnsiString T = m_context.Editor->GetText();
  if (e < s || static_cast<std::size_t>(s) > T.size())
    return;
  // From the character before the stretch; at the start of the text the
  // stretch alone, not the first letter of what follows it.
  const AnsiString Said =
      s > 0 ? T.substr(static_cast<std::size_t>(s - 1), static_cast<std::size_t>(e - s + 1))
            : T.substr(0, static_cast<std::size_t>(e));
  if (!Said.empty())
    speak(Said);
}

void TextEntryArea::speakCurrentWord()
{
  speakCurrent(&TKqRichEdit::ForwardWord, &TKqRichEdit::BackWord);
}

void TextEntryArea::speakCurrentSentence()
{
  speakCurrent(&TKqRichEdit::ForwardSentence, &TKqRichEdit::BackSentence);
}

void TextEntryArea::speakCurrentParagraph()
{
  speakCurrent(&TKqRichEdit::ForwardParagraph, &TKqRichEdit::BackParagraph);
}

void TextEntryArea::speakAllText()
{
  if (!m_state.VoiceOn)
    return;
  const AnsiString T = m_context.Editor->GetText();
  if (!T.empty()) {
    m_state.LastSpokenText = T;
    speak(T);
  } else if (!m_state.LastSpokenText.empty()) {
    speak(m_state.LastSpokenText);
  }
}

} // namespace lumivox::qw5
