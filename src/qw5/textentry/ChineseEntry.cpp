// The Chinese pinyin input on the grid: one step of the candidate buttons'
// state machine per press, the insertion of the chosen character, the Chinese
// delete and the four Chinese events.
#include "qw5/textentry/TextEntryArea.h"

#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "platform/os/CodePage.h"

namespace lumivox::qw5 {

namespace {

WideString trimmed(const WideString& Text)
{
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  std::size_t First = 0;
  std::size_t Last = Text.size();
  while (First < Last && blank(Text[First]))
    ++First;
  while (Last > First && blank(Text[Last - 1]))
    --Last;
  return Text.substr(First, Last - First);
}

} // namespace

void TextEntryArea::loadPinyinTable()
{
  // The language set-up runs for a user who may have the eyes alone: the
  // window's gaze message, which a dwell answers.
  if (!m_chinese.LoadPinyinTable())
    m_context.ShowMessage("Missing file frequency.txt");
}

void TextEntryArea::resetChineseInput(int State)
{
  m_chinese.ResetChineseState(State);
}

void TextEntryArea::chineseButtonPressed(int State, int ButtonIndex)
{
  const Tqwbutton b = cellOf(State, ButtonIndex);
  m_chinese.ChineseStateId = State;
  const WideString Text = b.Caption;
  if (trimmed(Text).empty())
    return;

  if (b.Intparameter == 7) {
    m_chinese.ShowChineseCandidates(State, m_chinese.ChinesePredicted);
    m_chinese.ChineseInputState = 2;
    return;
  }

  if (m_state.ChineseEnglishMode) {
    if (m_chinese.ChineseInputState == 0) {
      m_chinese.SpreadChineseGroup(State, Text);
      m_chinese.ChineseInputState = 1;
    } else if (Text.size() == 1) {
      insertChineseText(Text);
      resetChineseInput(State);
    }
    return;
  }

  switch (m_chinese.ChineseInputState) {
  case 0:
    m_chinese.SpreadChineseGroup(State, Text); // one letter of the group per button
    m_chinese.ChineseInputState = 1;
    break;
  case 1:
    if (!IsLatinLetter(Text[0])) {
      // Punctuation from the last two letter groups goes in at once.
      m_chinese.PinyinTyped.clear();
      if (Text.size() == 1) {
        insertChineseText(Text == u"." ? WideString(1, IdeographicFullStop) : Text);
        resetChineseInput(State);
      }
    } else if (Text == m_chinese.PinyinTyped) {
      m_chinese.GroupPinyinCharacters();
      m_chinese.ShowChineseCandidates(State, m_chinese.ChineseCandidates);
      m_chinese.ChineseInputState = 2;
    } else {
      m_chinese.PinyinTyped = Text;
      if (m_chinese.IsCompletePinyin()) {
        m_chinese.GroupPinyinCharacters();
        m_chinese.ShowChineseCandidates(State, m_chinese.ChineseCandidates);
        m_chinese.PredictChineseCharacters();
        m_chinese.ChineseInputState = 2;
      } else {
        m_chinese.CollectPinyinNextLetters();
        m_chinese.ShowChineseCandidates(State, m_chinese.ChineseCandidates);
        m_chinese.PredictChineseCharacters();
      }
    }
    break;
  default:
    if (Text.size() < 2) {
      insertChineseText(Text);
      resetChineseInput(State);
    } else {
      m_chinese.SpreadChineseGroup(State, Text);
    }
    break;
  }
}

void TextEntryArea::insertChineseText(const WideString& Text)
{
  TCustomEdit* Control = nullptr;
  TWinControl* Active = m_context.ActiveControl();
  if (Active == m_context.Editor || Active == m_context.Input || Active == m_context.Subject)
    Control = static_cast<TCustomEdit*>(Active);
  if (!Control)
    return;
  const AnsiString Bytes = fromWide(Text, CP_GBK);
  const AnsiString Old = Control->GetText();
  const std::size_t Caret = std::min<std::size_t>(std::size_t(Control->SelStart()), Old.size());
  Control->SetText(AnsiString());
  Control->SetText(Old.substr(0, Caret) + Bytes + Old.substr(Caret));
  Control->SetSelStart(static_cast<int>(Caret + Bytes.size()));
  Control->SetFocus();
  Control->Modified = true;
}

void TextEntryArea::deleteChinese(int State)
{
  if (m_chinese.ChineseInputState != 0) {
    if (!m_chinese.PinyinTyped.empty())
      m_chinese.PinyinTyped.pop_back();
    if (m_chinese.PinyinTyped.empty()) {
      m_chinese.ShowChineseCandidates(State, LetterGroups);
      m_chinese.ChineseInputState = 0;
    } else {
      m_chinese.CollectPinyinNextLetters();
      m_chinese.ShowChineseCandidates(State, m_chinese.ChineseCandidates);
      m_chinese.ChineseInputState = 1;
    }
    m_chinese.PredictChineseCharacters();
    return;
  }

  TWinControl* Active = m_context.ActiveControl();
  if (Active != m_context.Editor && Active != m_context.Input)
    return;
  auto* Control = static_cast<TCustomEdit*>(Active);
  AnsiString Text = Control->GetText();
  const std::size_t n = Text.size();
  const std::size_t c = std::min<std::size_t>(std::size_t(Control->SelStart()), n);
  if (c < n) {
    Text.erase(c, charLengthAt(Text, c, CP_GBK));
  } else {
    if (n == 0)
      return;
    // The last character is found from the start of the text: a trail byte
    // can look like a lead byte, and "中a" must lose only the "a".
    Text.erase(charStartOf(Text, n - 1, CP_GBK));
  }
  Control->SetText(Text);
  Control->SetSelStart(static_cast<int>(std::min(c, Text.size())));
  Control->Modified = true;
  m_chinese.PredictChineseCharacters();
}

bool TextEntryArea::performChineseEvent(Tevent Event, int ButtonIndex)
{
  switch (Event) {
  case eINITCHINESE: {
    // The letter groups are in place before the next state is shown.
    const int Next =
        ButtonIndex >= 0 ? cellOf(m_context.CurrentStateId, ButtonIndex).NextState : -1;
    resetChineseInput(Next == -1 ? m_context.CurrentStateId : Next);
    return true;
  }
  case eDELETECHINESE:
    deleteChinese(m_context.CurrentStateId);
    return true;
  case eSHOW6PREDICTCHINESE:
    m_chinese.ShowChineseCandidates(m_context.CurrentStateId, m_chinese.ChinesePredicted);
    m_chinese.ChineseInputState = 2;
    return true;
  case eINPUTCHINESEORENGLISH:
    m_state.ChineseEnglishMode = !m_state.ChineseEnglishMode;
    resetChineseInput(m_chinese.ChineseStateId);
    return true;
  default:
    return false;
  }
}

} // namespace lumivox::qw5
