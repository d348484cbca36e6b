/*
 * Works the input-method controller, and then the main window's events and buttons, against table
 * engines with tiny dictionaries, so the result of a conversion is known beforehand. Text goes in
 * as a reading, is converted into clauses, may be changed by candidate or clause, and reaches the
 * edit on completion. The tests read the composition back through the Imm calls, not through the
 * controller. Engines, code page and active keyboard belong to the whole process, so an Engines
 * object sets them up and clears them. Most controller calls need the bound window to have the
 * focus.
 */
#include "qw5/textentry/IMEControl.h"

#include "PressTestSupport.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "platform/ime/TableEngine.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/QwUnit.h"
#include "qw5/textentry/TextEntryValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using lumivox::ime::Dictionary;
using lumivox::test::Desk;
using lumivox::test::Pressing;

namespace {

// The first entry of a reading is what a conversion gives. The candidate list goes on with the
// reading itself in hiragana and katakana, so one entry for わたし makes three candidates.
const Dictionary kJapanese = {
    {u"かんじ", {u"漢字", u"感じ"}},
    {u"わたし", {u"私"}},
    {u"なまえ", {u"名前"}},
};
const Dictionary kChinese = {
    {u"zhong", {u"中", u"钟"}},
};

AnsiString sjis(const std::string& Utf8)
{
  return lumivox::utf8ToAnsi(Utf8, lumivox::CP_SHIFTJIS);
}
std::string utf8(const AnsiString& Bytes, int CodePage = lumivox::CP_SHIFTJIS)
{
  return lumivox::ansiToUtf8(Bytes, CodePage);
}

// Asks twice: with no buffer for the size in bytes, then for the data. The size is divided by the
// element size, so 12 bytes of clause offsets make three DWORDs. Zero or a negative error code
// gives an empty vector, and the context is released either way.
template <class T> std::vector<T> compArray(HWND Window, DWORD Index)
{
  HIMC Himc = ImmGetContext(Window);
  const LONG Size = ImmGetCompositionStringA(Himc, Index, nullptr, 0);
  std::vector<T> Data(Size > 0 ? std::size_t(Size) / sizeof(T) : 0);
  if (Size > 0)
    ImmGetCompositionStringA(Himc, Index, Data.data(), DWORD(Size));
  ImmReleaseContext(Window, Himc);
  return Data;
}

std::string compString(HWND Window, DWORD Index, int CodePage = lumivox::CP_SHIFTJIS)
{
  const auto Bytes = compArray<char>(Window, Index);
  return utf8(AnsiString(Bytes.begin(), Bytes.end()), CodePage);
}

bool isOpen(HWND Window)
{
  HIMC Himc = ImmGetContext(Window);
  const bool Open = ImmGetOpenStatus(Himc) != 0;
  ImmReleaseContext(Window, Himc);
  return Open;
}

// The table engines installed, Shift-JIS in force, input-method typing off;
// all as a new process finds them afterwards.
struct Engines {
  // Engines left by an earlier test are removed before the two are installed, and the code page is
  // kept for the destructor to restore.
  Engines()
  {
    m_codePage = lumivox::ansiCodePage();
    lumivox::setAnsiCodePage(lumivox::CP_SHIFTJIS);
    lumivox::ime::resetInputMethods();
    lumivox::ime::installEngine(std::make_shared<lumivox::ime::RomajiTableEngine>(kJapanese));
    lumivox::ime::installEngine(std::make_shared<lumivox::ime::PinyinTableEngine>(kChinese));
  }
  ~Engines()
  {
    lumivox::ime::resetInputMethods();
    lumivox::setAnsiCodePage(m_codePage);
  }
  int m_codePage = 1252;
};

// A controller on the first of two edits, the first focused, the Japanese
// keyboard active.
struct TwoEdits : ::testing::Test {
  TwoEdits()
  {
    first = desk.place<TEdit>(10, 10, 300, 24);
    second = desk.place<TEdit>(10, 50, 300, 24);
    first->SetFocus();
    ime = std::make_unique<TIMEControl>(first->Handle(), &typing);
  }
  // The keyboard has to be active before the input method opens. A failed ASSERT here leaves only
  // this helper, and the calling test runs on.
  void openJapanese()
  {
    ASSERT_TRUE(ActivateJapaneseKeyboard());
    ASSERT_TRUE(ime->Open(true));
  }
  // The reading typed and converted into its dictionary clauses.
  void converted(const std::string& Reading)
  {
    openJapanese();
    ASSERT_TRUE(ime->SetCompositionString(sjis(Reading)));
    ASSERT_TRUE(ime->Convert());
  }
  HWND window() const { return first->Handle(); }

  // The order of the members matters, as they are destroyed from the last to the first: the
  // controller goes before the typing flag it points to and before the desk with its windows, and
  // the engines go after both.
  Engines engines;
  Desk desk;
  TEdit* first = nullptr;
  TEdit* second = nullptr;
  bool typing = false; // input-method typing, as text entry has it
  std::unique_ptr<TIMEControl> ime;
};

} // namespace

// ---- The controller on its own ------------------------------------------------------------

TEST_F(TwoEdits, EachInsertionAddsToTheReadingSoARowOfKanaSpellsOneWord)
{
  openJapanese();
  for (const char* Kana : {"か", "ん", "じ"})
    ASSERT_TRUE(ime->SetCompositionString(sjis(Kana))) << Kana;
  EXPECT_EQ(compString(window(), GCS_COMPSTR), "かんじ");
  // The reading is kept in half-width katakana, where じ takes two characters, ｼ and its voicing
  // mark. The clause tests below count in these units.
  EXPECT_EQ(compString(window(), GCS_COMPREADSTR), "ｶﾝｼﾞ");
  ASSERT_TRUE(ime->Convert());
  EXPECT_EQ(compString(window(), GCS_COMPSTR), "漢字");
  ASSERT_TRUE(ime->Complete());
  EXPECT_EQ(utf8(first->Text()), "漢字");
  EXPECT_FALSE(ime->Convert()) << "no reading left";
}

TEST_F(TwoEdits, TheCompositionTakesTextOnlyWithTheFocusAndTheInputMethodOpen)
{
  EXPECT_FALSE(ime->SetCompositionString(sjis("か"))) << "closed";
  openJapanese();
  second->SetFocus();
  // The input method is still open on the first edit, so the focus alone causes the refusal.
  EXPECT_FALSE(ime->SetCompositionString(sjis("か"))) << "the focus is elsewhere";
  EXPECT_TRUE(compString(window(), GCS_COMPSTR).empty());
  first->SetFocus();
  EXPECT_TRUE(ime->SetWideCompositionString(u"な"));
  EXPECT_EQ(compString(window(), GCS_COMPSTR), "な");
}

TEST_F(TwoEdits, CandidatesAreListedFiveToAPageNumberedFromOne)
{
  EXPECT_EQ(ime->GetCandidateListText(0, 5), "") << "nothing converted";
  converted("わたし");
  // The arguments are a start index from 0 and a count, while the printed numbers begin at 1: (1,
  // 1) gives the line " 2:わたし". SelectCandidate() takes the index from 0 as well, so 2 picks ワタシ
  // and 3 is out of range.
  EXPECT_EQ(utf8(ime->GetCandidateListText(0, 5)), " 1:私\n 2:わたし\n 3:ワタシ\n");
  EXPECT_EQ(utf8(ime->GetCandidateListText(1, 1)), " 2:わたし\n");
  EXPECT_EQ(ime->GetCandidateListText(5, 5), "") << "beyond the list";
  EXPECT_TRUE(ime->SelectCandidate(2));
  EXPECT_EQ(compString(window(), GCS_COMPSTR), "ワタシ");
  EXPECT_FALSE(ime->SelectCandidate(3));
  EXPECT_EQ(ime->CodePage(), lumivox::CP_SHIFTJIS);
}

TEST_F(TwoEdits, TheTargetClauseMovesRoundTheCompositionBothWays)
{
  converted("わたしなまえかんじ");
  ASSERT_EQ(compString(window(), GCS_COMPSTR), "私名前漢字");
  using A = std::vector<BYTE>;
  // There is one attribute for each byte of the Shift-JIS text: 私 has two, 名前 and 漢字 four each. 1
  // marks the converted target clause, 2 a converted clause that is not the target, 0 text as
  // typed and 3 an unconverted target.
  EXPECT_EQ(compArray<BYTE>(window(), GCS_COMPATTR), (A{1, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
  ASSERT_TRUE(ime->MoveTargetClause(true));
  EXPECT_EQ(compArray<BYTE>(window(), GCS_COMPATTR), (A{2, 2, 1, 1, 1, 1, 2, 2, 2, 2}));
  ASSERT_TRUE(ime->MoveTargetClause(true));
  ASSERT_TRUE(ime->MoveTargetClause(true)); // from the last clause to the first
  EXPECT_EQ(compArray<BYTE>(window(), GCS_COMPATTR), (A{1, 1, 2, 2, 2, 2, 2, 2, 2, 2}));
  ASSERT_TRUE(ime->MoveTargetClause(false)); // from the first to the last
  EXPECT_EQ(compArray<BYTE>(window(), GCS_COMPATTR), (A{2, 2, 2, 2, 2, 2, 1, 1, 1, 1}));

  // Nothing marked as the target: the first clause still as typed is taken.
  const A Typed(10, ATTR_INPUT);
  HIMC Himc = ImmGetContext(window());
  ASSERT_TRUE(ImmSetCompositionStringA(Himc, SCS_CHANGEATTR, Typed.data(), DWORD(Typed.size()),
                                       nullptr, 0));
  ImmReleaseContext(window(), Himc);
  ASSERT_TRUE(ime->MoveTargetClause(true));
  // The first clause serves as the starting point, so one step forward lands on the second, bytes
  // 2 to 5. It gets 3 and not 1 because the clauses were marked as unconverted.
  EXPECT_EQ(compArray<BYTE>(window(), GCS_COMPATTR), (A{0, 0, 3, 3, 3, 3, 0, 0, 0, 0}));
}

TEST_F(TwoEdits, OneClauseHasNowhereToMove)
{
  converted("かんじ");
  const auto Before = compArray<BYTE>(window(), GCS_COMPATTR);
  EXPECT_FALSE(ime->MoveTargetClause(true));
  EXPECT_FALSE(ime->MoveTargetClause(false));
  EXPECT_EQ(compArray<BYTE>(window(), GCS_COMPATTR), Before);
}

TEST_F(TwoEdits, AClauseGrowsAndShrinksByAKanaAndSplitsWhenItCannotShrink)
{
  converted("わたしなまえ");
  using C = std::vector<DWORD>;
  // The numbers are clause borders in the half-width reading, closed by its length: three bytes
  // for わたし and three for なまえ. Growing the first clause moves the border from 3 to 4 and takes ﾅ
  // from the second; shrinking gives it back.
  ASSERT_EQ(compArray<DWORD>(window(), GCS_COMPREADCLAUSE), (C{0, 3, 6}));
  ASSERT_TRUE(ime->ResizeClause(true));
  EXPECT_EQ(compArray<DWORD>(window(), GCS_COMPREADCLAUSE), (C{0, 4, 6}));
  ASSERT_TRUE(ime->ResizeClause(false));
  EXPECT_EQ(compArray<DWORD>(window(), GCS_COMPREADCLAUSE), (C{0, 3, 6}));

  // The last clause cannot give its end away: its last kana becomes a clause.
  ASSERT_TRUE(ime->MoveTargetClause(true));
  ASSERT_TRUE(ime->ResizeClause(false));
  EXPECT_EQ(compArray<DWORD>(window(), GCS_COMPREADCLAUSE), (C{0, 3, 5, 6}));
  EXPECT_FALSE(ime->ResizeClause(true)) << "no byte beyond the end";
}

TEST_F(TwoEdits, ShrinkingPastAVoicingMarkTakesTheWholeKana)
{
  converted("かんじわたし");
  using C = std::vector<DWORD>;
  ASSERT_EQ(compArray<DWORD>(window(), GCS_COMPREADCLAUSE), (C{0, 4, 7})); // ｶﾝｼﾞ ﾜﾀｼ
  // One byte less would part ｼ from its voicing mark. The border therefore goes back by two, from
  // 4 to 2, and the whole じ joins the next clause.
  ASSERT_TRUE(ime->ResizeClause(false));
  EXPECT_EQ(compArray<DWORD>(window(), GCS_COMPREADCLAUSE), (C{0, 2, 7}));
}

TEST_F(TwoEdits, AShiftedKeyIsTheKeyOfItsCharacter)
{
  // The input method closed: the keys reach the edit as typed.
  for (char c : std::string("aZ7-"))
    EXPECT_TRUE(ime->SendShiftedKey(c)) << c;
  // Only the lower-case letter changes; the capital, the digit and the hyphen arrive as given. A
  // character without a key here, such as '#', is refused.
  EXPECT_EQ(first->Text(), "AZ7-");
  EXPECT_FALSE(ime->SendShiftedKey('#'));

  // Open: the letters are romaji.
  first->SetText("");
  openJapanese();
  for (char c : std::string("kana"))
    ASSERT_TRUE(ime->SendShiftedKey(c));
  EXPECT_EQ(compString(window(), GCS_COMPSTR), "かな");
}

TEST_F(TwoEdits, KeysGoOnlyToTheBoundWindowWithTheFocus)
{
  second->SetFocus();
  second->SetText("xy");
  second->SetSelStart(2);
  EXPECT_FALSE(ime->SendBackspace());
  EXPECT_FALSE(ime->SendLeftRight(true));
  EXPECT_FALSE(ime->SendEscape());
  EXPECT_FALSE(ime->SendKey(0x26));
  EXPECT_FALSE(ime->SendShiftedKey('a'));
  EXPECT_EQ(second->Text(), "xy");

  first->SetFocus();
  first->SetText("ab");
  first->SetSelStart(2);
  EXPECT_TRUE(ime->SendBackspace());
  // False means left: the back-space leaves the caret at 1 and this step takes it to 0.
  EXPECT_TRUE(ime->SendLeftRight(false));
  EXPECT_EQ(first->Text(), "a");
  EXPECT_EQ(first->SelStart(), 0);
}

TEST_F(TwoEdits, RebindingClosesTheOldWindowAndReopensOnTheNewWhileTypingIsOn)
{
  openJapanese();
  // Attach() closes the input method on the window it leaves. It opens it on the new one only if
  // the typing flag is on at that moment, whatever the old window's state was. A null window is
  // ignored and the binding stays.
  ime->Attach(second->Handle());
  EXPECT_FALSE(isOpen(first->Handle()));
  EXPECT_FALSE(isOpen(second->Handle())) << "input-method typing is off";

  typing = true;
  ime->Attach(first->Handle());
  EXPECT_FALSE(isOpen(second->Handle()));
  EXPECT_TRUE(isOpen(first->Handle()));
  EXPECT_EQ(ime->Window(), first->Handle());
  ime->Attach(nullptr);
  EXPECT_EQ(ime->Window(), first->Handle());
}

TEST_F(TwoEdits, AKeyboardLayoutIsFoundOnlyWhereItsEngineIsInstalled)
{
  EXPECT_TRUE(ActivateChineseKeyboard());
  // The low word of a layout handle is its language identifier; the high word plays no part here.
  EXPECT_EQ(LOWORD(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0))), 0x804);
  lumivox::ime::resetInputMethods();
  EXPECT_FALSE(ActivateJapaneseKeyboard());
  EXPECT_FALSE(ActivateChineseKeyboard());
}

// ---- The events on the main window --------------------------------------------------------

namespace {

// The engines stand before the window's support object, so they are installed and Shift-JIS is in
// force when that is set up.
struct ImeGrid {
  explicit ImeGrid(Desk& desk) : p(desk) {}
  void show()
  {
    // A test's own buttons must be in states before show(); the single button is put in only when
    // there are none.
    if (states.empty())
      states[0][0] = lumivox::test::stateButton(0, u"Stay");
    p.show();
    p.form->SetActiveControl(p.form->Editor);
  }
  bool event(Tevent E, int IntParameter = 0)
  {
    return p.form->PerformInputMethodEvent(E, IntParameter);
  }
  HWND editor() const { return p.form->Editor->Handle(); }
  Engines engines;
  Pressing p;
};

} // namespace

TEST(ImeEvents, InputMethodTypingStartsOnlyWhereTheKeyboardLayoutIsInstalled)
{
  Desk desk;
  ImeGrid g(desk);
  g.show();
  lumivox::ime::resetInputMethods();
  EXPECT_FALSE(g.event(eIMEINPUTSTART));
  EXPECT_FALSE(MainForm->TextEntry.ImeInputActive);

  lumivox::ime::installEngine(std::make_shared<lumivox::ime::RomajiTableEngine>(kJapanese));
  ASSERT_TRUE(g.event(eIMEINPUTSTART));
  EXPECT_TRUE(MainForm->TextEntry.ImeInputActive);
  EXPECT_TRUE(isOpen(g.editor()));
  ASSERT_TRUE(g.event(eIMEINPUTEND));
  EXPECT_FALSE(MainForm->TextEntry.ImeInputActive);
  EXPECT_FALSE(isOpen(g.editor()));
}

TEST(ImeEvents, AKanaButtonBindsTheEditorBeforeItOpensTheInputMethod)
{
  Desk desk;
  ImeGrid g(desk);
  Tqwbutton b;
  b.Buttontype = bJAPCHAR;
  b.Parameter = u"か";
  states[0][4] = b;
  g.show();
  ASSERT_TRUE(ActivateJapaneseKeyboard());
  // Binding the Input first makes the click prove something: the button has to move the binding to
  // the Editor before opening.
  g.p.form->IME->Attach(g.p.form->Input->Handle());
  desk.click(g.p.form->UCLabel[4]);
  EXPECT_EQ(g.p.form->IME->Window(), g.editor());
  EXPECT_TRUE(isOpen(g.editor()));
  EXPECT_FALSE(isOpen(g.p.form->Input->Handle()));
  // With typing off the kana does not wait in a reading for a conversion but lands in the Editor's
  // text at once.
  EXPECT_EQ(utf8(g.p.form->Editor->GetText()), "か") << "input-method typing is off";
}

TEST(ImeEvents, ChineseCandidatesShowInTheCodePageOfTheChineseEngine)
{
  Desk desk;
  ImeGrid g(desk);
  g.show();
  ChineseImeLanguage = true;
  ASSERT_TRUE(g.event(eIMEINPUTSTART));
  ASSERT_TRUE(g.p.form->IME->SetCompositionString("zhong"));
  ASSERT_TRUE(g.event(eIMECONVSTART));
  ASSERT_TRUE(g.event(eIMECANDIDATESTART));
  TTntLabel* Label = g.p.form->LabelCandidate;
  EXPECT_TRUE(Label->Visible());
  EXPECT_EQ(lumivox::toUtf8(Label->Caption()), " 1:中\n 2:钟\n 3:zhong\n");
  EXPECT_EQ(Label->BoundsRect(), g.p.form->UCLabel[2]->BoundsRect());

  // Pages count from 1, and three candidates fill less than one page of five, so both 2 and 0
  // fail. The select event counts from 1 too, unlike SelectCandidate(): 2 takes 钟.
  EXPECT_FALSE(g.event(eIMECANDIDATELIST, 2)) << "no second page";
  EXPECT_FALSE(g.event(eIMECANDIDATELIST, 0));
  ASSERT_TRUE(g.event(eIMECANDIDATELIST, 1));
  ASSERT_TRUE(g.event(eIMECANDIDATESELECT, 2));
  EXPECT_FALSE(Label->Visible());
  EXPECT_TRUE(Label->Caption().empty());
  // The composition comes in the Chinese engine's own code page, although Shift-JIS is still the
  // one in force for the program.
  EXPECT_EQ(compString(g.editor(), GCS_COMPSTR, lumivox::CP_GBK), "钟");
  EXPECT_FALSE(g.event(eIMECLAUSENEXT)) << "one clause";
  EXPECT_TRUE(g.event(eIMECANDIDATEEND));
  ChineseImeLanguage = false;
}

TEST(ImeEvents, TheKeyEventsFailWhileTheBoundWindowLacksTheFocus)
{
  Desk desk;
  ImeGrid g(desk);
  g.show();
  g.p.form->SetActiveControl(g.p.form->Input);
  for (Tevent E : {eIMECURSORLEFT, eIMECURSORRIGHT, eIMECURSORUP, eIMECURSORDOWN, eIMESENDESC})
    EXPECT_FALSE(g.event(E)) << E;
  g.p.form->SetActiveControl(g.p.form->Editor);
  for (Tevent E : {eIMECURSORLEFT, eIMECURSORRIGHT, eIMECURSORUP, eIMECURSORDOWN, eIMESENDESC})
    EXPECT_TRUE(g.event(E)) << E;
}

TEST(ImeEvents, ALayoutLoadClosesTheInputMethodAndTypingGoesToTheEditorAgain)
{
  Desk desk;
  ImeGrid g(desk);
  Tprogram Layout;
  Layout.States[0][3] = lumivox::test::stateButton(-1, u"Here");
  Layout.Layouts[0] = wsEDITOR;
  Layout.Language = Japanese;
  g.p.folders.writeWorkFile("japanese.qwl", Layout.saveToBytes());
  Layout.Language = English;
  g.p.folders.writeWorkFile("english.qwl", Layout.saveToBytes());

  ASSERT_TRUE(g.p.form->LoadLayout("japanese.qwl"));
  EXPECT_EQ(lumivox::ansiCodePage(), lumivox::CP_SHIFTJIS);
  g.show();
  ASSERT_TRUE(g.event(eIMEINPUTSTART));
  ASSERT_TRUE(isOpen(g.editor()));

  // The second layout is loaded while the input method is open, so the load itself has to end the
  // typing and close it.
  ASSERT_TRUE(g.p.form->LoadLayout("english.qwl"));
  EXPECT_EQ(lumivox::ansiCodePage(), lumivox::CP_LATIN1);
  EXPECT_FALSE(MainForm->TextEntry.ImeInputActive);
  EXPECT_FALSE(isOpen(g.editor()));
  EXPECT_EQ(g.p.form->IME->Window(), g.editor());
}

// ---- Text entry into the input method --------------------------------------------------

namespace {

Tqwbutton kanaButton(const char16_t* Kana)
{
  Tqwbutton b;
  b.Buttontype = bJAPCHAR;
  b.Parameter = Kana;
  return b;
}

Tqwbutton letterButton(const char16_t* Letter)
{
  Tqwbutton b;
  b.Buttontype = bCHAR;
  b.Parameter = Letter;
  return b;
}

} // namespace

TEST(ImeEvents, ARowOfKanaButtonsSpellsOneReadingThatConvertsIntoTheEditor)
{
  Desk desk;
  ImeGrid g(desk);
  states[0][4] = kanaButton(u"か");
  states[0][5] = kanaButton(u"ん");
  states[0][6] = kanaButton(u"じ");
  states[0][7] = lumivox::test::eventButton(eIMEINPUTSTART, -1, -1);
  states[0][8] = lumivox::test::eventButton(eIMECONVSTART, -1, -1);
  states[0][9] = lumivox::test::eventButton(eIMECONVEND, -1, -1);
  states[0][10] = {};
  states[0][10].Buttontype = bBACKSPACE;
  g.show();
  desk.click(g.p.form->UCLabel[7]);
  ASSERT_TRUE(MainForm->TextEntry.ImeInputActive);
  // The last kana is pressed once too often, so the back-space has something to take and leaves a
  // reading the dictionary knows.
  for (int k : {4, 5, 6, 6})
    desk.click(g.p.form->UCLabel[std::size_t(k)]);
  EXPECT_EQ(compString(g.editor(), GCS_COMPSTR), "かんじじ");
  desk.click(g.p.form->UCLabel[10]); // the back-space takes the last kana of the reading
  EXPECT_EQ(compString(g.editor(), GCS_COMPSTR), "かんじ");
  EXPECT_TRUE(g.p.form->Editor->GetText().empty());
  desk.click(g.p.form->UCLabel[8]);
  EXPECT_EQ(compString(g.editor(), GCS_COMPSTR), "漢字");
  desk.click(g.p.form->UCLabel[9]);
  EXPECT_EQ(utf8(g.p.form->Editor->GetText()), "漢字");
}

TEST(ImeEvents, WhileTypingIsOnLettersAndWordsGoIntoTheReading)
{
  Desk desk;
  ImeGrid g(desk);
  states[0][4] = letterButton(u"k");
  states[0][5] = letterButton(u"a");
  Tqwbutton Word;
  Word.Buttontype = bWORD;
  Word.Parameter = u"なまえ";
  states[0][6] = Word;
  g.show();
  ASSERT_TRUE(g.p.form->PerformEvent(eIMEINPUTSTART, "", 0, -1));
  desk.click(g.p.form->UCLabel[4]);
  desk.click(g.p.form->UCLabel[5]);
  EXPECT_EQ(compString(g.editor(), GCS_COMPSTR), "か");
  desk.click(g.p.form->UCLabel[6]);
  EXPECT_EQ(compString(g.editor(), GCS_COMPSTR), "かなまえ");
  g.p.form->InsertLetter('n');
  // The 'n' waits for a letter that might continue it. の does not, so it becomes ん, and the blanks
  // round の are dropped: the reading grows by んの only.
  g.p.form->InsertWord(sjis(" の "));
  EXPECT_EQ(compString(g.editor(), GCS_COMPSTR), "かなまえんの");
  EXPECT_TRUE(g.p.form->Editor->GetText().empty());

  ASSERT_TRUE(g.p.form->PerformEvent(eIMEINPUTEND, "", 0, -1));
  desk.click(g.p.form->UCLabel[5]);
  // The empty Editor is a sentence start: the letter takes its capital.
  EXPECT_EQ(g.p.form->Editor->GetText(), "A") << "off again: into the Editor";
}
