/*
 * Drives the input-method calls, the keyboard layouts and simulated keys against small table
 * engines, and checks the composition, the candidates and the text that reaches an edit. The usual
 * path is to install an engine, activate its layout, open the edit's context, set or type a
 * reading, convert it, perhaps pick a candidate, and complete it into the edit. Lengths, clause
 * offsets and attributes count bytes of the ANSI code page: in 932 a half-width reading kana takes
 * one byte and a full-width character two. Engines, layout and code page belong to the process, so
 * the fixture resets them around each test.
 */
#include "platform/ime/Imm.h"

#include "Desk.h"
#include "TempDir.h"
#include "platform/ime/TableEngine.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

using lumivox::ime::Dictionary;

namespace {

// The first word of an entry is what a conversion shows. There is no entry for の, so it must come
// through a conversion as kana.
const Dictionary kJapanese = {
    {u"かんじ", {u"漢字", u"感じ"}},
    {u"わたし", {u"私"}},
    {u"なまえ", {u"名前"}},
    {u"がくせい", {u"学生"}},
};

// The low word is the language, which is what the layout tests compare.
const HKL kJapaneseLayout = reinterpret_cast<HKL>(std::uintptr_t{0x04110411});
const HKL kChineseLayout = reinterpret_cast<HKL>(std::uintptr_t{0x08040804});

std::string utf8(const AnsiString& bytes, int codePage)
{
  return lumivox::ansiToUtf8(bytes, codePage);
}
AnsiString sjis(const std::string& text)
{
  return lumivox::utf8ToAnsi(text, 932);
}

AnsiString compString(HIMC himc, DWORD index)
{
  // A null buffer asks for the size in bytes; the second call fills the text. Empty and error both
  // come back as an empty string, so tests that must tell 0 from an error call the function
  // themselves.
  const LONG size = ImmGetCompositionStringA(himc, index, nullptr, 0);
  if (size <= 0)
    return AnsiString();
  AnsiString text(std::size_t(size), '\0');
  EXPECT_EQ(ImmGetCompositionStringA(himc, index, text.data(), DWORD(size)), size);
  return text;
}

template <class T> std::vector<T> compArray(HIMC himc, DWORD index)
{
  const LONG size = ImmGetCompositionStringA(himc, index, nullptr, 0);
  if (size <= 0)
    return {};
  // The size is in bytes whatever the element: attributes are one byte each, clause offsets a
  // DWORD.
  std::vector<T> data(std::size_t(size) / sizeof(T));
  EXPECT_EQ(ImmGetCompositionStringA(himc, index, data.data(), DWORD(size)), size);
  return data;
}

BOOL setReading(HIMC himc, const AnsiString& reading)
{
  // The reading goes into the second pair of arguments; the first pair, for the composition
  // string, stays empty.
  return ImmSetCompositionStringA(himc, SCS_SETSTR, nullptr, 0, reading.data(),
                                  DWORD(reading.size()));
}

BOOL setReadingClauses(HIMC himc, const std::vector<DWORD>& offsets)
{
  // The length is in bytes, not the number of offsets.
  return ImmSetCompositionStringA(himc, SCS_CHANGECLAUSE, nullptr, 0, offsets.data(),
                                  DWORD(offsets.size() * sizeof(DWORD)));
}

std::vector<std::string> candidateList(HIMC himc, int codePage)
{
  // The size covers the whole block of header, offsets and strings; it is 0 while no candidate
  // list is open.
  const DWORD size = ImmGetCandidateListA(himc, 0, nullptr, 0);
  if (size == 0)
    return {};
  std::vector<unsigned char> block(size);
  auto* list = reinterpret_cast<CANDIDATELIST*>(block.data());
  EXPECT_EQ(ImmGetCandidateListA(himc, 0, list, size), size);
  std::vector<std::string> out;
  for (DWORD i = 0; i < list->dwCount; ++i) {
    DWORD offset = 0;
    // The table of offsets runs on past the one entry the structure declares, so each is copied
    // out by its byte position. An offset counts from the start of the block, where a
    // null-terminated string begins.
    std::memcpy(&offset, block.data() + offsetof(CANDIDATELIST, dwOffset) + i * sizeof(DWORD),
                sizeof offset);
    out.push_back(utf8(reinterpret_cast<const char*>(block.data() + offset), codePage));
  }
  return out;
}

// One key stroke as the input-method controller sends it: one sequence, with
// Shift held around it when asked.
void sendKey(WORD key, bool shift = false)
{
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  };
  // Shift goes down before the key and up after it, four events in one call, so the key itself is
  // seen as shifted.
  if (shift)
    add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift)
    add(VK_SHIFT, true);
  // SendInput returns how many events it took; fewer would mean a lost stroke.
  EXPECT_EQ(SendInput(UINT(inputs.size()), inputs.data(), int(sizeof(INPUT))), inputs.size());
}

void sendLetters(const std::string& upperCase)
{
  // Works for capitals only, whose character code is also the virtual key code.
  for (char c : upperCase)
    sendKey(WORD(c), true);
}

// Each test starts with no input methods, a desk with one focused edit and
// Shift-JIS as the ANSI code page, and leaves the process as it found it.
class InputContextTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Must be read before the next line replaces it.
    m_codePage = lumivox::ansiCodePage();
    lumivox::setAnsiCodePage(932);
    lumivox::ime::resetInputMethods();
    edit = desk.place<TEdit>(10, 10, 300, 24);
    // Simulated keys go to the focused control.
    edit->SetFocus();
  }
  void TearDown() override
  {
    lumivox::ime::resetInputMethods();
    lumivox::setAnsiCodePage(m_codePage);
  }
  // The edit's input method opened on the Japanese table engine.
  HIMC openJapanese()
  {
    // The engine comes first, since a layout without one cannot be activated. The checks here are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    lumivox::ime::installEngine(std::make_shared<lumivox::ime::RomajiTableEngine>(kJapanese));
    EXPECT_NE(ActivateKeyboardLayout(kJapaneseLayout, 0), nullptr);
    HIMC himc = ImmGetContext(edit->Handle());
    EXPECT_NE(himc, nullptr);
    EXPECT_TRUE(ImmSetOpenStatus(himc, true));
    return himc;
  }

  lumivox::test::Desk desk;
  // One test deletes the edit itself, so TearDown must not touch it.
  TEdit* edit = nullptr;

private:
  int m_codePage = 1252;
};

} // namespace

TEST_F(InputContextTest, AReadingConvertsTakesTheChosenCandidateAndCompletesIntoTheEdit)
{
  HIMC himc = openJapanese();
  ASSERT_TRUE(setReading(himc, sjis("かんじ")));
  EXPECT_EQ(utf8(compString(himc, GCS_COMPREADSTR), 932), "ｶﾝｼﾞ");
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "かんじ");
  // The voicing mark is a character of its own in the half-width reading, so ｶﾝｼﾞ is 4 bytes,
  // while かんじ is three characters of two bytes, 6 in all.
  EXPECT_EQ(compArray<DWORD>(himc, GCS_COMPREADCLAUSE), (std::vector<DWORD>{0, 4}));
  EXPECT_EQ(compArray<DWORD>(himc, GCS_COMPCLAUSE), (std::vector<DWORD>{0, 6}));
  EXPECT_EQ(compArray<BYTE>(himc, GCS_COMPATTR), std::vector<BYTE>(6, ATTR_INPUT));
  EXPECT_EQ(ImmGetCandidateListA(himc, 0, nullptr, 0), 0u) << "no candidates before a conversion";

  ASSERT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CONVERT, 0));
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "漢字");
  EXPECT_EQ(compArray<BYTE>(himc, GCS_COMPATTR), std::vector<BYTE>(4, ATTR_TARGET_CONVERTED));
  EXPECT_FALSE(ImmNotifyIME(himc, NI_SELECTCANDIDATESTR, 0, 1)) << "the list is not open";
  ASSERT_TRUE(ImmNotifyIME(himc, NI_OPENCANDIDATE, 0, 0));
  // The dictionary's words in their order, then the reading itself in hiragana and in katakana.
  EXPECT_EQ(candidateList(himc, 932),
            (std::vector<std::string>{"漢字", "感じ", "かんじ", "カンジ"}));
  // Four candidates are numbered 0 to 3, so 4 is refused.
  EXPECT_FALSE(ImmNotifyIME(himc, NI_SELECTCANDIDATESTR, 0, 4));
  ASSERT_TRUE(ImmNotifyIME(himc, NI_SELECTCANDIDATESTR, 0, 1));
  EXPECT_TRUE(ImmNotifyIME(himc, NI_CLOSECANDIDATE, 0, 0));
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "感じ");

  edit->SetText("x");
  edit->SetSelStart(1);
  ASSERT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  EXPECT_EQ(edit->Text(), "x" + sjis("感じ"));
  // The caret counts bytes: 1 for the x and 4 for the two kanji.
  EXPECT_EQ(edit->SelStart(), 5);
  // The result stays readable after the completion, while the composition itself is empty.
  EXPECT_EQ(utf8(compString(himc, GCS_RESULTSTR), 932), "感じ");
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_COMPSTR, nullptr, 0), 0);
  EXPECT_FALSE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CONVERT, 0)) << "nothing left to convert";
}

TEST_F(InputContextTest, TheTargetClauseMovesByRewrittenAttributes)
{
  HIMC himc = openJapanese();
  ASSERT_TRUE(setReading(himc, sjis("わたしのなまえ")));
  ASSERT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CONVERT, 0));
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "私の名前");
  // Three clauses: 私 and の take 2 bytes each and 名前 takes 4. Their readings ﾜﾀｼ, ﾉ and ﾅﾏｴ take 3,
  // 1 and 3.
  EXPECT_EQ(compArray<DWORD>(himc, GCS_COMPCLAUSE), (std::vector<DWORD>{0, 2, 4, 8}));
  EXPECT_EQ(compArray<DWORD>(himc, GCS_COMPREADCLAUSE), (std::vector<DWORD>{0, 3, 4, 7}));
  // 1 is ATTR_TARGET_CONVERTED and 2 is ATTR_CONVERTED, so a conversion makes the first clause the
  // target.
  EXPECT_EQ(compArray<BYTE>(himc, GCS_COMPATTR), (std::vector<BYTE>{1, 1, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(compArray<BYTE>(himc, GCS_COMPREADATTR), (std::vector<BYTE>{1, 1, 1, 2, 2, 2, 2}));

  // Backward from the first clause: the last one becomes the target.
  const std::vector<BYTE> moved{2, 2, 2, 2, 1, 1, 1, 1};
  // Attributes go into the first pair of arguments, one byte for each byte of the composition
  // string.
  ASSERT_TRUE(ImmSetCompositionStringA(himc, SCS_CHANGEATTR, moved.data(), DWORD(moved.size()),
                                       nullptr, 0));
  EXPECT_EQ(compArray<BYTE>(himc, GCS_COMPATTR), moved);
  ASSERT_TRUE(ImmNotifyIME(himc, NI_OPENCANDIDATE, 0, 0));
  // The list belongs to the target clause, so it now offers words for なまえ.
  EXPECT_EQ(candidateList(himc, 932), (std::vector<std::string>{"名前", "なまえ", "ナマエ"}));

  struct Bad {
    const char* what;
    std::vector<BYTE> attributes;
  } const bad[] = {
      {"one byte short", {2, 2, 2, 2, 1, 1, 1}},
      {"no such attribute", {2, 2, 2, 2, 4, 4, 4, 4}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    EXPECT_FALSE(ImmSetCompositionStringA(himc, SCS_CHANGEATTR, b.attributes.data(),
                                          DWORD(b.attributes.size()), nullptr, 0));
    // A refused change must leave the earlier target in place.
    EXPECT_EQ(compArray<BYTE>(himc, GCS_COMPATTR), moved);
  }
}

TEST_F(InputContextTest, NewClausesMustRiseFromZeroToTheEndAndEndOnWholeCharacters)
{
  HIMC himc = openJapanese();
  // The reading is 5 bytes and a conversion leaves it as one clause, which is what a refused
  // change must keep.
  const std::vector<DWORD> unchanged{0, 5};
  struct Case {
    const char* what;
    // Offset 1 falls between ｶ and its mark and moves to 2. In {0, 1, 2, 5} that gives 0, 2, 2, 5,
    // whose second clause is empty, so the whole change is refused.
    std::vector<DWORD> offsets;
    bool taken;
    std::vector<DWORD> result;
  } const cases[] = {
      {"one clause", {0, 5}, true, {0, 5}},
      {"after the voiced kana", {0, 2, 5}, true, {0, 2, 5}},
      {"between a kana and its voicing mark: moved past the mark", {0, 1, 5}, true, {0, 2, 5}},
      {"moved onto the next boundary", {0, 1, 2, 5}, false, unchanged},
      {"short of the end", {0, 4}, false, unchanged},
      {"past the end", {0, 6}, false, unchanged},
      {"not from zero", {1, 5}, false, unchanged},
      {"an empty clause", {0, 3, 3, 5}, false, unchanged},
      {"falling", {0, 3, 2, 5}, false, unchanged},
      {"a single offset", {0}, false, unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set and converted anew, so that no case sees the clauses of the one before.
    ASSERT_TRUE(setReading(himc, sjis("がくせい"))); // ｶﾞｸｾｲ
    ASSERT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CONVERT, 0));
    EXPECT_EQ(setReadingClauses(himc, c.offsets), BOOL(c.taken));
    EXPECT_EQ(compArray<DWORD>(himc, GCS_COMPREADCLAUSE), c.result);
  }
}

TEST_F(InputContextTest, SplittingTheTargetKeepsTheLaterClausesAndTheirConversion)
{
  HIMC himc = openJapanese();
  ASSERT_TRUE(setReading(himc, sjis("わたしのなまえ"))); // ﾜﾀｼ|ﾉ|ﾅﾏｴ
  ASSERT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CONVERT, 0));
  // Cuts ﾜﾀｼ into ﾜﾀ and ｼ and leaves the borders at 3, 4 and 7 as they were.
  ASSERT_TRUE(setReadingClauses(himc, {0, 2, 3, 4, 7}));
  // The dictionary knows neither piece, so both show as kana: わた takes 4 bytes, し 2, の 2 and 名前 4,
  // which gives the offsets below.
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "わたしの名前");
  EXPECT_EQ(compArray<DWORD>(himc, GCS_COMPCLAUSE), (std::vector<DWORD>{0, 4, 6, 8, 12}));
  // The shortened target stays the target; the piece cut off is converted.
  EXPECT_EQ(compArray<BYTE>(himc, GCS_COMPATTR),
            (std::vector<BYTE>{1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
  ASSERT_TRUE(ImmNotifyIME(himc, NI_OPENCANDIDATE, 0, 0));
  EXPECT_EQ(candidateList(himc, 932), (std::vector<std::string>{"わた", "ワタ"}));
  // Joining them again finds the word.
  ASSERT_TRUE(setReadingClauses(himc, {0, 3, 4, 7}));
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "私の名前");
}

TEST_F(InputContextTest, AReadOnlyEditRefusesTheCompletionAndTheCompositionStays)
{
  HIMC himc = openJapanese();
  edit->SetReadOnly(true);
  ASSERT_TRUE(setReading(himc, sjis("わたし")));
  ASSERT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CONVERT, 0));
  // The edit decides: a refused text is neither lost nor moved to the result, and can be completed
  // once the edit takes input again.
  EXPECT_FALSE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "私");
  edit->SetReadOnly(false);
  EXPECT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  EXPECT_EQ(edit->Text(), sjis("私"));
}

TEST_F(InputContextTest, TheInputMethodSeesKeysBeforeTheFormAndTheEdit)
{
  int formKeys = 0;
  // With KeyPreview the form sees a key before the edit does, so a count of zero means the input
  // method took it earlier still.
  desk.form().KeyPreview = true;
  desk.form().OnKeyDown = [&](TObject*, WORD& Key, TShiftState) {
    // Shift is pressed around each letter sent and would blur the count.
    if (Key != VK_SHIFT)
      ++formKeys;
  };
  HIMC himc = openJapanese();
  sendLetters("KANJI"); // shifted, as the letter keys are sent
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "かんじ");
  // While composing, Space converts, Down takes the next candidate and Return completes into the
  // edit.
  sendKey(VK_SPACE);
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "漢字");
  sendKey(VK_DOWN);
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "感じ");
  sendKey(VK_RETURN);
  EXPECT_EQ(edit->Text(), sjis("感じ"));
  EXPECT_EQ(formKeys, 0);

  // With nothing composed the keys go on as usual.
  sendKey(VK_BACK);
  // Backspace removes the whole two-byte character, not its last byte.
  EXPECT_EQ(edit->Text(), sjis("感"));
  EXPECT_EQ(formKeys, 1);
  ASSERT_TRUE(ImmSetOpenStatus(himc, false));
  sendLetters("AB");
  EXPECT_EQ(edit->Text(), sjis("感") + "AB");
}

TEST_F(InputContextTest, BackspaceInTheCompositionTakesOneKanaWithItsVoicingMark)
{
  HIMC himc = openJapanese();
  sendLetters("GAKU");
  EXPECT_EQ(utf8(compString(himc, GCS_COMPREADSTR), 932), "ｶﾞｸ");
  sendKey(VK_BACK);
  // The first Backspace takes ｸ alone; the second must take ｶ and ﾞ together, or a lone ｶ would
  // remain.
  EXPECT_EQ(utf8(compString(himc, GCS_COMPREADSTR), 932), "ｶﾞ");
  sendKey(VK_BACK);
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_COMPREADSTR, nullptr, 0), 0);
  // Converted, Escape goes back to the reading; Escape again drops it.
  sendLetters("KANJI");
  sendKey(VK_SPACE);
  sendKey(VK_ESCAPE);
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 932), "かんじ");
  sendKey(VK_ESCAPE);
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_COMPSTR, nullptr, 0), 0);
  EXPECT_EQ(edit->Text(), "");
}

TEST_F(InputContextTest, OnlyLayoutsWithAnEngineCanBeActivated)
{
  auto layouts = [] {
    // Asked with no list, the function gives the count, which sizes the list for the second call.
    std::vector<HKL> list(std::size_t(GetKeyboardLayoutList(0, nullptr)));
    EXPECT_EQ(GetKeyboardLayoutList(int(list.size()), list.data()), int(list.size()));
    std::vector<WORD> languages;
    for (HKL l : list)
      languages.push_back(LOWORD(reinterpret_cast<std::uintptr_t>(l)));
    return languages;
  };
  // English is there without an engine; each engine installed adds the layout of its language.
  EXPECT_EQ(layouts(), (std::vector<WORD>{0x409}));
  EXPECT_EQ(ActivateKeyboardLayout(kJapaneseLayout, 0), nullptr);
  // Open without an engine: keys pass straight to the edit.
  HIMC himc = ImmGetContext(edit->Handle());
  ASSERT_TRUE(ImmSetOpenStatus(himc, true));
  EXPECT_FALSE(setReading(himc, "ka"));
  sendLetters("K");
  EXPECT_EQ(edit->Text(), "K");

  // An empty dictionary will do: a layout needs an engine, not words.
  lumivox::ime::installEngine(std::make_shared<lumivox::ime::PinyinTableEngine>(Dictionary{}));
  EXPECT_EQ(layouts(), (std::vector<WORD>{0x409, 0x804}));
  // Activating returns the layout that was active before. That it is still English shows that the
  // refused Japanese one changed nothing.
  EXPECT_EQ(LOWORD(reinterpret_cast<std::uintptr_t>(ActivateKeyboardLayout(kChineseLayout, 0))),
            0x409);
  EXPECT_EQ(GetKeyboardLayout(0), kChineseLayout);
}

TEST_F(InputContextTest, PinyinConvertsToWholeGbkCharactersClauseByClause)
{
  // Replaces the fixture's 932; TearDown restores the page saved before either.
  lumivox::setAnsiCodePage(936);
  lumivox::ime::installEngine(std::make_shared<lumivox::ime::PinyinTableEngine>(
      Dictionary{{u"ni", {u"你", u"泥"}}, {u"hao", {u"好", u"号"}}, {u"nihao", {u"你好"}}}));
  ASSERT_NE(ActivateKeyboardLayout(kChineseLayout, 0), nullptr);
  HIMC himc = ImmGetContext(edit->Handle());
  ASSERT_TRUE(ImmSetOpenStatus(himc, true));
  sendLetters("NIHAO");
  EXPECT_EQ(compString(himc, GCS_COMPREADSTR), "nihao");
  EXPECT_EQ(compString(himc, GCS_COMPSTR), "nihao");
  ASSERT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CONVERT, 0));
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 936), "你好");
  // A pinyin reading has one byte a letter, so 2 cuts it into ni and hao; each converts to one
  // two-byte character.
  ASSERT_TRUE(setReadingClauses(himc, {0, 2, 5}));
  EXPECT_EQ(compArray<DWORD>(himc, GCS_COMPCLAUSE), (std::vector<DWORD>{0, 2, 4}));
  sendKey(VK_RIGHT); // to the second clause
  sendKey(VK_DOWN);
  // Down changes the target clause only: hao goes from 好 to its second word, 号.
  EXPECT_EQ(utf8(compString(himc, GCS_COMPSTR), 936), "你号");
  ASSERT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
  EXPECT_EQ(edit->Text(), lumivox::utf8ToAnsi("你号", 936));
}

TEST_F(InputContextTest, AHandleThatNamesNothingGetsNoAnswer)
{
  HIMC himc = openJapanese();
  EXPECT_EQ(ImmGetContext(nullptr), nullptr);
  EXPECT_FALSE(ImmNotifyIME(nullptr, NI_COMPOSITIONSTR, CPS_CONVERT, 0));
  ASSERT_TRUE(setReading(himc, sjis("かんじ")));
  char small[3];
  // The text needs 6 bytes. A buffer too small gives an error, not a shortened text that might end
  // inside a character.
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_COMPSTR, small, sizeof small), IMM_ERROR_GENERAL);
  // Closing drops what was composed.
  ASSERT_TRUE(ImmSetOpenStatus(himc, false));
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_COMPSTR, nullptr, 0), 0);
  EXPECT_FALSE(setReading(himc, sjis("かんじ")));

  delete edit;
  // With its window gone the handle is unknown, which is an error and not the 0 of an empty
  // composition just above.
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
  EXPECT_FALSE(ImmSetOpenStatus(himc, true));
}

TEST_F(InputContextTest, EachWindowHasItsOwnOpenStateAndComposition)
{
  auto* other = desk.place<TEdit>(10, 50, 300, 24);
  HIMC first = openJapanese();
  HIMC second = ImmGetContext(other->Handle());
  ASSERT_NE(second, first);
  // Opening the first edit's input method leaves the second one closed.
  EXPECT_FALSE(ImmGetOpenStatus(second));
  ASSERT_TRUE(setReading(first, sjis("かんじ")));
  other->SetFocus();
  sendLetters("KA");
  EXPECT_EQ(other->Text(), "KA") << "the other window's input method is closed";
  // Losing the focus neither completes nor drops a composition.
  EXPECT_EQ(utf8(compString(first, GCS_COMPSTR), 932), "かんじ");
  EXPECT_EQ(ImmGetContext(edit->Handle()), first) << "a window keeps its context";
}

TEST_F(InputContextTest, TheSystemEnginesCoverJapaneseAndChinese)
{
  lumivox::test::TempDir dir;
  lumivox::ime::installSystemEngines(dir.path().string());
  // English, Japanese and Chinese.
  EXPECT_EQ(GetKeyboardLayoutList(0, nullptr), 3);
  EXPECT_NE(ActivateKeyboardLayout(kJapaneseLayout, 0), nullptr);
  HIMC himc = ImmGetContext(edit->Handle());
  ASSERT_TRUE(ImmSetOpenStatus(himc, true));
  sendLetters("KANJI");
  sendKey(VK_SPACE);
  sendKey(VK_RETURN);
  // Checks that something was typed, not which word.
  EXPECT_FALSE(edit->Text().empty());
  EXPECT_EQ(ImmGetCompositionStringA(himc, GCS_COMPSTR, nullptr, 0), 0);
}

TEST_F(InputContextTest, ADeferredEngineIsMadeOnceOnTheFirstKeyItConverts)
{
  struct Case {
    const char* what;
    bool makeAnswersNull;
    const char* completed; // after typing KANJI, a conversion and Return
  };
  const Case cases[] = {
      {"the engine made converts", false, "漢字"},
      {"the stand-in converts when none is made", true, "かんじ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the engine of the case before, so that the layout count and `made` start afresh.
    lumivox::ime::resetInputMethods();
    edit->SetText("");
    int made = 0;
    lumivox::ime::installEngine(lumivox::ime::deferEngine(
        [&]() -> std::shared_ptr<const lumivox::ime::Engine> {
          ++made;
          if (c.makeAnswersNull)
            return nullptr;
          return std::make_shared<lumivox::ime::RomajiTableEngine>(kJapanese);
        },
        std::make_shared<lumivox::ime::RomajiTableEngine>(Dictionary{})));
    // English and Japanese: the deferred engine is listed before it is made.
    EXPECT_EQ(GetKeyboardLayoutList(0, nullptr), 2);
    ASSERT_NE(ActivateKeyboardLayout(kJapaneseLayout, 0), nullptr);
    HIMC himc = ImmGetContext(edit->Handle());
    ASSERT_TRUE(ImmSetOpenStatus(himc, true));
    EXPECT_EQ(made, 0) << "listing, activating and opening need no engine";
    sendLetters("KANJI");
    sendKey(VK_SPACE);
    sendKey(VK_RETURN);
    EXPECT_EQ(utf8(edit->Text(), 932), c.completed);
    // Also 1 when the maker returned null: the failure is remembered, not tried again at each key.
    EXPECT_EQ(made, 1);
  }
}
