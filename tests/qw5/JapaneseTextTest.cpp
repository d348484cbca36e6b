/*
 * Checks Japanese text handling at two levels. The first tests call the kana and Shift-JIS
 * functions directly with byte strings; the later ones build a main window through JapaneseEditor
 * and go through button clicks or PerformEvent, then read back the editor text, the caret or the
 * fake speech engine. Literals are written in UTF-8 and converted, so positions and lengths in the
 * checks count Shift-JIS bytes, not characters. The window tests depend on process-wide settings
 * such as the ANSI code page, which JapaneseEditor sets up and puts back.
 */
#include "qw5/textentry/JapaneseText.h"

#include "PressTestSupport.h"
#include "controls/KqEdit.h"
#include "platform/os/CodePage.h"
#include "qw5/QwUnit.h"
#include "qw5/textentry/OperationStack.h"
#include "qw5/textentry/TextEntryValues.h"
#include "speech/FakeSpeechEngine.h"
#include "speech/Voice.h"
#include "speech/VoiceFolder.h"

#include <gtest/gtest.h>

#include <string>

using lumivox::test::Desk;
using lumivox::test::Pressing;

namespace {

// Turns a UTF-8 literal into the bytes the functions under test work on. A kana such as は becomes
// two bytes and a half-width one such as ｶ becomes one, so "はい。" has 6 bytes.
AnsiString sjis(const std::string& Utf8)
{
  return lumivox::utf8ToAnsi(Utf8, lumivox::CP_SHIFTJIS);
}
std::string utf8(const AnsiString& Bytes)
{
  return lumivox::ansiToUtf8(Bytes, lumivox::CP_SHIFTJIS);
}

// The kana in the order of their numbers, as the layouts use them.
const char16_t KanaInOrder[] =
    u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
    u"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょ"
    u"アイウヴエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲ"
    u"ン"
    u"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポァィゥェォッャュョ、。";

} // namespace

TEST(JapaneseText, EveryKanaNumberNamesItsShiftJisCharacterBothWays)
{
  const WideString Kana = KanaInOrder;
  // 46 hiragana, 34 voiced and small ones, 47 katakana including ヴ, 34 voiced and small ones
  // again, and the two punctuation marks make 163. An inserted or dropped character would shift
  // the numbers of those after it.
  ASSERT_EQ(Kana.size(), 163u);
  for (int i = 0; i < 163; ++i) {
    SCOPED_TRACE(i);
    const AnsiString Bytes = KanaToString(i);
    EXPECT_EQ(lumivox::toWide(Bytes, lumivox::CP_SHIFTJIS), Kana.substr(std::size_t(i), 1));
    EXPECT_EQ(StringToKana(Bytes), i);
    EXPECT_EQ(KanaToCode(i), StringToCode(Bytes));
  }
}

TEST(JapaneseText, CharactersOutsideTheKanaTableHaveNoNumber)
{
  struct Case {
    unsigned code;
    int kana;
  } const Cases[] = {
      {0x8142, 162},      {0x82A0, 0}, {0x8394, 83}, {0x8140, KanaNone}, // the ideographic space
      {0x8ABF, KanaNone},                                                // a kanji
      {0x8260, KanaNone},                                                // full-width A
      {0x82EC, KanaNone},                                                // ゎ
      {0x8396, KanaNone},                                                // ヶ
  };
  for (const Case& c : Cases)
    EXPECT_EQ(StringToKana(CodeToString(c.code)), c.kana) << std::hex << c.code;
  // The length is passed because the literal starts with a zero byte, where a plain C string would
  // end.
  EXPECT_EQ(CodeToString(0xC1), AnsiString("\0\xC1", 2)) << "a one-byte code keeps its zero lead";
}

TEST(JapaneseText, AVoicingMarkTurnsAKanaIntoItsPartnerAndBack)
{
  // An empty variant means the mark does not apply. A mark toggles between the plain kana and its
  // own partner but does not swap one voicing for the other: ぱ with the double stroke gives
  // nothing, since it has to go back to は first. Hiragana う has no partner although katakana ウ has
  // ヴ.
  struct Case {
    const char* kana;
    int accent;
    const char* variant;
  } const Cases[] = {
      {"は", jaBALL, "ぱ"},         {"は", jaDOUBLESTROKE, "ば"}, {"ぱ", jaBALL, "は"},
      {"ぱ", jaDOUBLESTROKE, ""},   {"ば", jaBALL, ""},           {"ば", jaDOUBLESTROKE, "は"},
      {"か", jaDOUBLESTROKE, "が"}, {"と", jaDOUBLESTROKE, "ど"}, {"ど", jaDOUBLESTROKE, "と"},
      {"ウ", jaDOUBLESTROKE, "ヴ"}, {"ヴ", jaDOUBLESTROKE, "ウ"}, {"う", jaDOUBLESTROKE, ""},
      {"う", jaBALL, ""},           {"ホ", jaBALL, "ポ"},         {"ト", jaDOUBLESTROKE, "ド"},
      {"ヘ", jaDOUBLESTROKE, "ベ"}, {"な", jaDOUBLESTROKE, ""},   {"は", 2, ""},
      {"漢", jaDOUBLESTROKE, ""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::string(c.kana) + " " + std::to_string(c.accent));
    EXPECT_EQ(utf8(GetKanaVariant(StringToCode(sjis(c.kana)), c.accent)), c.variant);
  }
  EXPECT_EQ(GetKanaVariant('A', jaBALL), AnsiString()) << "a one-byte character has no variant";
}

TEST(JapaneseText, StepsBackByWholeCharactersFoundFromTheStart)
{
  // "ん" is 82 F1 and F1 is also a lead byte: looking back from the "A"
  // would take F1 41 for one character and leave a lone 82.
  const AnsiString Text = sjis("ん") + "A";
  ASSERT_EQ(Text, AnsiString("\x82\xF1"
                             "A"));
  // Positions count from 1 and name the last byte of a character: in 82 F1 41, position 2 is the
  // F1 that completes ん and position 3 is the letter.
  EXPECT_FALSE(IsDoubleByteCharAt(Text, 3));
  EXPECT_TRUE(IsDoubleByteCharAt(Text, 2));
  // p is the number of bytes before the caret. StepBackChar lowers it by the size of the character
  // it passes and hands out that character's code, here 3 to 2 to 0, and returns false once
  // nothing is left.
  int p = 3;
  unsigned Code = 0;
  ASSERT_TRUE(StepBackChar(Text, p, Code));
  EXPECT_EQ(p, 2);
  EXPECT_EQ(Code, unsigned('A'));
  ASSERT_TRUE(StepBackChar(Text, p, Code));
  EXPECT_EQ(p, 0);
  EXPECT_EQ(Code, 0x82F1u);
  EXPECT_FALSE(StepBackChar(Text, p, Code));

  // At p = 1 one byte goes, even a lead byte.
  p = 1;
  ASSERT_TRUE(StepBackChar(Text, p, Code));
  EXPECT_EQ(Code, 0x82u);
  EXPECT_EQ(p, 0);

  // A kanji whose trail byte is 82 before the half-width ｩ (A9): 82 A9 is
  // not the か it looks like.
  const AnsiString Kanji = sjis("奄ｩ");
  ASSERT_EQ(Kanji, AnsiString("\x89\x82\xA9"));
  EXPECT_FALSE(GetDoubleByteCharAt(Kanji, 3, Code));
  EXPECT_TRUE(GetDoubleByteCharAt(Kanji, 2, Code));
  EXPECT_EQ(Code, 0x8982u);
}

TEST(JapaneseText, DeletingATwoByteCharacterTakesExactlyItsTwoBytes)
{
  // Position 4 is the second byte of な, so bytes 3 and 4 go. The three calls leave two, one and no
  // bytes after the gap, which covers moving the tail as well as having none.
  const AnsiString Text = sjis("かなab");
  EXPECT_EQ(DeleteDoubleByteChar(Text, 4), sjis("かab")) << "with several bytes after it";
  EXPECT_EQ(DeleteDoubleByteChar(sjis("かな") + "a", 4), sjis("か") + "a")
      << "with one byte after it";
  EXPECT_EQ(DeleteDoubleByteChar(sjis("かな"), 4), sjis("か")) << "ending at the last byte";
}

TEST(JapaneseText, ThePreviousSentenceRunsBackToTheLastFullStopOrQuestionMark)
{
  struct Case {
    const char* text;
    int p; // 0: the end
    bool found;
    const char* sentence;
    // Expected p after a hit, the offset just behind the sentence end that stopped the search. In
    // "はい。わたし" that is 4 bytes of kana plus 2 for the full stop, so 6; the one-byte question mark
    // gives 5. It is 0 when the sentence starts the text.
    int after;
  } const Cases[] = {
      {"わたしです", 0, true, "わたしです", 0},
      {"はい。わたし", 0, true, "わたし", 6},
      {"はい?わたし", 0, true, "わたし", 5},
      {"はい。", 0, false, "", 0},
      {"はい。ｶﾀｶﾅ", 0, true, "ｶﾀｶﾅ", 6}, // one byte each: no zero bytes between them
      {"ab。cd", 0, true, "cd", 4},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.text);
    const AnsiString Text = sjis(c.text);
    int p = c.p == 0 ? static_cast<int>(Text.size()) : c.p;
    AnsiString Sentence;
    EXPECT_EQ(GetPreviousSentence(Text, p, Sentence), c.found);
    EXPECT_EQ(Sentence, sjis(c.sentence));
    // CodeToString gives a one-byte code a zero lead, and a sentence put together from such pairs
    // would carry those zeros into the text.
    EXPECT_EQ(Sentence.find('\0'), AnsiString::npos);
    // The value of p after a failed search is left open here.
    if (c.found) {
      EXPECT_EQ(p, c.after);
    }
  }
}

// The character before the caret is left out whatever it is, and the sentence is then searched
// from there. With "はい。わたしです。" the caret at 18 moves to 16 and the sentence starts at 6. Without
// that step the closing full stop would end the search at once with nothing found.
TEST(JapaneseText, TheSentenceBeforeTheCaretSkipsItsOwnEndWholly)
{
  struct Case {
    const char* text;
    bool found;
    const char* sentence;
  } const Cases[] = {
      {"はい。わたしです。", true, "わたしです"},
      {"わたしです。", true, "わたしです"},
      {"はい。わたしA", true, "わたし"}, // one byte back, not into the し
      {"。", false, ""},
      {"", false, ""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.text);
    const AnsiString Text = sjis(c.text);
    AnsiString Sentence;
    EXPECT_EQ(sentenceBeforeCaret(Text, static_cast<int>(Text.size()), Sentence), c.found);
    EXPECT_EQ(Sentence, sjis(c.sentence));
  }
}

// ---- The accent button -----------------------------------------------------------------

namespace {

// A window set up for Japanese typing. It replaces the mount table reader and the ANSI code page
// for the whole process, so both old values are kept and restored in the destructor; otherwise
// later tests would run with Shift-JIS.
struct JapaneseEditor {
  explicit JapaneseEditor(Desk& desk)
      : oldMounts(lumivox::setMountTableReader([] { return std::string(); })), p(desk)
  {
    m_codePage = lumivox::ansiCodePage();
    lumivox::setAnsiCodePage(lumivox::CP_SHIFTJIS);
    p.form->Editor->LanguageCode = LC_JAP;
    states[0][0] = lumivox::test::stateButton(-1, u"Stay");
  }
  ~JapaneseEditor()
  {
    // This body runs before the members are destroyed, so p still exists while the settings go
    // back.
    lumivox::setAnsiCodePage(m_codePage);
    lumivox::setMountTableReader(oldMounts);
    MainForm->TextEntry.VoiceOn = true;
  }
  // Replaces cell k of state 0 with an accent button. The same k picks the UCLabel to click.
  void accentButton(int k, Taccent Accent)
  {
    Tqwbutton b;
    b.Buttontype = bJAPACCENT;
    b.Accent = Accent;
    b.Caption = u"゛";
    states[0][k] = b;
  }
  void type(const AnsiString& Text)
  {
    p.form->Editor->SetText(Text);
    // The caret is a byte offset, so the byte length of the text puts it at the end, where the
    // accent button and backspace look for a character.
    p.form->Editor->SetSelStart(static_cast<int>(Text.size()));
  }
  lumivox::test::ScriptedSlots slots; // before the window, which makes its voice at once
  // Members are initialized in declaration order, so standing before p means the empty mount table
  // is already in place while the window is made.
  lumivox::MountTableReader oldMounts;
  Pressing p;
  int m_codePage = 1252;
};

} // namespace

TEST(JapaneseText, AnAccentButtonVoicesTheKanaBeforeTheCaretAndTurnsItBack)
{
  Desk desk;
  JapaneseEditor j(desk);
  j.accentButton(4, jaDOUBLESTROKE);
  j.accentButton(5, jaBALL);
  j.p.show();
  // Two equal kana, so that a change to the first one, or to both, would show.
  j.type(sjis("はは"));
  desk.click(j.p.form->UCLabel[4]);
  EXPECT_EQ(utf8(j.p.form->Editor->GetText()), "はば");
  desk.click(j.p.form->UCLabel[4]);
  EXPECT_EQ(utf8(j.p.form->Editor->GetText()), "はは");
  desk.click(j.p.form->UCLabel[5]);
  EXPECT_EQ(utf8(j.p.form->Editor->GetText()), "はぱ");
  EXPECT_EQ(j.p.form->Editor->SelStart(), 4);

  // No partner, or no kana before the caret: the text stays.
  for (const char* Text : {"う", "a", "奄ｩ", ""}) {
    SCOPED_TRACE(Text);
    j.type(sjis(Text));
    // For "奄ｩ" the last two bytes are 82 A9, the same as か. Taking them as a pair would turn them
    // into が and destroy the kanji.
    desk.click(j.p.form->UCLabel[4]);
    EXPECT_EQ(utf8(j.p.form->Editor->GetText()), Text);
  }
}

TEST(JapaneseText, TheSentenceEndEventSpeaksTheLastSentenceWithoutItsFullStop)
{
  Desk desk;
  JapaneseEditor j(desk);
  j.p.show();
  // Both settings are needed for the sentence to reach the fake SAPI 5 engine, whose spoken list
  // is checked below.
  j.p.form->Voice->Output = sayAllExternal;
  j.p.form->Voice->ExternalVoiceIF = soSAPI5;
  j.type(sjis("はい。ｶﾀｶﾅです。"));
  ASSERT_TRUE(j.p.form->PerformEvent(eJAPENDOFSENTENCE, "", 0, -1));
  ASSERT_EQ(j.slots.sapi5->spoken.size(), 1u);
  EXPECT_NE(j.slots.sapi5->spoken[0].find("ｶﾀｶﾅです"), std::string::npos)
      << j.slots.sapi5->spoken[0];
  EXPECT_EQ(j.slots.sapi5->spoken[0].find("はい"), std::string::npos);

  // Silent with the voice off, with a recorded voice, and for other languages.
  MainForm->TextEntry.VoiceOn = false;
  // Staying silent still counts as success for the event.
  EXPECT_TRUE(j.p.form->PerformEvent(eJAPENDOFSENTENCE, "", 0, -1));
  MainForm->TextEntry.VoiceOn = true;
  j.p.form->Voice->Output = sayAllDigitized;
  EXPECT_TRUE(j.p.form->PerformEvent(eJAPENDOFSENTENCE, "", 0, -1));
  j.p.form->Voice->Output = sayAllExternal;
  j.p.form->Editor->LanguageCode = LC_DK;
  EXPECT_TRUE(j.p.form->PerformEvent(eJAPENDOFSENTENCE, "", 0, -1));
  // One count covers the three silent calls: the list still holds just the sentence spoken first.
  EXPECT_EQ(j.slots.sapi5->spoken.size(), 1u);
}

TEST(JapaneseText, WordSentenceAndParagraphStepsAndDeletionsLeaveJapaneseTextAlone)
{
  Desk desk;
  JapaneseEditor j(desk);
  j.p.show();
  const AnsiString Text = sjis("はい。わたし です。\nなまえ");
  const std::size_t Records = MainForm->TextEntry.UndoStack.size();
  for (Tevent E : {eDELWORD, eDELSENTENCE, eDELPARAGRAPH, eWORDBACK, eSENTENCEBACK, ePARABACK}) {
    SCOPED_TRACE(E);
    j.type(Text);
    // Byte 12 lies right after わたし (6 bytes for "はい。" and 6 for the word), in front of the space,
    // where a word step or deletion would have something to act on.
    j.p.form->Editor->SetSelStart(12);
    ASSERT_TRUE(j.p.form->PerformEvent(E, "", 0, -1));
    EXPECT_EQ(j.p.form->Editor->GetText(), Text);
    EXPECT_EQ(j.p.form->Editor->SelStart(), 12);
  }
  EXPECT_EQ(MainForm->TextEntry.UndoStack.size(), Records) << "nothing to undo";
}

TEST(JapaneseText, BackSpaceAfterAKanaAndALetterTakesTheLetterOnly)
{
  Desk desk;
  JapaneseEditor j(desk);
  states[0][6].Buttontype = bBACKSPACE;
  j.p.show();
  j.type(sjis("ん") + "A"); // 82 F1 41: F1 could be a lead byte
  desk.click(j.p.form->UCLabel[6]);
  EXPECT_EQ(j.p.form->Editor->GetText(), sjis("ん"));
  // The second click has to take both bytes of ん; removing one would leave a lone 82.
  desk.click(j.p.form->UCLabel[6]);
  EXPECT_EQ(j.p.form->Editor->GetText(), "");
}
