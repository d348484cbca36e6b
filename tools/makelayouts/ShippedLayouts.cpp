/*
 * Builds the layouts as Tprogram records in memory. One shared builder lays out nine states from a
 * table of captions and letter groups, and each language supplies nothing but its table. Buttons
 * refer to other states by number: 0 is writing, 1 word suggestions, 2 to 7 the letter groups and
 * 8 settings. Typing a letter goes from the writing state to a group's state and, with the letter
 * chosen, back to writing.
 */
#include "tools/makelayouts/ShippedLayouts.h"

#include <array>

namespace lumivox::tools {

namespace {

// The states of both layouts; letters states follow the first.
constexpr int MainState = 0;
constexpr int WordsState = 1;
constexpr int FirstLetterState = 2;
// The six letters states take 2 to 7, so this is the next free number. A seventh group would run
// into it.
constexpr int SettingsState = 8;

// Filled by position, and nearly every field has the same type, so two captions swapped in a table
// still compile and merely label the wrong buttons. A new field needs its text at the same place
// in both tables.
struct Texts {
  Tlayoutlanguage language;
  const char16_t* mainTitle;
  const char16_t* wordsTitle;
  const char16_t* lettersTitle;
  const char16_t* settingsTitle;
  const char16_t* words;
  const char16_t* space;
  const char16_t* backspace;
  const char16_t* undo; // puts back what the last deletion took
  const char16_t* speak;
  const char16_t* settings;
  const char16_t* exit;
  const char16_t* back;
  const char16_t* dwellTime;
  const char16_t* volume;
  const char16_t* less;
  const char16_t* more;
  const char16_t* click;
  const char16_t* dwell;
  const char16_t* scan;
  const char16_t* bar; // the bar toggle, as its default value shows it
  // Six groups of six characters, one letters state each.
  std::array<const char16_t*, 6> groups;
};

// Only the face and bar colours differ between states. A TColor holds blue, green and red from the
// high byte down, so 0x00E0FFFF is full red and green with slightly less blue.
Tcolorscheme colors(TColor Face, TColor Bar)
{
  Tcolorscheme c;
  c.Fontcolor = clBlack;
  c.Buttoncolor = Face;
  c.Highlightcolor = static_cast<TColor>(0x00E0FFFF); // pale yellow
  c.Barcolor = Bar;
  c.Bordercolor = clBlack;
  return c;
}

// Next is the number of the state to go to. Its default, -1, is no state's number and marks a
// button that names no next state.
Tqwbutton button(Tbuttontype Type, const WideString& Caption, int Next = -1)
{
  Tqwbutton b;
  b.Buttontype = Type;
  b.Caption = Caption;
  b.NextState = Next;
  return b;
}

// IntParameter carries the event's argument, as when three buttons share eCONTROLTYPE and differ
// only in 0, 1 and 2.
Tqwbutton eventButton(Tevent Event, const WideString& Caption, int Next = -1, int IntParameter = 0)
{
  Tqwbutton b = button(bEVENT, Caption, Next);
  b.Event = Event;
  b.Intparameter = IntParameter;
  return b;
}

// A state of twelve dead buttons, to be filled.
Tstate newState(const WideString& Title, const Tcolorscheme& Colors)
{
  Tstate s;
  s.Title = Title;
  s.ColorScheme = Colors;
  for (int k = 0; k < 12; ++k)
    s[k] = Tqwbutton();
  return s;
}

// The group's characters joined by spaces, as its button shows them.
WideString spaced(const WideString& Group)
{
  // The blank goes in before each character but the first, so "abc" gives "a b c" with none at the
  // end.
  WideString s;
  for (char16_t c : Group) {
    if (!s.empty())
      s += u' ';
    s += c;
  }
  return s;
}

// Each state is filled as a local and then copied into the program, so a button set after the copy
// would not reach it. Cells run from 0 to 11, and those not assigned keep the default button.
Tprogram makeLayout(const Texts& t)
{
  Tprogram p;
  p.Language = t.language;
  p.Predictor = ptNORMAL;
  p.Mode = mNORMAL;
  p.StartState = MainState;
  const Tcolorscheme Main = colors(static_cast<TColor>(0x00F0E6DC), clNavy);
  const Tcolorscheme Letters = colors(static_cast<TColor>(0x00DCF0DC), clGreen);
  const Tcolorscheme Settings = colors(static_cast<TColor>(0x00DCDCF0), clMaroon);

  // The editor covers A1 in every text state; the settings summary A1 and B1.
  Tstate m = newState(t.mainTitle, Main);
  // The number of the suggestions state goes into Intparameter, while NextState names the writing
  // state itself.
  Tqwbutton words = button(bSTATECHANGE, t.words, MainState);
  words.CaptionGenerator = cgMLW;
  words.Intparameter = WordsState;
  m[1] = words;
  // Group g sits in cell 2 + g and opens state 2 + g: "stuvwx", g = 3, is in cell 5 and opens
  // state 5. The two numbers agree only because both ranges begin at 2.
  for (int g = 0; g < 6; ++g)
    m[2 + g] =
        button(bSTATECHANGE, spaced(t.groups[static_cast<std::size_t>(g)]), FirstLetterState + g);
  m[8] = button(bSPACE, t.space);
  m[9] = button(bBACKSPACE, t.backspace);
  m[10] = eventButton(eSAYTEXT, t.speak);
  m[11] = button(bSTATECHANGE, t.settings, SettingsState);
  p.States[MainState] = m;
  p.Layouts[MainState] = wsEDITOR;

  Tstate w = newState(t.wordsTitle, Main);
  // Suggestions count from 0 but their cells from 1, so cell 1 shows suggestion 0 and cell 8
  // suggestion 7. Choosing one returns to writing.
  for (int k = 1; k <= 8; ++k) {
    Tqwbutton b = button(bMLW, u"", MainState);
    b.idx = k - 1;
    w[k] = b;
  }
  w[11] = button(bSTATECHANGE, t.back, MainState);
  p.States[WordsState] = w;
  p.Layouts[WordsState] = wsEDITOR;

  for (int g = 0; g < 6; ++g) {
    const WideString Group = t.groups[static_cast<std::size_t>(g)];
    Tstate l = newState(WideString(t.lettersTitle) + u" " + spaced(Group), Letters);
    // The limit of six keeps the characters in cells 1 to 6, clear of the space button in cell 8.
    // A shorter group would leave its last cells empty.
    for (std::size_t c = 0; c < Group.size() && c < 6; ++c) {
      Tqwbutton b = button(bCHAR, u"", MainState);
      b.Parameter = WideString(1, Group[c]);
      l[1 + static_cast<int>(c)] = b;
    }
    // Space returns to writing as a letter does, but back-space and undo name no next state, so
    // they can be pressed repeatedly from here.
    l[8] = button(bSPACE, t.space, MainState);
    l[9] = button(bBACKSPACE, t.backspace);
    l[10] = eventButton(eOPERATIONUNDO, t.undo);
    l[11] = button(bSTATECHANGE, t.back, MainState);
    p.States[FirstLetterState + g] = l;
    p.Layouts[FirstLetterState + g] = wsEDITOR;
  }

  Tstate s = newState(t.settingsTitle, Settings);
  s[2] = eventButton(eCONFIGDWELL, t.dwellTime);
  s[3] = eventButton(eSETVOLUME, t.volume, -1, 2);
  s[4] = eventButton(eCONFIGSCROLLLEFT, t.less);
  s[5] = eventButton(eCONFIGSCROLLRIGHT, t.more);
  s[6] = eventButton(eCONTROLTYPE, t.click, -1, 0);
  s[7] = eventButton(eCONTROLTYPE, t.dwell, -1, 1);
  s[8] = eventButton(eCONTROLTYPE, t.scan, -1, 2);
  s[9] = eventButton(eBARACTION, t.bar);
  s[10] = eventButton(eEXIT, t.exit);
  s[11] = button(bSTATECHANGE, t.back, MainState);
  p.States[SettingsState] = s;
  p.Layouts[SettingsState] = wsCONFIG;
  return p;
}

} // namespace

Tprogram englishLayout()
{
  static const Texts t{English,
                       u"Writing",
                       u"Word suggestions",
                       u"Letters",
                       u"Settings",
                       u"Words",
                       u"Space",
                       u"Back-space",
                       u"Undo",
                       u"Speak",
                       u"Settings",
                       u"Exit",
                       u"Back",
                       u"Dwell time",
                       u"Volume",
                       u"Less",
                       u"More",
                       u"Click",
                       u"Dwell",
                       u"Scan",
                       u"Bar increase",
                       {u"abcdef", u"ghijkl", u"mnopqr", u"stuvwx", u"yz.,?!", u"'-:;\"@"}};
  return makeLayout(t);
}

// The three extra Danish letters take places in the fifth group, so the last two groups have room
// for seven punctuation marks instead of ten: the apostrophe, the double quote and "@" are left
// out.
Tprogram danishLayout()
{
  static const Texts t{
      Danish,           u"Skriv",
      u"Ordforslag",    u"Bogstaver",
      u"Indstillinger", u"Ord",
      u"Mellemrum",     u"Slet",
      u"Fortryd",       u"Læs op",
      u"Indstillinger", u"Afslut",
      u"Tilbage",       u"Dvæletid",
      u"Lydstyrke",     u"Mindre",
      u"Mere",          u"Klik",
      u"Dvæl",          u"Skan",
      u"Bjælke",        {u"abcdef", u"ghijkl", u"mnopqr", u"stuvwx", u"yzæøå.", u",?!-:;"}};
  return makeLayout(t);
}

// Both layouts are built anew on each call, so the caller may change its copies freely.
std::vector<ShippedLayout> shippedLayouts()
{
  return {{"English.qwl", englishLayout()}, {"Danish.qwl", danishLayout()}};
}

} // namespace lumivox::tools
