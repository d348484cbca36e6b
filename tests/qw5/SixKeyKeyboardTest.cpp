/*
 * Tests the keyboard of six letter keys: which key a letter gets, and how a state change puts the
 * chosen letters on the buttons. Every character has a home key, and the likelier letter wins
 * where two want the same one. The first tests call the placement functions directly, while the
 * last two go through ChangeState on a window and read the global states back. Both ways end in a
 * string of six letters, key 0 first, so the results can be compared at a glance.
 */
#include "qw5/LetterPosMap.h"

#include "GridTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "platform/vcl/Assert.h"
#include "qw5/CharPredictTable.h"
#include "qw5/QwUnitFiles.h"
#include "support/ThrowingAssertions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using lumivox::test::Desk;
using lumivox::test::Grid;
using lumivox::test::plainState;
using lumivox::test::ProgramFolders;

namespace {

using lumivox::test::AssertionStop;
using lumivox::test::ThrowingAssertions;

// The letter on each key, key 0 first.
std::string keysOf(const Tletterposmap& Map)
{
  // A key that gets no letter stays "?", so together with a map size of 6 a full string means one
  // letter for each key.
  std::string Keys(6, '?');
  for (const auto& [Letter, Key] : Map)
    if (Key >= 0 && Key < 6)
      Keys[static_cast<std::size_t>(Key)] = static_cast<char>(Letter);
  return Keys;
}

// Button 8 lies between the letter keys but is not one of them, so a key number cannot be turned
// into a button by adding 5: key 3 is button 9.
constexpr int kLetterButtons[6] = {5, 6, 7, 9, 10, 11};

// The letters the six letter keys of a state carry, key 0 first.
std::string keysOfState(int State)
{
  std::string Keys;
  for (int Button : kLetterButtons) {
    const Tqwbutton& B = states[State][Button];
    EXPECT_EQ(B.Buttontype, bCHAR) << "button " << Button;
    EXPECT_EQ(B.Parameter.size(), 1u) << "button " << Button;
    Keys += B.Parameter.empty() ? '?' : static_cast<char>(B.Parameter[0]);
  }
  return Keys;
}

} // namespace

TEST(SixKeyKeyboard, LettersGoHomeUnlessALikelierOneOrTheLookedAtKeyIsThere)
{
  struct Case {
    const char* what;
    // Likeliest first. In "etaoin" both t and o have their home on key 0; t comes earlier and gets
    // it, and o moves to key 3.
    const char* letters;
    // The key being looked at, or -1. With 2, e has to leave its home for key 3, n takes key 2,
    // and the total falls from 431 to 426.
    int currentKey;
    const char* keys; // the letter on key 0 ... 5
    int total;
  } cases[] = {
      {"o and n lose their homes to t and e", "etaoin", -1, "taeoin", 431},
      {"e may not go on the key looked at", "etaoin", 2, "taneio", 426},
      {"letters above 0x7F have homes too",
       "\xE6\xF8\xE5"
       "eta",
       -1, "ta\x65\xE6\xE5\xF8", 524},
      {"a letter without a home lives on key 0", "~etaoi", -1, "~aetio", 429},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tletterposmap Map;
    EXPECT_EQ(FindBestConfiguration(c.letters, c.currentKey, Map), c.total);
    EXPECT_EQ(Map.size(), 6u);
    EXPECT_EQ(keysOf(Map), c.keys);
    PlaceLettersOnKeys(c.letters, c.currentKey, Map);
    EXPECT_EQ(keysOf(Map), c.keys);
  }
  // The placement above entered "~" in the table with key 0. It stays there for the rest of the
  // process, which the size check in the next test allows for.
  EXPECT_EQ(HomeKeys().at('~'), 0);
}

TEST(SixKeyKeyboard, EveryCharacterHasItsHomeKey)
{
  // The string for key 4 is in two pieces because a hex escape takes in every hex digit after it,
  // and the c of "cdvxi" is one.
  const std::map<int, std::string> Homes = {
      {0, "OWTM:\"(\\owtm.<6"},
      {1, "GFBAJ;#)gfbaj,17"},
      {2, "PNEQZ_\xA4=pneqz-28"},
      {3, "\xC6URKH!/$\xE6urkh5@"},
      {4, "CDVXI>&\xA3"
          "cdvxi+40"},
      {5, "LS\xD8\xC5Y?%ls\xF8\xE5y39"},
  };
  std::size_t Count = 0;
  for (const auto& [Key, Characters] : Homes) {
    for (char c : Characters) {
      SCOPED_TRACE(std::string(1, c));
      // Where char is signed, 0xE6 would be looked up as -26 and not as 230.
      EXPECT_EQ(HomeKeys().at(static_cast<unsigned char>(c)), Key);
    }
    Count += Characters.size();
  }
  // "?", "!", "@" and the backslash are in both strings; "~" came in above,
  // or comes in when that test runs later.
  std::size_t Shared = HomeKeys().count('~');
  EXPECT_EQ(HomeKeys().size(), Count + Shared);
}

TEST(SixKeyKeyboard, KeysAndButtonsCorrespond)
{
  for (int Slot = 0; Slot < 6; ++Slot) {
    EXPECT_EQ(SlotToButton(Slot), kLetterButtons[Slot]);
    EXPECT_EQ(ButtonToSlot(kLetterButtons[Slot]), Slot);
  }
  for (int Button : {-1, 0, 1, 2, 3, 4, 8})
    EXPECT_EQ(ButtonToSlot(Button), -1) << Button;
  // While this object lives, a failed assertion throws AssertionStop and does not end the run.
  ThrowingAssertions Checks;
  EXPECT_THROW(SlotToButton(6), AssertionStop);
  EXPECT_THROW(SlotToButton(-1), AssertionStop);
}

TEST(SixKeyKeyboard, EachPlacementIsOneLineOfTheLetterPositionLog)
{
  ProgramFolders folders;
  lumivox::qw5::unitFiles().openAtStart();
  Tletterposmap Map;
  PlaceLettersOnKeys("etaoin", -1, Map);
  LogLetterPositions(Map);
  PlaceLettersOnKeys("etaoin", 2, Map);
  LogLetterPositions(Map);
  // The log is closed before it is read, so that both lines are in the file.
  lumivox::qw5::unitFiles().closeAll();
  EXPECT_EQ(folders.readWorkFile("Letterposlog.txt"), "t a e o i n \r\nt a n e i o \r\n");
}

TEST(SixKeyKeyboard, AStateChangeLaysTheLettersLikeliestAfterThePressOnTheKeys)
{
  struct Case {
    const char* what;
    // With 1 the letters come from predictLetters, with 0 from the table row of the letter
    // pressed.
    int method;              // CharPrevMethod
    const char* predicted;   // PredictedLetters
    bool dwell;              // DwellControlActive
    const char16_t* pressed; // the letter of button 4 of the state before
    // Button 7 is key 2, the home of e. In dwell control the gaze is still on it, so e goes to key
    // 3; with the mouse it keeps key 2.
    int index;               // the button pressed
    // The first character of a line names its row and the rest are the letters. "qabcdefab" gives
    // a to f once each, in that order. "qqqqqqqqq" gives only q, and the other five keys are
    // filled up with f, g, h, y and t.
    const char* tableFile;   // the preview table; null: the built-in rows
    const char* keys;
  } cases[] = {
      {"predicted letters, by mouse", 1, "etaoinsh", false, u"x", 7, nullptr, "taeoin"},
      {"predicted letters, by dwell on the home key of e", 1, "etaoinsh", true, u"x", 7, nullptr,
       "taneio"},
      {"by dwell, no button pressed", 1, "etaoinsh", true, u"x", -1, nullptr, "taeoin"},
      {"fewer than six predicted letters", 1, "e", false, u"x", 7, nullptr, "tfehgy"},
      {"no predicted letters at all", 1, "", false, u"x", 7, nullptr, "tfghly"},
      {"the row of e", 0, "", false, u"e", 4, nullptr, "raedns"},
      {"the row of b, which has r twice", 0, "", false, u"b", 4, nullptr, "raeouj"},
      {"a row of one letter repeated", 0, "", false, u"q", 4, "qqqqqqqqq\r\n", "qfghyt"},
      {"a row repeating a letter after six", 0, "", false, u"q", 4, "qabcdefab\r\n", "abcdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolders folders;
    lumivox::qw5::unitFiles().openAtStart();
    Desk desk;
    Grid g(desk);
    TMainForm& m = *g.form;
    if (c.tableFile)
      folders.writeWorkFile("table.txt", c.tableFile);
    // No "none.txt" is ever written, so that name leads to the built-in rows. A table of the
    // case's own has to be written before this call.
    LoadCharPredictTable(c.tableFile ? "table.txt" : "none.txt");
    m.CharPrevMethod->SetValue(c.method);
    lumivox::test::predictLetters(m, c.predicted);
    DwellControlActive = c.dwell;
    Tstate Before = plainState();
    for (int k : {4, 7}) {
      Before[k].Buttontype = bCHAR;
      Before[k].Parameter = k == 4 ? c.pressed : u"x";
    }
    states[0] = Before;
    Tstate Keys = plainState();
    for (int k : kLetterButtons)
      Keys[k].Caption.clear(); // the keys show what they enter
    states[1] = Keys;
    layouts[1] = wsPROBEDITOR;
    // Makes state 0 the state before, whose button 4 holds the letter that picks the row in the
    // next change.
    m.ChangeState(0, -1);
    ASSERT_NO_THROW(m.ChangeState(1, c.index));
    EXPECT_EQ(keysOfState(1), c.keys);
    for (int Slot = 0; Slot < 6; ++Slot)
      EXPECT_EQ(m.UCLabel[kLetterButtons[Slot]]->Caption(),
                lumivox::ansiToWide(std::string(1, c.keys[Slot])));
    EXPECT_EQ(states[1][8].Buttontype, bSTATECHANGE); // not a letter key
    lumivox::qw5::unitFiles().closeAll();
    // One line for the one change to the keyboard state.
    std::string Line;
    for (char k : std::string(c.keys))
      Line += std::string(1, k) + " ";
    EXPECT_EQ(folders.readWorkFile("Letterposlog.txt"), Line + "\r\n");
    MainForm->TextEntry.TextChanged = true; // as a new process has it
    DwellControlActive = false;
  }
}

TEST(SixKeyKeyboard, TheInputFieldKindHasTheKeysToo)
{
  ProgramFolders folders;
  Desk desk;
  Grid g(desk);
  TMainForm& m = *g.form;
  // Loads the built-in rows again, so the result does not depend on a table an earlier test left
  // behind.
  LoadCharPredictTable("none.txt");
  m.CharPrevMethod->SetValue(0);
  MainForm->TextEntry.TextChanged = false;
  states[1] = plainState();
  layouts[1] = wsPROBINPUT;
  m.ChangeState(1, -1);
  EXPECT_EQ(keysOfState(1), "tawfcs"); // after no press, the row of the space
  MainForm->TextEntry.TextChanged = true;
}
