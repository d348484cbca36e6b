/*
 * Tests the letter preview: while the pointer is on a letter key, six small labels over that key
 * show the letters likely to follow its letter. The first group covers the table behind it, from
 * loading and replacing rows to reducing a row to six different letters. The second group puts a
 * real grid on a test desk, moves the pointer onto keys and reads the labels, the rendered pixels
 * and the statistics log. PreviewScreen builds that grid and holds the shared set-up. The preview
 * is worked out when the pointer enters a key, so a test that changes a key's caption or font
 * moves away and back before it looks.
 */
#include "qw5/CharPredictTable.h"

#include "GridTestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "language/BigCharPred.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/LetterPosMap.h"
#include "qw5/QwUnitFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

using lumivox::test::Desk;
using lumivox::test::Grid;
using lumivox::test::plainState;
using lumivox::test::ProgramFolders;

namespace {

// The grid on an ambiguous-keyboard state of navy buttons (navy when lit
// too), the preview on, the built-in table loaded; the keys carry the
// followers of the space: t a w / f c s.
struct PreviewScreen {
  // States and layout kind have to be in place before ChangeState(1, -1) shows them, and the log
  // has to be open before the pointer moves, as the tests read the ENTER lines from it.
  explicit PreviewScreen(Twindowstate Kind = wsPROBEDITOR, Tbuttontype KeyType = bCHAR)
  {
    lumivox::qw5::unitFiles().openAtStart();
    lumivox::qw5::unitFiles().MainLog.open("Stats.txt", std::ios::out | std::ios::binary);
    // No such file exists in the work folder, so the loader falls back to its built-in English
    // rows.
    LoadCharPredictTable("none.txt");
    m.CharacterPrev->SetValue(1);
    m.CharPrevMethod->SetValue(0);
    m.LongStats->SetValue(true);
    MainForm->TextEntry.TextChanged = false;
    // Navy buttons with white captions leave the yellow preview letters as the only yellow on a
    // key, which the pixel checks rely on.
    Tstate S = plainState(clNavy);
    S.ColorScheme.Highlightcolor = clNavy;
    S.ColorScheme.Fontcolor = clWhite;
    for (int k : {5, 6, 7, 8, 9, 10, 11}) {
      S[k].Buttontype = KeyType;
      S[k].Caption.clear();
      S[k].Parameter.assign(1, u'x');
      S[k].idx = 1; // a predicted-letter button shows the a of "ae"
    }
    lumivox::test::predictLetters(m, "ae");
    states[1] = S;
    layouts[1] = Kind;
    m.ChangeState(1, -1);
    m.Show();
    desk.round();
  }
  // Runs before the members are destroyed, so the log files are closed while the program folders
  // still exist.
  ~PreviewScreen()
  {
    lumivox::qw5::unitFiles().closeAll();
    MainForm->TextEntry.TextChanged = true; // as a new process has it
  }

  // Gives one character per label in label order, with "-" for a hidden one, so six hidden labels
  // read "------".
  std::string previewLetters() const
  {
    std::string Letters;
    for (TTntLabel* L : m.PredLabel)
      Letters += L->Visible() ? lumivox::wideToAnsi(L->Caption()) : std::string("-");
    return Letters;
  }
  std::string statistics()
  {
    // Without the flush, lines still in the stream's buffer would be missing from the file read
    // next.
    lumivox::qw5::unitFiles().MainLog.flush();
    return folders.readWorkFile("Stats.txt");
  }

  // The order matters: the grid is built on the desk and m refers to the grid's form, and
  // destruction runs the other way round, with the folders last.
  ProgramFolders folders;
  Desk desk;
  Grid grid{desk};
  TMainForm& m = *grid.form;
};

bool yellowish(TColor c)
{
  // A TColor keeps red in its lowest byte and blue in its third. The loose limits also take in the
  // softened edges of yellow letters, while white fails on blue and navy fails on red.
  const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return r > 150 && g > 150 && b < 110;
}

// Where the screen shows yellow text inside R (screen coordinates).
std::vector<bool> yellowIn(const lumivox::Image& Shot, const TRect& R)
{
  // One entry per pixel, row by row, so masks of two areas of equal size can be compared index by
  // index.
  std::vector<bool> Mask;
  for (int y = R.Top; y < R.Bottom; ++y)
    for (int x = R.Left; x < R.Right; ++x)
      Mask.push_back(yellowish(Shot.at(x, y)));
  return Mask;
}

// The same for Letter drawn alone in the label's font on navy.
std::vector<bool> yellowOfLetter(const TTntLabel& Label, char Letter)
{
  lumivox::Image Alone(Label.Width(), Label.Height(), clNavy);
  {
    TCanvas C(Alone);
    C.Font = Label.Font();
    // A clear brush keeps TextOut from filling a box behind the letter, so the navy ground stays.
    C.Brush.Style = bsClear;
    C.TextOut(0, 0, lumivox::ansiToWide(std::string(1, Letter)));
  }
  return yellowIn(Alone, Rect(0, 0, Label.Width(), Label.Height()));
}

int differences(const std::vector<bool>& A, const std::vector<bool>& B)
{
  int n = 0;
  for (std::size_t i = 0; i < A.size() && i < B.size(); ++i)
    n += A[i] != B[i];
  return n;
}

} // namespace

// ---- The table --------------------------------------------------------------------------

TEST(CharPredictTable, WithoutAFileTheBuiltInEnglishRowsAreUsed)
{
  ProgramFolders folders;
  // A row that differs from the built-in q row, so anything left over from the old table would
  // show.
  CharPredictTable = {PredictItem('q', "abcdefgh")};
  LoadCharPredictTable("english//charPredictTable.txt");
  const char* const Rows[27] = {
      " tawfcshp", "atnrlisdc", "braeourjy", "ctaeohklr", "dryeoisad", "eraednstl", "fraeoiftu",
      "graeoihsl", "htaeoiury", "itnerlsod", "jdaeounhf", "klienfsoh", "lyaeoildf", "mpaeoisyu",
      "ntgeocdis", "orwmounts", "praeolpit", "qdaehunof", "rtaeoisdy", "stheoisau", "traeoihtu",
      "utnrglsec", "vnieoaydt", "whaeoinrs", "xtaecipof", "ytoebishf", "zlaeoizyu"};
  ASSERT_EQ(CharPredictTable.size(), 27u);
  for (std::size_t n = 0; n < 27; ++n) {
    EXPECT_EQ(CharPredictTable[n].ch, Rows[n][0]);
    // The first character of a row is its key and the eight after it are the followers, hence the
    // + 1.
    EXPECT_EQ(CharPredictTable[n].next, Rows[n] + 1);
    EXPECT_EQ(CharPredictTable[n].count, 8);
  }
  EXPECT_EQ(PreviewRowLetters('Q'), "daehunof");
  EXPECT_EQ(PreviewRowLetters('\xE6'), "fghytl"); // no row
}

TEST(CharPredictTable, AFileReplacesTheTableAndAShortRowIsLeftOutAndNoted)
{
  ProgramFolders folders;
  LoadCharPredictTable("none.txt");
  folders.writeWorkFile("table.txt", "  axyzwvutsr  \r\n"
                                     "\r\n"
                                     "Abcdefghij\n"
                                     "qshort\r\n"
                                     "\x01"
                                     "cdefghijk\x02\r\n"
                                     "\xE5snetaior\r\n"
                                     "zlaeoizyu");
  // The file was written as table.txt, so this also needs the name to be found regardless of case.
  ASSERT_NO_THROW(LoadCharPredictTable("TABLE.TXT"));
  ASSERT_EQ(CharPredictTable.size(), 5u);
  EXPECT_EQ(PreviewRowLetters('a'), "xyzwvuts");
  EXPECT_EQ(PreviewRowLetters('A'), "xyzwvuts"); // the first of a and A in the file
  EXPECT_EQ(PreviewRowLetters('c'), "defghijk");
  EXPECT_EQ(PreviewRowLetters('\xE5'), "snetaior");
  EXPECT_EQ(PreviewRowLetters('\xC5'), "fghytl"); // only A-Z fold
  EXPECT_EQ(PreviewRowLetters('z'), "laeoizyu");
  EXPECT_EQ(PreviewRowLetters('q'), "fghytl"); // the short row
  EXPECT_EQ(PreviewRowLetters(' '), "fghytl"); // no built-in row is left
  EXPECT_EQ(PreviewRowLetters('e'), "fghytl");
  EXPECT_EQ(folders.readWorkFile("Errorlog.txt"),
            "LoadCharPredictTable - line 4 of TABLE.TXT has fewer than eight letters\r\n");
}

TEST(CharPredictTable, TheLanguageSetUpLoadsTheLanguagesTableAndChineseHasNone)
{
  ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  std::filesystem::create_directories(folders.work() / "finnish");
  folders.writeWorkFile("finnish/charpredicttable.txt", "ayksikolm\r\nbkaksi\r\n");
  // A short row must not stop the layout from loading.
  Tprogram Finnish;
  // The local variable hides the language constant of the same name, so the constant needs the
  // global scope.
  Finnish.Language = ::Finnish;
  Finnish.States[0] = plainState();
  Finnish.SaveProgram(u"fi.qwl");
  ASSERT_TRUE(m.LoadLayout("fi.qwl"));
  ASSERT_EQ(CharPredictTable.size(), 1u);
  EXPECT_EQ(PreviewRowLetters('a'), "yksikolm");
  EXPECT_NE(folders.readWorkFile("Errorlog.txt").find("line 2 of finnish//charPredictTable.txt"),
            std::string::npos);

  desk.answerNextModal([](TForm& f) { f.ModalResult = mrOk; }); // no pinyin table here
  m.SetupLanguage(Chinese);
  // Setting up Chinese leaves the loaded table alone, so the Finnish row still answers.
  EXPECT_EQ(PreviewRowLetters('a'), "yksikolm");
  m.SetupLanguage(ChineseNew);
  EXPECT_EQ(PreviewRowLetters('a'), "yksikolm");
  m.SetupLanguage(Spain); // works from the English folder, here without a table
  EXPECT_EQ(PreviewRowLetters('a'), "tnrlisdc");
}

TEST(CharPredictTable, TheKeysGetSixDifferentLetters)
{
  // Repeats are skipped and gaps are filled from f g h y t l in that order: "raeourjy" drops its
  // second r and takes j, and "aaaaaaaa" keeps one a and gains f g h y t.
  struct Case {
    const char* ranked;
    const char* six;
  } cases[] = {
      {"tawfcshp", "tawfcs"}, {"raeourjy", "raeouj"}, {"aaaaaaaa", "afghyt"}, {"", "fghytl"},
      {"ff", "fghytl"},       {"yfgtlhxz", "yfgtlh"}, {"ghfgh", "ghfytl"},    {"fghytla", "fghytl"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SixDistinctLetters(c.ranked), c.six) << c.ranked;
  // Six different letters even when the usual ones are all taken.
  EXPECT_EQ(SixDistinctLetters("fgfhfyftflf"), "fghytl");
  EXPECT_EQ(SixDistinctLetters("lll"), "lfghyt");
}

// ---- The preview on the grid ------------------------------------------------------------

TEST(CharPreview, EachLetterKeyShowsTheFollowersOfItsLetterAsAMiniatureOfTheKeys)
{
  // The followers are the first six of the key letter's built-in row: button 5 carries t, whose
  // row raeoihtu gives raeoih. Column centres lie two eighths apart and a label is at most two
  // eighths wide, so neighbours cannot overlap. The outermost centres, 1 and 7, leave just one
  // eighth to the button's edge.
  struct Case {
    int button;
    const char* followers; // of the key's letter: t a w f c s
    int columns[3];        // label centres, in eighths of the width
    int rows[2];           // and ninths of the height
  } cases[] = {
      {5, "raeoih", {3, 5, 7}, {3, 7}},  {6, "tnrlis", {2, 4, 6}, {3, 7}},
      {7, "haeoin", {1, 3, 5}, {3, 7}},  {9, "raeoif", {3, 5, 7}, {2, 6}},
      {10, "taeohk", {2, 4, 6}, {2, 6}}, {11, "theois", {1, 3, 5}, {2, 6}},
  };
  PreviewScreen p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TUCLabelComponent* Button = p.m.UCLabel[c.button];
    p.desk.moveTo(Button);
    EXPECT_EQ(p.previewLetters(), c.followers);
    const int w = Button->Width() / 8;
    const int h = Button->Height() / 9;
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE(k);
      TTntLabel* L = p.m.PredLabel[k - 1];
      EXPECT_EQ(L->Tag, k);
      EXPECT_EQ(L->Font().Color, clYellow);
      // The big caption's font less 8 points would not fit the miniature.
      EXPECT_LT(L->Font().Size(), Button->Font().Size() - 8);
      EXPECT_EQ(L->Font().Size(), p.m.PredLabel[0]->Font().Size());
      EXPECT_LE(L->Width(), 2 * w);
      EXPECT_LE(L->Height(), 2 * h);
      // Labels run three to a row: k = 5 gives column index 1 and row index 1, the middle of the
      // lower row.
      const int x = Button->Left() + c.columns[(k - 1) % 3] * w;
      const int y = Button->Top() + c.rows[(k - 1) / 3] * h;
      // One pixel of slack covers the halving of odd widths and heights.
      EXPECT_LE(std::abs(L->Left() + L->Width() / 2 - x), 1);
      EXPECT_LE(std::abs(L->Top() + L->Height() / 2 - y), 1);
      EXPECT_TRUE(Button->BoundsRect().Contains(Point(L->Left(), L->Top())));
      EXPECT_TRUE(Button->BoundsRect().Contains(
          Point(L->Left() + L->Width() - 1, L->Top() + L->Height() - 1)));
    }
    // On the screen: each label shows its letter in yellow over the button.
    const lumivox::Image Shot = p.desk.render();
    // Labels are placed in the form's client area but the picture is of the screen, so their
    // positions are shifted by the client origin.
    const TPoint Origin = p.m.ClientToScreen(Point(0, 0));
    for (int k = 1; k <= 6; ++k) {
      SCOPED_TRACE(k);
      const TTntLabel& L = *p.m.PredLabel[k - 1];
      const std::vector<bool> Seen =
          yellowIn(Shot, Bounds(Origin.X + L.Left(), Origin.Y + L.Top(), L.Width(), L.Height()));
      EXPECT_GT(std::count(Seen.begin(), Seen.end(), true), 5);
      // An exact match with the letter drawn alone is not asked for; the label only has to look
      // more like its own letter than like the other five.
      const int Own = differences(Seen, yellowOfLetter(L, c.followers[k - 1]));
      for (int Other = 0; Other < 6; ++Other) {
        if (Other != k - 1) {
          EXPECT_LT(Own, differences(Seen, yellowOfLetter(L, c.followers[Other])))
              << "looks like " << c.followers[Other];
        }
      }
    }
  }
}

TEST(CharPreview, ARowWithARepeatedLetterShowsSixDifferentLetters)
{
  PreviewScreen p;
  p.desk.moveTo(p.m.UCLabel[6]); // a: t n r l i s
  p.desk.moveTo(p.m.UCLabel[5]);
  p.m.UCLabel[5]->SetCaption(u"b");
  // A new caption alone does not refresh the labels; leaving the key and entering it again does.
  p.desk.moveTo(p.m.UCLabel[8]);
  p.desk.moveTo(p.m.UCLabel[5]);
  EXPECT_EQ(p.previewLetters(), "raeouj");
  p.m.UCLabel[5]->SetCaption(u""); // an empty caption previews the space
  p.desk.moveTo(p.m.UCLabel[8]);
  p.desk.moveTo(p.m.UCLabel[5]);
  EXPECT_EQ(p.previewLetters(), "tawfcs");
}

TEST(CharPreview, TheLettersTakeTheButtonsFontLessEightPointsWhereThatFits)
{
  PreviewScreen p;
  TUCLabelComponent* Button = p.m.UCLabel[5];
  // 20 less 8 gives the 12 points expected below.
  Button->changeFont([](TFont& F) {
    F.SetSize(20);
    F.Name = "Arial";
  });
  p.desk.moveTo(Button);
  for (TTntLabel* L : p.m.PredLabel) {
    EXPECT_EQ(L->Font().Size(), 12);
    EXPECT_EQ(L->Font().Name, "Arial");
    EXPECT_EQ(L->Font().Color, clYellow);
  }
  // A button font under 9 points still gives letters of a size.
  Button->changeFont([](TFont& F) { F.SetSize(6); });
  p.desk.moveTo(p.m.UCLabel[8]);
  p.desk.moveTo(Button);
  // 6 less 8 would be -2, so the size is held at 1.
  EXPECT_EQ(p.m.PredLabel[0]->Font().Size(), 1);
  EXPECT_EQ(p.previewLetters(), "raeoih");
}

TEST(CharPreview, TheGazeOnAPreviewLetterGoesOnDwellingOnTheButton)
{
  PreviewScreen p;
  p.m.CurrentDwell = 500;
  p.m.SetDwell(true, 500);
  p.m.ArrangeLayout();
  p.desk.moveTo(p.m.UCLabel[5]);
  ASSERT_TRUE(p.m.PredLabel[0]->Visible());
  // ClickCount is global and keeps its value between tests, so only the difference counts.
  const int Before = ClickCount;
  p.desk.advance(200);
  p.desk.moveTo(p.m.PredLabel[0]);
  p.desk.advance(200);
  // The dwell bar runs behind the letters.
  ASSERT_NE(p.m.UCLabel[5]->bar(), nullptr);
  const lumivox::Image Shot = p.desk.render();
  const TPoint Origin = p.m.ClientToScreen(Point(0, 0));
  for (const TTntLabel* L : p.m.PredLabel) {
    const std::vector<bool> Seen =
        yellowIn(Shot, Bounds(Origin.X + L->Left(), Origin.Y + L->Top(), L->Width(), L->Height()));
    EXPECT_GT(std::count(Seen.begin(), Seen.end(), true), 5) << lumivox::wideToAnsi(L->Caption());
  }
  p.desk.moveTo(p.m.PredLabel[4]);
  // 200 ms on the button and 200 and 150 on two of its labels make 550, past the dwell of 500. Had
  // moving onto a label restarted the dwell, no click would have come yet.
  p.desk.advance(150);
  EXPECT_EQ(ClickCount, Before + 1);
  const std::string Log = p.statistics();
  std::size_t Enters = 0;
  // The space after the 5 keeps longer button numbers out. A single ENTER line shows that going
  // onto a label does not count as leaving the button and coming back.
  for (std::size_t at = Log.find("ENTER: Button 5 "); at != std::string::npos;
       at = Log.find("ENTER: Button 5 ", at + 1))
    ++Enters;
  EXPECT_EQ(Enters, 1u);
}

TEST(CharPreview, NoPreviewOutsideTheLetterKeysOfTheEditorsAndTheStatisticsLineFollowsTheEditor)
{
  // The bMLC rows all expect tnrlis, on button 9 as well, because the set-up gives the keys idx 1,
  // the a of "ae". Logging is a separate matter: the input field logs nothing with the preview on,
  // yet does so with it off.
  struct Case {
    const char* what;
    Twindowstate kind;
    Tbuttontype type;
    int button;
    int characterPrev;
    const char* preview; // "-" where a label is hidden
    bool logged;
  } cases[] = {
      {"a letter key of the ambiguous editor", wsPROBEDITOR, bCHAR, 5, 1, "raeoih", true},
      {"a predicted letter of the editor", wsEDITOR, bMLC, 5, 1, "tnrlis", true},
      {"a predicted letter of the second editor", wsEDITOR2, bMLC, 9, 1, "tnrlis", true},
      {"a letter key of the editor", wsEDITOR, bCHAR, 5, 1, "------", true},
      {"an event button of the ambiguous editor", wsPROBEDITOR, bEVENT, 8, 1, "------", true},
      {"the preview off", wsPROBEDITOR, bCHAR, 5, 0, "------", true},
      {"the input field, the editor hidden", wsINPUT, bMLC, 5, 1, "------", false},
      {"the input field, the preview off", wsINPUT, bMLC, 5, 0, "------", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh screen for each row also starts a fresh log, so the whole log can be held against
    // one line.
    PreviewScreen p(c.kind, c.type);
    p.m.CharacterPrev->SetValue(c.characterPrev);
    p.desk.moveTo(p.m.UCLabel[c.button]);
    EXPECT_EQ(p.previewLetters(), c.preview);
    std::string Pattern = "ENTER: Button ";
    Pattern += std::to_string(c.button);
    Pattern += " mouse cursor at -?[0-9]+ , -?[0-9]+ \\(X,Y relative to "
               "upper left of window\\) at global time +[0-9]+\\.[0-9]{3} seconds\r\n";
    // regex_match has to cover the entire log, so a second ENTER line would fail the case too.
    const std::regex Line(Pattern);
    const std::string Log = p.statistics();
    if (c.logged)
      EXPECT_TRUE(std::regex_match(Log, Line)) << Log;
    else
      EXPECT_EQ(Log, "");
  }
}

TEST(CharPreview, ThePredictorPreviewGivesTheLettersAfterTheButtonsLetterAtTheCaret)
{
  const std::filesystem::path English =
      std::filesystem::path(LUMIVOX_BINARY_DIR) / "data" / "english";
  ASSERT_TRUE(std::filesystem::exists(English / "charpred.compressed")) << English;
  PreviewScreen p;
  std::filesystem::copy(English, p.folders.work() / "english",
                        std::filesystem::copy_options::recursive);
  p.m.CharPred->Path = "english";
  p.m.CharPred->Load();
  // Switches from the table, method 0 in the set-up, to the loaded predictor.
  p.m.CharPrevMethod->SetValue(1);
  p.m.Editor->SetText("th cat");
  p.m.Editor->SetSelStart(2); // "th|cat": the key's e goes in here
  p.m.UCLabel[5]->SetCaption(u"e");

  // Works out the reference by the predictor itself: predict at Pos, reduce to six different
  // letters, place them on keys, then turn the letter-to-key map into a string ordered by key. A
  // key left without a letter would stay "?".
  auto expected = [&](const AnsiString& Text, unsigned Pos) {
    AnsiString Letters;
    p.m.CharPred->Predict(Text, Pos, Letters);
    Tletterposmap Map;
    PlaceLettersOnKeys(SixDistinctLetters(Letters), -1, Map);
    std::string Keys(6, '?');
    for (const auto& [Letter, Key] : Map)
      Keys[static_cast<std::size_t>(Key)] = static_cast<char>(Letter);
    return Keys;
  };
  const std::string AtCaret = expected("the cat", 3);
  // Guards the test itself: if both contexts gave the same letters, the check below could not tell
  // the caret position from the end of the text.
  ASSERT_NE(AtCaret, expected("th cate", 3)); // the letter appended at the end
  p.desk.moveTo(p.m.UCLabel[5]);
  EXPECT_EQ(p.previewLetters(), AtCaret);
  EXPECT_EQ(p.m.Editor->GetText(), "th cat"); // the preview only looks
  EXPECT_EQ(p.m.Editor->SelStart(), 2);
}
