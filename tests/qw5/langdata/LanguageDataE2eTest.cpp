// Qw5 started on a Finnish, a Japanese and a Chinese layout with the data the
// build makes, worked by dwell with the real pointer: each writes its
// language, offers what its language offers and reads the text aloud.
#include "E2eLayouts.h"
#include "Qw5E2e.h"
#include "layout/LayoutRecords.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace lumivox::e2e;

namespace {

Tqwbutton button(Tbuttontype Type, const WideString& Parameter, int Idx = 0)
{
  Tqwbutton b;
  b.Buttontype = Type;
  b.Parameter = Parameter;
  b.idx = Idx;
  b.NextState = 0;
  b.NextStateOnEventFail = 0;
  return b;
}

Cell cellOf(int Index)
{
  return {Index % 4, Index / 4};
}

void saveLayout(const E2eSession& S, Tprogram& P, const std::string& Name)
{
  P.Predictor = ptNORMAL;
  P.States[0].ColorScheme.Buttoncolor = 0xF0E6DC;
  P.SaveProgram(lumivox::fromUtf8((S.data() / "layouts" / Name).string()));
  S.setSetting("Path", "DefaultLayout", "layouts\\" + Name);
}

// Ink of the captions and text inside a cell.
int ink(const Screen& Shot, const lumivox::e2e::Rect& R)
{
  return darkPixels(Shot, R.inset(6));
}

// Rests on a cell until the pixels inside Watch change.
bool rest(Qw5Run& Q, int Index, const lumivox::e2e::Rect& Watch)
{
  return Q.pressWatching(cellOf(Index), Watch, 8s);
}

// Rests on a button until the statistics tell of its press, the line of
// which holds What (the event performed, the button type).
bool pressLogged(E2eSession& S, Qw5Run& Q, int Index, const std::string& What)
{
  const std::string Line = "CLICK: BY DWELL: Button " + std::to_string(Index) + " in state/menu 0 ";
  const auto Presses = [&] {
    const std::string Stats = S.readFile("Stats.txt");
    int N = 0;
    for (std::size_t At = Stats.find(Line); At != std::string::npos;
         At = Stats.find(Line, At + 1)) {
      const std::size_t End = Stats.find('\n', At);
      N += Stats.substr(At, End == std::string::npos ? End : End - At).find(What) !=
           std::string::npos;
    }
    return N;
  };
  const int Before = Presses();
  Q.enter(cellOf(Index));
  return waitFor([&] { return Presses() > Before; }, 8s) && S.waitStill(Q.client(), 5s, 250ms);
}

bool pressEvent(E2eSession& S, Qw5Run& Q, int Index, const std::string& Event)
{
  return pressLogged(S, Q, Index, "performing event " + Event);
}

} // namespace

TEST(LanguageDataE2e, AFinnishLayoutWritesFinnishFromItsSuggestionsAndReadsIt)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  S.setSetting("General", "SuggestionsOnWordButton", "4");
  Tprogram P;
  P.Language = Finnish;
  P.Layouts[0] = wsEDITOR;
  P.States[0][1] = button(bCHAR, u"k");
  P.States[0][2] = button(bCHAR, u"ä");
  P.States[0][3] = button(bCHAR, u"y");
  for (int i = 0; i < 4; ++i)
    P.States[0][4 + i] = button(bMLW, u"", i);
  P.States[0][8] = button(bCHAR, u"t");
  P.States[0][9] = button(bSPACE, u"");
  P.States[0][10] = eventCell(eSAYTEXT, u"Lue", 0, 0);
  saveLayout(S, P, "Suomi.qwl");
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  const lumivox::e2e::Rect Editor = Q.cell({0, 0});
  S.shot("finnish-start");

  for (int Letter : {1, 2, 3}) {
    SCOPED_TRACE(Letter);
    ASSERT_TRUE(rest(Q, Letter, Editor)) << S.shot("finnish-letter-not-typed");
  }
  ASSERT_TRUE(S.waitStill(Q.client()));
  S.shot("finnish-kay-typed");
  const Screen Typed = S.grab();
  // "Käy" is the start of many Finnish words: every suggestion button shows one.
  for (int i = 4; i < 8; ++i)
    EXPECT_GT(ink(Typed, Q.cell(cellOf(i))), 30) << "suggestion " << i - 4 << " is empty";

  const int TextBefore = ink(Typed, Editor);
  ASSERT_TRUE(rest(Q, 4, Editor)) << S.shot("finnish-suggestion-not-taken");
  ASSERT_TRUE(S.waitStill(Q.client()));
  EXPECT_GT(ink(S.grab(), Editor), TextBefore + 40) << "the word was not written out";
  S.shot("finnish-word-taken");
  EXPECT_NE(S.readFile("Stats.txt").find("button type is bMLW"), std::string::npos);

  // Reading the text aloud keeps the program and the text.
  ASSERT_TRUE(pressEvent(S, Q, 10, "eSAYTEXT")) << S.shot("finnish-not-read");
  std::this_thread::sleep_for(Ms(ShortDwellMs * 2));
  EXPECT_TRUE(S.running()) << S.programOutput();
}

TEST(LanguageDataE2e, AJapaneseLayoutConvertsItsKanaThroughTheInputMethodsCandidates)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Tprogram P;
  P.Language = Japanese;
  P.Layouts[0] = wsEDITOR;
  P.States[0][1] = eventCell(eIMEINPUTSTART, u"入力", 0, 0);
  P.States[0][3] = button(bJAPCHAR, u"か");
  P.States[0][4] = button(bJAPCHAR, u"ん");
  P.States[0][5] = button(bJAPCHAR, u"じ");
  P.States[0][6] = eventCell(eIMECONVSTART, u"変換", 0, 0);
  P.States[0][7] = eventCell(eIMECANDIDATESTART, u"候補", 0, 0);
  P.States[0][8] = eventCell(eIMECANDIDATESELECT, u"一", 0, 0, u"", 1);
  P.States[0][9] = eventCell(eIMECONVEND, u"確定", 0, 0);
  P.States[0][10] = eventCell(eSAYTEXT, u"読む", 0, 0);
  saveLayout(S, P, "Nihongo.qwl");
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  const lumivox::e2e::Rect Editor = Q.cell({0, 0});
  S.shot("japanese-start");

  ASSERT_TRUE(S.running());
  ASSERT_TRUE(pressEvent(S, Q, 1, "eIMEINPUTSTART")) << S.shot("japanese-input-not-started");
  for (int Kana : {3, 4, 5}) {
    SCOPED_TRACE(Kana);
    // Into the input method's reading, which the editor shows once converted.
    ASSERT_TRUE(pressLogged(S, Q, Kana, "bJAPCHAR")) << S.shot("japanese-kana-not-typed");
  }
  S.shot("japanese-reading");
  ASSERT_TRUE(pressEvent(S, Q, 6, "eIMECONVSTART")) << S.shot("japanese-not-converted");
  S.shot("japanese-converted");
  ASSERT_TRUE(pressEvent(S, Q, 7, "eIMECANDIDATESTART")) << S.shot("japanese-no-candidates");
  // The candidates stand over cell C1, which was empty.
  EXPECT_GT(ink(S.grab(), Q.cell(cellOf(2))), 60) << "no candidate shown";
  S.shot("japanese-candidates");
  ASSERT_TRUE(pressEvent(S, Q, 8, "eIMECANDIDATESELECT")) << S.shot("japanese-not-selected");
  ASSERT_TRUE(pressEvent(S, Q, 9, "eIMECONVEND")) << S.shot("japanese-not-completed");
  EXPECT_GT(ink(S.grab(), Editor), 60) << "no text written";
  S.shot("japanese-written");
  ASSERT_TRUE(pressEvent(S, Q, 10, "eSAYTEXT")) << S.shot("japanese-not-read");
  std::this_thread::sleep_for(Ms(ShortDwellMs * 2));
  EXPECT_TRUE(S.running()) << S.programOutput();
}

namespace {

// The built pinyin table's readings in file order.
std::vector<std::string> pinyinOrder(const E2eSession& S, std::vector<std::string>& Characters)
{
  std::string Bytes;
  EXPECT_TRUE(lumivox::readFile(S.data() / "locale" / "frequency.txt", Bytes));
  const std::string Text = lumivox::toUtf8(lumivox::decodeTextFile(Bytes, lumivox::CP_LATIN1));
  std::vector<std::string> Pinyin;
  for (const std::string& Line : lumivox::splitLines(Text)) {
    const WideString W = lumivox::fromUtf8(Line);
    if (W.size() < 2)
      continue;
    Pinyin.push_back(lumivox::toUtf8(W.substr(1)));
    Characters.push_back(lumivox::toUtf8(W.substr(0, 1)));
  }
  return Pinyin;
}

// Where the input offers the next letters of Typed: the distinct beginnings
// one letter longer, in table order, six at most.
int placeOf(const std::vector<std::string>& Pinyin, const std::string& Typed,
            const std::string& Next)
{
  std::vector<std::string> Offered;
  for (const std::string& P : Pinyin) {
    if (P.size() < Typed.size() || P.compare(0, Typed.size(), Typed) != 0)
      continue;
    const std::string C = P.substr(0, Typed.size() + 1);
    if (std::find(Offered.begin(), Offered.end(), C) == Offered.end())
      Offered.push_back(C);
    if (Offered.size() == 6)
      break;
  }
  const auto At = std::find(Offered.begin(), Offered.end(), Next);
  return At == Offered.end() ? -1 : static_cast<int>(At - Offered.begin());
}

} // namespace

TEST(LanguageDataE2e, AChineseLayoutSpellsAPinyinAndWritesItsMostUsedCharacter)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Tprogram P;
  P.Language = Chinese;
  P.Layouts[0] = wsCHINESE;
  // Candidates 1..6 on A2..D2, A3, B3; the prediction on D3.
  const int Candidate[6] = {4, 5, 6, 7, 8, 9};
  for (int k = 0; k < 6; ++k) {
    P.States[0][Candidate[k]] = button(bCHINESE, u"");
    P.States[0][Candidate[k]].Intparameter = k + 1;
  }
  P.States[0][10] = eventCell(eSAYTEXT, u"读", 0, 0);
  P.States[0][11] = button(bCHINESE, u"");
  P.States[0][11].Intparameter = 7;
  saveLayout(S, P, "Zhongwen.qwl");
  std::vector<std::string> Characters;
  const std::vector<std::string> Pinyin = pinyinOrder(S, Characters);
  ASSERT_FALSE(Pinyin.empty()) << "the build makes locale/frequency.txt";
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  EXPECT_FALSE(Q.dialogUp()) << "a message at the start: " << S.shot("chinese-start");
  S.shot("chinese-start");
  const lumivox::e2e::Rect Editor{Q.cell({0, 0}).X, Q.cell({0, 0}).Y, Q.cell({0, 0}).W * 2,
                                  Q.cell({0, 0}).H};

  // z from the group "yz.,!\"", then the pinyin letter by letter: z, zh, zho, zhon, zhong.
  // Each press is told by the statistics: the button lit under the resting
  // pointer changes the candidates' pixels before any press.
  const auto Press = [&](int Index) { return pressLogged(S, Q, Index, "button type is bCHINESE"); };
  ASSERT_TRUE(Press(Candidate[4])) << S.shot("chinese-group");
  ASSERT_TRUE(Press(Candidate[1])) << S.shot("chinese-z");
  std::string Typed = "z";
  for (const std::string Next : {"zh", "zho", "zhon", "zhong"}) {
    SCOPED_TRACE(Next);
    const int At = placeOf(Pinyin, Typed, Next);
    ASSERT_GE(At, 0);
    ASSERT_TRUE(Press(Candidate[At])) << S.shot("chinese-pinyin");
    Typed = Next;
  }
  // zhong is complete: its characters stand in groups, the most used first.
  ASSERT_TRUE(S.waitStill(Q.client()));
  S.shot("chinese-zhong-groups");
  const Screen Empty = S.grab();
  ASSERT_TRUE(Press(Candidate[0])) << S.shot("chinese-group-not-spread");
  S.shot("chinese-first-group");
  ASSERT_TRUE(Press(Candidate[0])) << S.shot("chinese-character-not-written");
  EXPECT_GT(S.grab().differences(Empty, Editor), 20) << "nothing written";
  S.shot("chinese-written");
  const std::string Stats = S.readFile("Stats.txt");
  EXPECT_NE(Stats.find("button type is bCHINESE"), std::string::npos);

  ASSERT_TRUE(pressEvent(S, Q, 10, "eSAYTEXT")) << S.shot("chinese-not-read");
  std::this_thread::sleep_for(Ms(ShortDwellMs * 2));
  EXPECT_TRUE(S.running()) << S.programOutput();
}
