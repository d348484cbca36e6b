/*
 * Exercises pinyin entry first by calling the table's computations directly and then by pressing
 * the buttons of a small grid. A table line gives a character and its pinyin; the typed letters
 * select candidates from that table, and the candidates appear as captions in the global states
 * map, where the tests read them back. Without a main window the input object outlives a test, so
 * the direct tests clear it before and after use. The press tests go through ChineseGrid and find
 * their buttons by caption.
 */
#include "qw5/textentry/ChineseInput.h"

#include "PressTestSupport.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/MessageForm.h"
#include "platform/os/CodePage.h"
#include "qw5/QwUnit.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::Pressing;

namespace {

WideString w(const std::string& Utf8)
{
  return lumivox::fromUtf8(Utf8);
}
std::string u8(const WideString& Text)
{
  return lumivox::toUtf8(Text);
}
AnsiString gb(const std::string& Utf8)
{
  return lumivox::utf8ToAnsi(Utf8, lumivox::CP_GBK);
}

// The texts of a state's candidate buttons 1..6, in order.
std::vector<std::string> captions(int State)
{
  // The result has six places whatever the state holds, so a missing button reads as an empty
  // caption. The range check keeps out the prediction button, whose Intparameter is 7 and would
  // write past the end.
  std::vector<std::string> Out(6);
  for (auto& [Index, B] : states[State])
    if (B.Buttontype == bCHINESE && B.Intparameter >= 1 && B.Intparameter <= 6)
      Out[std::size_t(B.Intparameter - 1)] = u8(B.Caption);
  return Out;
}

std::string predictionCaption(int State)
{
  return u8(states[State][11].Caption);
}

// The Chinese input of the main window; where a test makes none, one of the
// tests' own on the same layout.
lumivox::qw5::ChineseInput& chinese()
{
  if (MainForm)
    return MainForm->m_textEntry.chinese();
  static const bool English = false;
  static lumivox::qw5::ChineseInput Own(states, CurrentStateId, English);
  return Own;
}

// The pinyin table as lines: one character and its pinyin each.
void table(const std::vector<std::string>& Lines)
{
  // FillPinyinTable replaces the former table but leaves PinyinTyped alone, so a test can swap
  // tables and compute again for the same letters.
  std::vector<WideString> Wide;
  for (const std::string& L : Lines)
    Wide.push_back(w(L));
  chinese().FillPinyinTable(Wide);
}

void resetChinese()
{
  chinese().PinyinTable.clear();
  chinese().ChineseInputState = 0;
  chinese().PinyinTyped.clear();
  chinese().ChineseCandidates.fill(WideString());
  chinese().ChinesePredicted.fill(WideString());
  chinese().ChineseStateId = 0;
}

// The main window on a state of six candidate buttons (cells 4..9), the
// prediction button (cell 11), the Editor focused and GB2312 in force.
struct ChineseGrid {
  explicit ChineseGrid(Desk& Desk_) : desk(Desk_), p(Desk_)
  {
    // The members are built before this body runs, so the reset reaches the main window's object,
    // not the tests' own.
    resetChinese();
    m_codePage = lumivox::ansiCodePage();
    lumivox::setAnsiCodePage(lumivox::CP_GBK);
    // The numbers 1 to 6 go to cells 4 to 9, so place k of a zero-based list sits in cell 4 + k,
    // the sum that pick uses.
    for (int k = 0; k < 6; ++k) {
      Tqwbutton& B = states[0][4 + k];
      B.Buttontype = bCHINESE;
      B.Intparameter = k + 1;
    }
    states[0][11].Buttontype = bCHINESE;
    states[0][11].Intparameter = 7;
  }
  ~ChineseGrid()
  {
    resetChinese();
    lumivox::setAnsiCodePage(m_codePage);
  }
  void show()
  {
    p.show();
    p.form->SetActiveControl(p.form->Editor);
    p.form->ResetChineseInput(0);
    p.form->ChangeState(0, -1);
  }
  void press(int k) { desk.click(p.form->UCLabel[std::size_t(k)]); }
  // Presses the candidate button that shows the text.
  void pick(const std::string& Text)
  {
    // The captions are read once before the press, since a press changes them. The first match
    // wins, and a caption that is absent fails the test without stopping it.
    const auto C = captions(0);
    for (int k = 0; k < 6; ++k)
      if (C[std::size_t(k)] == Text) {
        press(4 + k);
        return;
      }
    ADD_FAILURE() << "no button shows " << Text;
  }
  AnsiString text() const { return p.form->Editor->GetText(); }

  Desk& desk;
  Pressing p;
  int m_codePage = 1252;
};

} // namespace

// ---- The table and its computations ----------------------------------------------------

TEST(ChineseInput, TheTableKeepsEachPinyinOnceWithItsCharactersInFileOrder)
{
  Desk desk;
  Pressing p(desk);
  resetChinese();
  // Six lines make two entries: the three zhong lines share one, guo has its own, and the lone x
  // and the blank line add nothing.
  p.folders.writeWorkFile(
      "locale/frequency.txt",
      lumivox::test::utf16Table("中zhong\r\n国guo\r\n种zhong\r\nx\r\n\r\n钟zhong\r\n"));
  for (int Round = 0; Round < 2; ++Round) { // a second load replaces the first
    p.form->m_textEntry.loadPinyinTable();
    ASSERT_EQ(chinese().PinyinTable.size(), 2u);
    EXPECT_EQ(u8(chinese().PinyinTable[0].Pinyin), "zhong");
    EXPECT_EQ(u8(chinese().PinyinTable[0].GetCharacters()), "中种钟");
    EXPECT_EQ(u8(chinese().PinyinTable[1].GetCharacters()), "国");
    EXPECT_EQ(chinese().FindPinyin(u"guo"), 1);
    EXPECT_EQ(chinese().FindPinyin(u"gu"), -1);
  }
  EXPECT_TRUE(desk.boxes().empty());

  // Told by the gaze message, which a dwell answers: a plain box could hold
  // the screen of a user who has the eyes alone.
  std::filesystem::remove(p.folders.work() / "locale/frequency.txt");
  WideString Told;
  // The handler is set before the load because the message is modal and the load does not return
  // until it is answered.
  desk.answerNextModal([&](TForm& f) {
    Told = MessageForm->MessageText;
    f.ModalResult = mrOk;
  });
  p.form->m_textEntry.loadPinyinTable();
  EXPECT_TRUE(chinese().PinyinTable.empty());
  EXPECT_EQ(desk.modalsShown(), 1);
  EXPECT_EQ(u8(Told), "Missing file frequency.txt");
  EXPECT_TRUE(desk.boxes().empty());
  resetChinese();
}

TEST(ChineseInput, TheNextLettersAreTheDistinctBeginningsOneLetterLongerInTableOrder)
{
  resetChinese();
  table({"八ba", "白bai", "把ba", "半ban", "北bei", "边bian", "不bu", "别bie", "波bo", "爸bang",
         "被beng", "冰bing", "中zhong"});
  chinese().PinyinTyped = u"b";
  chinese().CollectPinyinNextLetters();
  // ba, be, bi, bu, bo take five places; the sixth goes to nothing else new.
  EXPECT_EQ(u8(chinese().ChineseCandidates[0]), "ba");
  EXPECT_EQ(u8(chinese().ChineseCandidates[1]), "be");
  EXPECT_EQ(u8(chinese().ChineseCandidates[2]), "bi");
  EXPECT_EQ(u8(chinese().ChineseCandidates[3]), "bu");
  EXPECT_EQ(u8(chinese().ChineseCandidates[4]), "bo");
  EXPECT_EQ(u8(chinese().ChineseCandidates[5]), "");

  // Traced in table order: 八 gives ba, 白 gives bai, 把 repeats ba, 半 gives ban, and 爸bang repeats
  // ban because the cut is one letter past what was typed.
  chinese().PinyinTyped = u"ba";
  chinese().CollectPinyinNextLetters();
  EXPECT_EQ(u8(chinese().ChineseCandidates[0]), "ba") << "the pinyin itself, being an entry";
  EXPECT_EQ(u8(chinese().ChineseCandidates[1]), "bai");
  EXPECT_EQ(u8(chinese().ChineseCandidates[2]), "ban");
  // A pinyin is complete when it is an entry and no longer one begins with it: ba is in the table
  // but bai, ban and bang go on from it, while bai has no continuation.
  EXPECT_FALSE(chinese().IsCompletePinyin());
  chinese().PinyinTyped = u"bai";
  EXPECT_TRUE(chinese().IsCompletePinyin());

  // More than six distinct: the first six in table order.
  table({"阿aa", "啊ab", "爱ac", "安ad", "按ae", "暗af", "岸ag"});
  chinese().PinyinTyped = u"a";
  chinese().CollectPinyinNextLetters();
  EXPECT_EQ(u8(chinese().ChineseCandidates[5]), "af");
  resetChinese();
}

TEST(ChineseInput, ThirtySixCharactersOfAPinyinAreOfferedInGroupsOfSix)
{
  resetChinese();
  std::vector<std::string> Lines;
  std::u16string All;
  for (int i = 0; i < 40; ++i) {
    const char16_t c = static_cast<char16_t>(0x4E00 + i);
    All += c;
    Lines.push_back(u8(WideString(1, c)) + "yi");
  }
  table(Lines);
  chinese().PinyinTyped = u"yi";
  chinese().GroupPinyinCharacters();
  // Group k holds characters 6k to 6k + 5, so the last group ends at index 35 and the four
  // characters from 36 to 39 are not offered.
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_EQ(chinese().ChineseCandidates[k], All.substr(6 * k, 6)) << k;

  table({"中zhong", "种zhong", "钟zhong"});
  chinese().GroupPinyinCharacters(); // "yi" is gone
  for (const WideString& C : chinese().ChineseCandidates)
    EXPECT_TRUE(C.empty());
  resetChinese();
}

TEST(ChineseInput, PredictionTakesTheCharactersOfEveryMatchingPinyinInTurn)
{
  resetChinese();
  table({"中zhong", "种zhong", "钟zhong", "众zhong", "这zhe", "者zhe", "只zhi"});
  chinese().PinyinTyped = u"zh";
  chinese().PredictChineseCharacters();
  // The first round takes 中, 这 and 只, the second 种 and 者 since zhi has run out, the third 钟. That
  // fills six places and leaves 众 out.
  const char* Expected[] = {"中", "这", "只", "种", "者", "钟"};
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_EQ(u8(chinese().ChinesePredicted[k]), Expected[k]) << k;

  table({"中zhong", "这zhe"});
  // Two characters now follow a full set of six, so places 2 to 5 must be cleared of the earlier
  // run.
  chinese().PredictChineseCharacters();
  EXPECT_EQ(u8(chinese().ChinesePredicted[0]), "中");
  EXPECT_EQ(u8(chinese().ChinesePredicted[1]), "这");
  for (std::size_t k = 2; k < 6; ++k)
    EXPECT_TRUE(chinese().ChinesePredicted[k].empty()) << "nothing, never a zero character";
  resetChinese();
}

// ---- Presses -------------------------------------------------------------------------------

TEST(ChineseInput, ALetterGroupThenLettersThenThePinyinThenTheCharacterWriteTheCharacter)
{
  Desk desk;
  ChineseGrid g(desk);
  table({"中zhong", "种zhong", "钟zhong", "这zhe", "只zhi", "国guo"});
  g.show();
  EXPECT_EQ(captions(0), (std::vector<std::string>{"abcdef", "ghijkl", "mnopqr", "stuvwx",
                                                   "yz.,!\"", "'-?@()"}));

  g.pick("yz.,!\"");
  EXPECT_EQ(captions(0), (std::vector<std::string>{"y", "z", "。", ",", "!", "\""}));
  g.pick("z");
  EXPECT_EQ(u8(chinese().PinyinTyped), "z");
  // The three pinyin beginning with z all go on with h, so the distinct next beginning is zh
  // alone.
  EXPECT_EQ(captions(0), (std::vector<std::string>{"zh", "", "", "", "", ""}));
  EXPECT_EQ(predictionCaption(0), "中这只\n种钟");
  g.pick("zh");
  EXPECT_EQ(u8(chinese().PinyinTyped), "zh");
  EXPECT_EQ(captions(0), (std::vector<std::string>{"zho", "zhe", "zhi", "", "", ""}));
  g.pick("zhe"); // complete: its characters at once
  // ChineseInputState is 0 while letter groups show, 1 while letters are chosen and 2 while
  // characters are offered.
  EXPECT_EQ(chinese().ChineseInputState, 2);
  EXPECT_EQ(captions(0)[0], "这");
  g.pick("这");
  EXPECT_EQ(g.text(), gb("这"));
  // The caret counts bytes, and 这 takes two in GBK.
  EXPECT_EQ(g.p.form->Editor->SelStart(), 2);
  EXPECT_EQ(chinese().ChineseInputState, 0);
  EXPECT_EQ(captions(0)[0], "abcdef");

  // The prediction button offers its six; one of them goes in.
  g.pick("yz.,!\"");
  g.pick("z");
  g.press(11);
  EXPECT_EQ(captions(0), (std::vector<std::string>{"中", "这", "只", "种", "钟", ""}));
  g.pick("只");
  EXPECT_EQ(g.text(), gb("这只"));

  // The full stop of a letter group goes in as the ideographic one.
  g.pick("yz.,!\"");
  g.pick("。");
  EXPECT_EQ(g.text(), gb("这只。"));
}

TEST(ChineseInput, InEnglishModeTheLettersGoInAsTheyAre)
{
  Desk desk;
  ChineseGrid g(desk);
  table({"中zhong"});
  g.show();
  ASSERT_TRUE(g.p.form->PerformChineseEvent(eINPUTCHINESEORENGLISH, -1));
  EXPECT_TRUE(MainForm->TextEntry.ChineseEnglishMode);
  g.p.form->ChangeState(0, -1);
  g.pick("yz.,!\"");
  // The same button that offers the ideographic full stop in Chinese mode keeps the ASCII one
  // here, and a picked letter goes straight to the text without becoming pinyin.
  EXPECT_EQ(captions(0)[2], ".");
  g.pick(".");
  g.pick("abcdef");
  g.pick("b");
  EXPECT_EQ(g.text(), ".b");
  ASSERT_TRUE(g.p.form->PerformChineseEvent(eINPUTCHINESEORENGLISH, -1));
  EXPECT_FALSE(MainForm->TextEntry.ChineseEnglishMode);
}

TEST(ChineseInput, DeleteStepsBackThroughThePinyinThenDeletesWholeCharacters)
{
  Desk desk;
  ChineseGrid g(desk);
  table({"中zhong", "这zhe"});
  g.show();
  g.pick("yz.,!\"");
  g.pick("z");
  g.pick("zh");
  ASSERT_EQ(u8(chinese().PinyinTyped), "zh");
  // With two letters typed the delete takes back one and computes the candidates again for z.
  ASSERT_TRUE(g.p.form->PerformChineseEvent(eDELETECHINESE, -1));
  EXPECT_EQ(u8(chinese().PinyinTyped), "z");
  EXPECT_EQ(chinese().ChineseInputState, 1);
  EXPECT_EQ(captions(0)[0], "zh");
  ASSERT_TRUE(g.p.form->PerformChineseEvent(eDELETECHINESE, -1));
  EXPECT_EQ(chinese().ChineseInputState, 0);
  EXPECT_EQ(captions(0)[0], "abcdef");

  // No pinyin is pending from here on, so the delete acts on the Editor. At the end of the text it
  // takes the character before the caret, elsewhere the one after: a中b with the caret at 1 loses
  // both bytes of 中 and gives ab.
  struct Case {
    AnsiString before;
    int caret; // -1: the end
    AnsiString after;
  } const Cases[] = {
      {"ab", -1, "a"},
      {gb("中"), -1, ""},
      {gb("中") + "a", -1, gb("中")}, // D6 D0 61: the "a" only, no lone D6
      {gb("国中"), -1, gb("国")},
      {"a" + gb("中") + "b", 1, "ab"}, // the character after the caret, whole
      {"", -1, ""},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.before);
    g.p.form->Editor->SetText(c.before);
    g.p.form->Editor->SetSelStart(c.caret < 0 ? static_cast<int>(c.before.size()) : c.caret);
    ASSERT_TRUE(g.p.form->PerformChineseEvent(eDELETECHINESE, -1));
    EXPECT_EQ(g.text(), c.after);
  }
}

TEST(ChineseInput, ThePinyinStartsAgainOnTheStateTheInitialisingButtonLeadsTo)
{
  Desk desk;
  ChineseGrid g(desk);
  table({"中zhong"});
  states[1][4] = lumivox::test::eventButton(eINITCHINESE, 0, -1);
  g.show();
  g.pick("yz.,!\"");
  ASSERT_EQ(chinese().ChineseInputState, 1);
  g.p.form->ChangeState(1, -1);
  // The second argument names the pressed cell; through it the reset finds state 0 and writes the
  // letter groups there, though state 1 is showing.
  ASSERT_TRUE(g.p.form->PerformChineseEvent(eINITCHINESE, 4));
  EXPECT_EQ(chinese().ChineseInputState, 0);
  EXPECT_EQ(captions(0)[0], "abcdef");
}
