// Qw5 worked with the real pointer drives the test editor: started on a copy
// of the template, placed over the grid, sent a key and the editor's text,
// saved by its key command and closed.
#include "Qw5E2e.h"

#include "layout/LayoutRecords.h"
#include "platform/os/Process.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace lumivox::e2e;

namespace {

// Each cell is column first, then row, which at() turns into an index: Start {0, 1} is 1 * 4 + 0 =
// 4 and SaveExit {0, 2} is 8. No cell here gives index 0, which is left to the editor.
constexpr Cell Letter{1, 0}, Start{0, 1}, Control{1, 1}, Enter{2, 0}, SendText{3, 0}, SaveKey{2, 1},
    EndControl{3, 1}, SaveExit{0, 2};

Tqwbutton eventButton(Tevent Event, const char16_t* Caption, const char16_t* Parameter)
{
  Tqwbutton B;
  B.Buttontype = bEVENT;
  B.Event = Event;
  B.Caption = Caption;
  B.Parameter = Parameter;
  // The layout fills only state 0, so both outcomes lead back to it and the next press finds the
  // same grid.
  B.NextState = 0;
  B.NextStateOnEventFail = 0;
  return B;
}

// One state: the editor on A1, a letter, and the application buttons.
void writeLayout(const std::filesystem::path& File)
{
  Tprogram P;
  P.Language = English;
  P.Layouts[0] = wsEDITOR;
  Tstate& S = P.States[0];
  S.Title = u"Programs";
  // The named cells are assigned afterwards, so the default stays only on index 0 and on 9 to 11.
  for (int K = 0; K < 12; ++K)
    S[K] = Tqwbutton();
  auto at = [&](Cell C) -> Tqwbutton& { return S[C.Row * 4 + C.Column]; };
  at(Letter).Buttontype = bCHAR;
  at(Letter).Caption = u"H";
  at(Letter).Parameter = u"H";
  at(Start) = eventButton(eAPPLAUNCH, u"Start", u"Editor");
  at(Control) = eventButton(eAPPCONTROLSTART, u"Control", u"Editor");
  at(Enter) = eventButton(eAPPKEYENTER, u"Enter", u"Editor");
  at(SendText) = eventButton(eAPPSENDTEXT, u"Send", u"Editor");
  // The part after the hyphen is the entry that AppInfo.ini sets to ctrl+s.
  at(SaveKey) = eventButton(eAPPMENUITEM, u"Save", u"Editor-Save");
  at(EndControl) = eventButton(eAPPCONTROLEND, u"End", u"Editor");
  at(SaveExit) = eventButton(eAPPSAVEEXIT, u"Exit", u"Editor");
  P.SaveProgram(WideString(File.u16string()));
}

// Returns the bytes as they are, with no change of line ends. A file that cannot be opened gives
// an empty string, so a log can be polled before the editor has created it.
std::string readAllOf(const std::filesystem::path& File)
{
  std::ifstream In(File, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

// Reads the whole log again on each try until a line begins with Start or Limit runs out. Since
// only the beginning counts, "text=" does not match a line "saved text=", which keeps pasting and
// saving apart.
bool logHas(const std::filesystem::path& Log, const std::string& Start, Ms Limit = 15s)
{
  return waitFor(
      [&] {
        std::istringstream In(readAllOf(Log));
        for (std::string L; std::getline(In, L);)
          if (L.rfind(Start, 0) == 0)
            return true;
        return false;
      },
      Limit);
}

} // namespace

TEST(Qw5Applications, TheGridStartsSteersAndClosesAProgram)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  std::filesystem::create_directories(S.data() / "appdata");
  std::ofstream(S.data() / "appdata/template.txt") << "Dear sir,";
  const std::string Editor =
      std::string(LUMIVOX_SOURCE_DIR) + "/tests/platform/x11/fixtures/lumivox-test-editor";
  std::ofstream(S.data() / "AppInfo.ini") << "[Editor]\nPath=" << Editor
                                          << "\nTemporaryFile=appdata/work.txt\n"
                                             "BaseFile=appdata/template.txt\n"
                                             "Save=ctrl+s\nClose=ctrl+w\n";
  writeLayout(S.data() / "layouts/Programs.qwl");
  S.setSetting("Path", "DefaultLayout", "layouts\\Programs.qwl");
  // The accessibility bus the editor asks for keeps its socket in this
  // session's runtime folder, not one shared with other runs.
  std::string Error;
  const int Tell = lumivox::startProcess(
      {"dbus-update-activation-environment", "XDG_RUNTIME_DIR=" + S.runtime().string()}, {}, Error);
  ASSERT_GT(Tell, 0) << Error;
  // The program starts only after this helper has ended, so the editor cannot come up before the
  // variable is passed on.
  ASSERT_TRUE(waitFor([&] { return lumivox::processGone(Tell); }, 10s));
  const std::filesystem::path Log = S.data() / "editor.log";
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start({{"LUMIVOX_TEST_EDITOR_LOG", Log.string()}})) << S.programOutput();

  // This H is what the send button pastes later, so it has to be in the grid's own editor first.
  ASSERT_TRUE(Q.pressWatching(Letter, Q.cell(english::Editor))) << S.shot("no-letter");
  Q.enter(Start);
  ASSERT_TRUE(logHas(Log, "shown")) << readAllOf(Log) << S.shot("not-started");
  EXPECT_EQ(readAllOf(S.data() / "appdata/work.txt"), "Dear sir,");
  Q.enter(Control);
  // Over the grid from the first button's corner.
  const lumivox::e2e::Rect A1 = Q.cell(english::Editor);
  ASSERT_TRUE(logHas(Log, "geometry ")) << readAllOf(Log);
  EXPECT_TRUE(waitFor(
      [&] {
        // The latest report counts, as the window may have been reported at an earlier place. The
        // 9 skips "geometry ", and the check above ensures that one exists. With A1.X at 100, an X
        // from 96 to 104 passes.
        const std::string All = readAllOf(Log);
        const std::size_t At = All.rfind("geometry ");
        int X = -1, Y = -1;
        std::istringstream(All.substr(At + 9)) >> X >> Y;
        return std::abs(X - A1.X) <= 4 && std::abs(Y - A1.Y) <= 4;
      },
      5s))
      << readAllOf(Log) << S.shot("not-placed");
  Q.enter(Enter);
  ASSERT_TRUE(logHas(Log, "key Return")) << readAllOf(Log);
  Q.enter(SendText);
  // The Return sent before puts H on a second line. The log writes that line end as a backslash
  // and an n, while the saved file below holds a real one.
  EXPECT_TRUE(logHas(Log, "text=Dear sir,\\nH")) << readAllOf(Log) << S.shot("not-pasted");
  Q.enter(SaveKey);
  EXPECT_TRUE(logHas(Log, "saved text=Dear sir,\\nH")) << readAllOf(Log);
  Q.enter(EndControl);
  Q.enter(SaveExit);
  EXPECT_TRUE(logHas(Log, "ended")) << readAllOf(Log) << S.shot("not-closed");
  EXPECT_EQ(readAllOf(S.data() / "appdata/work.txt"), "Dear sir,\nH");
  EXPECT_EQ(readAllOf(S.data() / "appdata/template.txt"), "Dear sir,");
}
