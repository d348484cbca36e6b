/*
 * Checks how the main window moves between the states of a layout: which screen it shows, which
 * captions and letters its buttons get, and what loading a layout sets up. Each test builds its
 * ProgramFolders, Desk and Grid in that order, so the window is destroyed first and the folders
 * last. A test then either fills the globals states and layouts by hand and calls ChangeState, or
 * saves a layout file and has the window load it. The window writes its results to globals too,
 * such as CurrentStateId and CurrentWindowType, and the tests read them there.
 */
#include "qw5/QwUnit.h"

#include "GridTestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/StringIniFileItem.h"
#include "language/BigWordPred.h"
#include "language/KqLanguage.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Timer.h"

using lumivox::test::Desk;
using lumivox::test::Grid;
using lumivox::test::plainState;
using lumivox::test::ProgramFolders;

namespace {

// Writes the layout through a copy, so the caller's const layout stays as it was. The tests pass a
// bare file name and load it back by the same name, so a ProgramFolders must exist before this is
// called.
void saveLayout(const Tprogram& Layout, const char* Name)
{
  Tprogram copy = Layout;
  copy.SaveProgram(lumivox::ansiToWide(Name));
}

// Builds a layout holding just states 2 and 5, with a gap below and between them. Start is stored
// unchecked, so a test can name a state the layout lacks, such as 0 or 9.
Tprogram twoStateLayout(int Start)
{
  Tprogram p;
  p.Language = English;
  p.States[2] = plainState(clRed);
  p.States[5] = plainState(clBlue);
  p.Layouts[2] = wsINPUT;
  p.Layouts[5] = wsFILELIST;
  p.StartState = Start;
  return p;
}

} // namespace

TEST(TMainForm, AChangeToAStateTheLayoutLacksKeepsTheScreenAndSaysSo)
{
  ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  states[0] = plainState();
  layouts[0] = wsFILELIST;
  m.ChangeState(0, -1);
  WideString said;
  // The answer has to be in place before ChangeState, because the message is shown from inside
  // that call.
  lumivox::test::answerMessage(desk, said);
  m.ChangeState(7, 3);
  EXPECT_EQ(said, u"Tried to change to undefined state7");
  EXPECT_EQ(CurrentStateId, 0);
  EXPECT_EQ(CurrentWindowType, wsFILELIST);
  EXPECT_TRUE(m.FileList->Visible());
  EXPECT_EQ(m.UCLabel[3]->Caption(), u"D1");
  // Guards against looking the state up with states[7], which would insert an empty state 7 and
  // let a second change to it succeed.
  EXPECT_EQ(states.count(7), 0u);
  // A press goes on working on the state shown.
  desk.click(m.UCLabel[3]);
  EXPECT_EQ(CurrentStateId, 0);
}

// One window serves all rows, so each change has to set the timer afresh. The rows go from on to
// off and back: wsMAILLIST, coming after a run of kinds that switch it off, shows that the timer
// is enabled again.
TEST(TMainForm, TheAutomaticChangeToScanFollowsTheWindowKind)
{
  ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  m.ControlType->SetValue(1);
  m.ChangeToScanTime->SetValue(60);
  m.EnableChangeToScan->SetValue(1);
  struct Case {
    Twindowstate kind;
    bool on;
  } cases[] = {{wsEDITOR, true},       {wsBROWSER, false}, {wsINPUT, true},   {wsPDFREADER, false},
               {wsMOVIE, false},       {wsMUSIC, false},   {wsDASHER, false}, {wsWEBBROWSER, false},
               {wsWEBBROWSER1, false}, {wsMAILLIST, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::toUtf8(WindowStateToString(c.kind)));
    states[1] = plainState();
    layouts[1] = c.kind;
    m.ChangeState(1, -1);
    EXPECT_EQ(m.ChangeToScanTimer->Enabled(), c.on);
  }
  // A state without a kind of its own shows the editor.
  states[9] = plainState();
  // State 9 has no entry in layouts. The last row left wsMAILLIST on screen, so the editor seen
  // here comes from this change and is no leftover.
  m.ChangeState(9, -1);
  EXPECT_EQ(CurrentWindowType, wsEDITOR);
  EXPECT_TRUE(m.Editor->Visible());
}

// Puts each row's button into cell 6 of state 3, shows that state, sets the values the captions
// are drawn from and then refreshes the one cell. The small builders below differ in the field
// they fill in, which is the one that decides the caption.
TEST(TMainForm, EachButtonShowsTheCaptionItsTypeAndGeneratorGive)
{
  auto button = [](Tbuttontype Type, const char16_t* Caption, const char16_t* Parameter) {
    Tqwbutton b;
    b.Buttontype = Type;
    b.Caption = Caption;
    b.Parameter = Parameter;
    return b;
  };
  // The type is an ordinary state change, which leaves the caption to the generator.
  auto generated = [&](Tcaptiongenerator Generator, const char16_t* Caption) {
    Tqwbutton b = button(bSTATECHANGE, Caption, u"");
    b.CaptionGenerator = Generator;
    return b;
  };
  // Both texts are empty, so the caption can come from the rank alone. Letters count from 1 and
  // suggestions from 0: rank 2 of "abcd" gives "b", while rank 1 of alpha, bravo, charlie gives
  // "bravo".
  auto ranked = [&](Tbuttontype Type, int Rank) {
    Tqwbutton b = button(Type, u"", u"");
    b.idx = Rank;
    return b;
  };
  // The user sentence and the toggles replace the given caption, so the rows pass "x" or
  // "whatever" to show that it is ignored. Int matters to the sentence rows: 2 finds the text set
  // below, and 12 lies out of range and leaves the caption empty.
  auto event = [&](Tevent Event, const char16_t* Caption, int Int = 0) {
    Tqwbutton b = button(bEVENT, Caption, u"");
    b.Event = Event;
    b.Intparameter = Int;
    return b;
  };
  // With an empty caption the key shows its sound mark, a single byte converted by ansiToWide. The
  // expected text takes the same conversion, so these rows hold whatever code page is in force.
  auto accent = [&](Taccent Accent, const char16_t* Caption) {
    Tqwbutton b = button(bJAPACCENT, Caption, u"");
    b.Accent = Accent;
    return b;
  };
  // n counts from 0 in RecentFiles. With two files, 1 gives the second one, shown as "letter.txt"
  // without its folder, and 2 is past the end and gives an empty caption.
  auto recent = [&](int n) {
    Tqwbutton b = generated(cgRECENTFILE, u"x");
    b.Intparameter = n;
    return b;
  };
  struct Case {
    const char* what;
    Tqwbutton b;
    bool shift;
    WideString caption;
    // False for the suggestion list alone, whose caption already carries its own line breaks.
    bool wordWrap;
  } cases[] = {
      {"a letter without parameter", button(bCHAR, u"a", u""), false, u"NEEDS PARAMETER", true},
      {"a letter with its caption", button(bCHAR, u"Aa", u"a"), false, u"Aa", true},
      {"a letter without caption", button(bCHAR, u"", u"q"), false, u"q", true},
      {"a word, shift off", button(bWORD, u"", u"hello"), false, u"hello", true},
      {"a word, shift on", button(bWORD, u"", u"hello"), true, u"Hello", true},
      {"a word with its caption", button(bWORD, u"Hi", u"hello"), true, u"Hi", true},
      {"a word starting with a digit", button(bWORD, u"", u"2nd"), true, u"2nd", true},
      {"a Japanese character", button(bJAPCHAR, u"", u"か"), false, u"か", true},
      {"a Chinese candidate", button(bCHINESE, u"", u"中"), false, u"中", true},
      {"the round accent key", accent(jaBALL, u""), false, lumivox::ansiToWide("\xDF"), true},
      {"the double-stroke accent key", accent(jaDOUBLESTROKE, u""), false,
       lumivox::ansiToWide("\xDE"), true},
      {"an accent key with its caption", accent(jaBALL, u"Ten"), false, u"Ten", true},
      {"the second predicted letter", ranked(bMLC, 2), false, u"b", true},
      {"a predicted letter beyond the letters", ranked(bMLC, 9), false, u"", true},
      {"the second suggestion", ranked(bMLW, 1), false, u"bravo", true},
      {"a suggestion beyond the setting", ranked(bMLW, 3), false, u"", true},
      {"a key suggestion", ranked(bT9MLW, 0), false, u"good", true},
      {"a key or longer suggestion", ranked(bT9ANDNORMALMLW, 1), false, u"goods", true},
      {"the suggestion list", generated(cgMLW, u""), false, u"alpha\r\nbravo\r\ncharlie", false},
      {"all capitals, shift off", generated(cgALLCAPS, u"Save Text"), false, u"save text", true},
      {"all capitals, shift on", generated(cgALLCAPS, u"Save Text"), true, u"SAVE TEXT", true},
      {"a plain caption", generated(cgNONE, u"Mail"), false, u"Mail", true},
      {"a recent file", recent(1), false, u"letter.txt", true},
      {"a recent file beyond the list", recent(2), false, u"", true},
      {"a user sentence", event(eUSERSENTENCE, u"x", 2), false, u"Good morning", true},
      {"a user sentence out of range", event(eUSERSENTENCE, u"x", 12), false, u"", true},
      {"the preview toggle", event(ePREDICTONOFF, u"whatever"), false, u"Stop Character Preview",
       true},
      {"the cursor toggle", event(eSHOWCURSOR, u"whatever"), false, u"Show cursor", true},
      {"the Chinese toggle", event(eINPUTCHINESEORENGLISH, u"whatever"), false, u"English", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    RecentFiles = {u"c:\\text\\first.txt", u"c:\\text\\letter.txt"};
    // Four suggestions are set below, but this limit hides "delta": rank 3 gives an empty caption,
    // and the list generator stops after "charlie".
    m.SuggestionsOnWordButton->SetValue(3);
    // The toggles name what a press will do, not the present setting: preview at 1 reads "Stop
    // Character Preview", and the cursor at 0 reads "Show cursor".
    m.CharacterPrev->SetValue(1);
    m.ShowOrHideCursor->SetValue(0);
    // The outer blanks are there to be trimmed; the expected caption is "Good morning".
    m.s[1]->SetValue("  Good morning ");
    Tstate s;
    s[6] = c.b;
    states[3] = s;
    m.ChangeState(3, -1);
    // The values text entry leaves for the captions, then the captions.
    MainForm->TextEntry.PredictedLetters = "abcd";
    MainForm->TextEntry.MLWSuggestions = {{0, "alpha"}, {1, "bravo"}, {2, "charlie"}, {3, "delta"}};
    MainForm->TextEntry.T9Suggestions = {{0, "good"}};
    MainForm->TextEntry.T9AndNormalSuggestions = {{0, "good"}, {1, "goods"}};
    // Shift is read from the editor when the caption is made, so it must be set before the
    // refresh. It turns "hello" into "Hello" but leaves "2nd" and a word's own caption alone.
    m.Editor->SetShiftState(c.shift ? ON : OFF);
    m.RefreshCaptions(c.b, 6);
    EXPECT_EQ(m.UCLabel[6]->Caption(), c.caption);
    EXPECT_EQ(m.UCLabel[6]->WordWrap(), c.wordWrap);
    EXPECT_EQ(m.UCLabel[6]->Alignment(), taCenter);
    // A cell the state does not define is an empty dead button.
    EXPECT_EQ(m.UCLabel[7]->Caption(), u"");
  }
}

// ChangeState writes the caption into the global states, not just onto the label. The local s was
// copied in beforehand, so the check has to read states[1][2].
TEST(TMainForm, ASettingsCaptionIsWrittenIntoTheLoadedLayout)
{
  ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  m.CharacterPrev->SetValue(0);
  Tstate s = plainState();
  s[2].Buttontype = bEVENT;
  s[2].Event = ePREDICTONOFF;
  states[1] = s;
  m.ChangeState(1, -1);
  EXPECT_EQ(states[1][2].Caption, u"Start Character Preview");
  EXPECT_EQ(m.UCLabel[2]->Caption(), u"Start Character Preview");
}

// A change to a wsPROBEDITOR state looks up the button that was pressed, finds the
// CharPredictTable row for its letter and writes the first six letters of that row into the new
// state's letter keys. A space, or no press at all (-1), uses the row for ' '. A letter without a
// row, such as "z", gets the fixed set "fghytl", which is not in the table.
TEST(TMainForm, TheAmbiguousKeyboardTakesTheLettersThatFollowThePressedOne)
{
  struct Case {
    const char* what;
    Tbuttontype pressedType;
    const char16_t* parameter;
    int pressed;
    const char* letters;
  } cases[] = {
      {"after the letter e", bCHAR, u"e", 4, "rsntla"},
      {"after a capital E, compared in lower case", bCHAR, u"E", 4, "rsntla"},
      {"after a space", bSPACE, u"", 4, "taswio"},
      {"at the first showing", bCHAR, u"e", -1, "taswio"},
      {"after a letter no row starts with", bCHAR, u"z", 4, "fghytl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    m.CharPrevMethod->SetValue(0);
    // Rows are longer than the six keys, so the tail is dropped: 'e' has "rsntlaedc", of which
    // "rsntla" is used.
    CharPredictTable = {PredictItem(' ', "taswiobmc"), PredictItem('e', "rsntlaedc")};
    Tstate before = plainState();
    before[4].Buttontype = c.pressedType;
    before[4].Parameter = c.parameter;
    states[0] = before;
    states[1] = plainState();
    layouts[1] = wsPROBEDITOR;
    m.ChangeState(0, -1);
    // The pressed cell is an index into the state being left. Cell 4 holds the test's letter in
    // state 0 but a plain button in state 1, so reading it from the new state would pick the wrong
    // row.
    m.ChangeState(1, c.pressed);
    // Cell 8 is skipped. For "rsntla" the letters land as r, s, n on 5, 6, 7 and t, l, a on 9, 10,
    // 11.
    const int keys[6] = {5, 6, 7, 9, 10, 11};
    for (int slot = 0; slot < 6; ++slot) {
      SCOPED_TRACE(slot);
      const WideString letter = lumivox::ansiToWide(std::string(1, c.letters[slot]));
      EXPECT_EQ(states[1][keys[slot]].Buttontype, bCHAR);
      EXPECT_EQ(states[1][keys[slot]].Parameter, letter);
    }
    EXPECT_EQ(states[1][8].Buttontype, bSTATECHANGE); // not a letter key
  }
}

// A start state the layout holds is used as it is. With 9 or 0, which it lacks, loading still
// succeeds and StartState itself is changed to 2, the lower of the two states, so later uses of
// StartState find a real state.
TEST(TMainForm, LoadingALayoutStartsInAStateItHolds)
{
  struct Case {
    int start;
    int shown;
  } cases[] = {{5, 5}, {2, 2}, {9, 2}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    saveLayout(twoStateLayout(c.start), "two.qwl");
    EXPECT_TRUE(g.form->LoadLayout("two.qwl"));
    EXPECT_EQ(g.form->StartState, c.shown);
    EXPECT_EQ(CurrentStateId, c.shown);
  }
}

// The language and the word predictor each keep a key generator of their own, so loading has to
// set both, and to the same value. The ptNORMAL row shows that a layout without an ambiguous
// keyboard gets the neutral one.
TEST(TMainForm, TheLayoutsPredictorGivesTheLanguageAndTheWordPredictorTheirKeys)
{
  struct Case {
    Tpredictor predictor;
    Tkeygenerators keys;
  } cases[] = {{ptNORMAL, mgNEUTRAL}, {ptAMB6BUTTONS, mgT9}, {ptAMB2BUTTONS, mgT9tk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.predictor));
    ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    Tprogram p = twoStateLayout(2);
    p.Predictor = c.predictor;
    saveLayout(p, "keys.qwl");
    g.form->LoadLayout("keys.qwl");
    EXPECT_EQ(g.form->Lang->KeyGenerator(), c.keys);
    EXPECT_EQ(g.form->WordPred->KeyGenerator, c.keys);
  }
}

TEST(TMainForm, APickedLayoutIsKeptForTheNextStartOnlyOnceItLoaded)
{
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[Path]\r\nDefaultLayout=first.qwl\r\n");
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  // Takes "first.qwl" from the settings file into memory; without it the check on Default after
  // the failed load would have nothing to compare with.
  m.DefaultLayout->Load();
  folders.writeWorkFile("broken.qwl", "<LumiLayout>");
  // The exception has to reach the caller, and it must come before the new name is stored. Both
  // the value in memory and the settings file are checked, since either could change without the
  // other.
  EXPECT_ANY_THROW(m.LoadLayoutAndKeepIt("broken.qwl"));
  EXPECT_EQ(m.DefaultLayout->Default, "first.qwl");
  EXPECT_NE(folders.readProgramFile("Qw5.ini").find("DefaultLayout=first.qwl"), std::string::npos);

  saveLayout(twoStateLayout(5), "good.qwl");
  EXPECT_TRUE(m.LoadLayoutAndKeepIt("good.qwl"));
  EXPECT_EQ(CurrentStateId, 5);
  EXPECT_NE(folders.readProgramFile("Qw5.ini").find("DefaultLayout=good.qwl"), std::string::npos);
}

TEST(TMainForm, AStartLayoutThatCannotBeReadIsToldAndTheProgramRunsOn)
{
  ProgramFolders folders;
  // Both settings keep other questions away at the start. A further dialog could take the single
  // answer prepared below, and said would then hold the wrong text.
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=broken."
                                      "qwl\r\n[Voice]\r\nOutputDevice=1\r\n");
  folders.writeWorkFile("broken.qwl", "<LumiLayout>");
  Desk desk;
  lumivox::qw5::unitFiles().openAtStart();
  Grid g(desk);
  TMainForm& m = *g.form;
  WideString said;
  lumivox::test::answerMessage(desk, said);
  // Unlike LoadLayoutAndKeepIt, Startup handles the failed load itself and turns it into a
  // message.
  EXPECT_NO_THROW(m.Startup());
  EXPECT_NE(said.find(u"\"broken.qwl\" could not be read"), WideString::npos);
  // The setting keeps the name of the unreadable file, so a failed start does not lose the user's
  // choice.
  EXPECT_EQ(m.DefaultLayout->Default, "broken.qwl");
  // The first showing goes to the screen that stands in for the layout,
  // without a message of its own.
  m.ChangeState(m.StartState, -1);
  EXPECT_EQ(states.size(), 1u);
  EXPECT_EQ(m.UCLabel[5]->Caption(), u"Exit");
}

// Both rows load the same experiment layout, which becomes active and fills the screen either way.
// Under dwell control the mouse click is disabled and the dwell begins at DecreaseDwellStart,
// 1800; under click control the dwell stays 0 and neither log line is written.
TEST(TMainForm, AnExperimentLayoutFillsTheScreenAndUnderDwellStartsItsDecreasingDwell)
{
  struct Case {
    const char* what;
    int controlType;
    bool mouseLocked;
    int dwell;
  } cases[] = {
      {"dwell", 1, true, 1800},
      {"click", 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    folders.writeProgramFile("Qw5.ini",
                             "[Experiment]\r\nDecreaseDwell=1\r\nDecreaseDwellStart=1800\r\n"
                             "DecreaseDwellStop=600\r\nDecreaseDwellOver=40\r\n");
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    // Switched off before the statistics files are opened, so that opening them does not ask for a
    // name.
    m.AskForStat->SetValue(false);
    m.OpenStatisticsFiles();
    m.ControlType->SetValue(c.controlType);
    Tprogram p = twoStateLayout(2);
    p.Mode = mEXPERIMENT;
    saveLayout(p, "exp.qwl");
    folders.writeWorkFile("script.txt", "SENTENCE\nHi there.\n");
    // LoadLayout makes the experiment active, so the script is opened ahead of it.
    lumivox::qw5::unitFiles().Script.open("script.txt", std::ios::in | std::ios::binary);
    m.LoadLayout("exp.qwl");
    EXPECT_TRUE(ExperimentActive);
    EXPECT_EQ(m.WindowState(), wsMaximized);
    EXPECT_EQ(m.UCLabel[0]->DisableMouseClick, c.mouseLocked);
    EXPECT_EQ(m.CurrentDwell, c.dwell);
    // Closing flushes the streams; reading Stats.txt earlier could miss lines still in the buffer.
    lumivox::qw5::unitFiles().closeAll();
    const std::string log = folders.readWorkFile("Stats.txt");
    // Compares two truth values, so the line must be present when a dwell is expected and absent
    // when it is not.
    EXPECT_EQ(log.find("DECREASEDWELLSTART:Start value is 1800\n") != std::string::npos,
              c.dwell != 0);
    EXPECT_EQ(
        log.find("DECREASEDWELLOVER: Number of clicks until final value is reached is 40\n") !=
            std::string::npos,
        c.dwell != 0);
  }
}

TEST(TMainForm, AResizeIsLoggedAndTheGridFollowsTheNewSize)
{
  ProgramFolders folders;
  Desk desk(1600, 1200);
  Grid g(desk);
  TMainForm& m = *g.form;
  m.AskForStat->SetValue(false);
  m.OpenStatisticsFiles();
  states[0] = plainState();
  layouts[0] = wsEDITOR2;
  m.ChangeState(0, -1);
  // The odd sizes test the rounding. Four columns in 1203 and three rows in 901 give cells of 300
  // by 300, leaving 3 and 1 pixels over. Cell 11 is column 3, row 2, so it starts at 900, 600; the
  // editor spans two cells, less one pixel each way, hence 599 by 299.
  m.SetClientWidth(1203);
  m.SetClientHeight(901);
  EXPECT_EQ(m.Editor->BoundsRect(), Bounds(1, 1, 599, 299));
  EXPECT_EQ(m.UCLabel[11]->BoundsRect(), Bounds(900, 600, 300, 300));
  lumivox::qw5::unitFiles().closeAll();
  // Width and height are set one after the other, so the expected line is built from the final
  // values and matches the log after the second change. It uses the outer size, not the client
  // size.
  EXPECT_NE(folders.readWorkFile("Stats.txt")
                .find("WINDOWRESIZE: Size is now " + std::to_string(m.Width()) + " by " +
                      std::to_string(m.Height()) + " , position is " + std::to_string(m.Left()) +
                      " , " + std::to_string(m.Top()) + "\r\n"),
            std::string::npos);
}

// One layout language drives four things: the language code of both edit fields, the Chinese input
// flag, the font's character set and the choice of program texts. Languages without texts of their
// own, here Switzerland and ChineseNew, fall back to English.
TEST(TMainForm, TheLayoutsLanguageGoesToTheEditorsTheTextsAndTheInputMethod)
{
  struct Case {
    Tlayoutlanguage language;
    TLanguageCode editors;
    bool chineseIme;
    const char* picked;
  } cases[] = {
      {Danish, LC_DK, false, "da"},
      {Switzerland, static_cast<TLanguageCode>(8), false, "en"},
      {Japanese, LC_JAP, false, "ja"},
      {ChineseNew, static_cast<TLanguageCode>(6), true, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lumivox::toUtf8(LanguageToString(c.language)));
    ProgramFolders folders;
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    // Taken before loading, because the other languages must leave the character set as they found
    // it, whatever it was.
    const int before = m.Font().Charset;
    Tprogram p = twoStateLayout(2);
    p.Language = c.language;
    saveLayout(p, "lang.qwl");
    m.LoadLayout("lang.qwl");
    EXPECT_EQ(m.Editor->LanguageCode, c.editors);
    EXPECT_EQ(m.Input->LanguageCode, c.editors);
    EXPECT_EQ(ChineseImeLanguage, c.chineseIme);
    EXPECT_EQ(m.Font().Charset, c.chineseIme ? 134 : before); // GB2312 for the pinyin input
    EXPECT_EQ(PickText("da", "en", "ja"), c.picked);
  }
}

TEST(TMainForm, TheAccentKeysShowTheSoundMarksUnderTheJapaneseCodePage)
{
  ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  // The code page outlives the test, so the destructor puts it back on every way out. The old
  // value is read when restore is built, which must happen before the change below.
  struct RestoreCodePage {
    int saved = lumivox::ansiCodePage();
    ~RestoreCodePage() { lumivox::setAnsiCodePage(saved); }
  } restore;
  // Set before the state is shown, because the mark's byte is converted when the caption is made:
  // 0xDF becomes U+FF9F and 0xDE becomes U+FF9E.
  lumivox::setAnsiCodePage(lumivox::CP_SHIFTJIS);
  Tstate s;
  s[0].Buttontype = bJAPACCENT;
  s[0].Accent = jaBALL;
  s[1].Buttontype = bJAPACCENT;
  s[1].Accent = jaDOUBLESTROKE;
  states[0] = s;
  g.form->ChangeState(0, -1);
  EXPECT_EQ(g.form->UCLabel[0]->Caption(), u"\uFF9F"); // half-width semi-voiced mark
  EXPECT_EQ(g.form->UCLabel[1]->Caption(), u"\uFF9E"); // half-width voiced mark
}
