// Qw5's other controls and its starts and ends, with the real pointer:
// scan with a switch, the lock-out guards, damaged files, a second start,
// a dead display, the highlight, and Tessaplan's Open dialog.
#include "Qw5E2e.h"

#include <filesystem>

#include <signal.h>

#include <fstream>

using namespace lumivox::e2e;

TEST(Qw5Scan, TheSwitchAnswersTheExitQuestion)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S, 2);
  S.setSetting("General", "AutoScanTime", "400");
  S.setSetting("General", "ClickPause", "300");
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  // The scan walks the grid; the switch (a click) presses where it stands.
  const auto PressWhenOn = [&](Cell C, const std::function<bool()>& Done) {
    return waitFor(
        [&] {
          if (Q.cell(C).contains(S.pointer().first, S.pointer().second)) {
            S.click();
            return waitFor(Done, 2s);
          }
          return false;
        },
        20s, 20ms);
  };
  const Rgb Writing = Q.fill(english::Less);
  ASSERT_TRUE(PressWhenOn(english::Settings, [&] {
    return !near(Q.fill(english::Less), Writing, 4);
  })) << S.shot("no-settings");
  ASSERT_TRUE(PressWhenOn(english::Exit, [&] { return Q.dialogUp(); })) << S.shot("no-question");
  // The scan now stands on the answers only; the switch on No keeps the program.
  const GazeDialogPlace D = gazeDialogPlace();
  ASSERT_TRUE(waitFor(
      [&] {
        const auto [X, Y] = S.pointer();
        if (!D.No.contains(X, Y))
          return false;
        S.click();
        return waitFor([&] { return !Q.dialogUp(); }, 2s);
      },
      15s, 20ms))
      << "the switch could not answer No: " << S.shot("no-answer");
  EXPECT_TRUE(S.running());
}

TEST(Qw5Guards, ClickWithoutAConfirmingClickFallsBackToDwell)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  ASSERT_TRUE(Q.press(english::Settings, english::Less)) << S.shot("no-settings");
  // "Click" by dwell: no click confirms it, so after a few seconds dwell
  // works again: Back, by dwell alone, leads back to writing.
  Q.enter(english::Click);
  std::this_thread::sleep_for(Ms(ShortDwellMs * 3));
  S.movePointer(Q.client().right() + 100, Q.client().midY());
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return Q.dialogUp(Now); }, 4s))
      << S.shot("no-offer");
  // The offer's own time runs out with no click.
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return !Q.dialogUp(Now); }, 14s))
      << S.shot("offer-stays");
  EXPECT_TRUE(Q.press(english::Back, english::Less, 6s))
      << "dwell did not come back after an unconfirmed Click: " << S.shot("locked-out");
}

TEST(Qw5Guards, LessNeverTakesTheDwellBelowItsFloor)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  ASSERT_TRUE(Q.press(english::Settings, english::Less)) << S.shot("no-settings");
  // Choose the dwell time, then Less again and again.
  Q.enter({2, 0});
  std::this_thread::sleep_for(Ms(ShortDwellMs * 2));
  for (int I = 0; I < 12; ++I) {
    Q.enter(english::Less);
    std::this_thread::sleep_for(Ms(ShortDwellMs + 300));
  }
  std::ifstream In(S.data() / "Qw5.ini");
  std::string Ini((std::istreambuf_iterator<char>(In)), {});
  const std::size_t At = Ini.find("DwellTime=");
  ASSERT_NE(At, std::string::npos);
  EXPECT_GE(std::stoi(Ini.substr(At + 10)), 300) << Ini;
  // At the floor, Less offers click control; with no confirming click the
  // offer goes by itself.
  S.movePointer(Q.client().right() + 100, Q.client().midY());
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return !Q.dialogUp(Now); }, 14s))
      << S.shot("offer-stays");
  // Pressing still works by dwell.
  EXPECT_TRUE(Q.press(english::Back, english::Less, 6s)) << S.shot("no-dwell-after-less");
}

TEST(Qw5Start, AProblemAtTheStartIsToldByAGazeMessageAndTheGridStillLeadsOut)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  struct Row {
    const char* Name;
    std::function<void(const E2eSession&)> Damage;
    Cell Exit;           // where the grid that comes has a way out
    bool ExitInSettings; // behind the settings state, as on the shipped layout
    std::map<std::string, std::string> Environment = {};
  };
  const Row Rows[] = {
      // The shipped layout is the fallback too: the built-in screen with Exit.
      {"missing layout",
       [](const E2eSession& S) {
         useShortDwell(S);
         std::filesystem::remove(S.data() / "layouts" / "English.qwl");
       },
       {1, 1},
       false},
      // A line that is no setting in the middle: the lines around it still count
      // (no report name asked, the espeak voice, the short dwell).
      {"damaged settings",
       [](const E2eSession& S) {
         S.writeSettings("[General]\r\nAskForStat=0\r\n\xff\xfe garbage\r\nControlType=1\r\n"
                         "DwellTime=600\r\n[Path]\r\nDefaultLayout=layouts\\English.qwl\r\n"
                         "[Voice]\r\nOutputDevice=1\r\nExternalVoiceType=1\r\n");
       },
       english::Exit, true},
      // No sound device: speech would be silent with nothing on the screen.
      {"no sound device",
       [](const E2eSession& S) { useShortDwell(S); },
       english::Exit,
       true,
       {{"SDL_AUDIODRIVER", "nosuchdriver"}}},
  };
  const Rect All{0, 0, E2eSession::ScreenW, E2eSession::ScreenH};
  const GazeDialogPlace D = gazeDialogPlace();
  const auto messageUp = [&](const Screen& Now) {
    const Rgb Q = Now.dominant(D.Question.inset(10));
    return near(Q, Rgb{0x70, 0x70, 0x70}, 12) && lightPixels(Now, D.Answer.inset(20)) > 40;
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.Name);
    E2eSession S;
    R.Damage(S);
    S.start(Program::Qw5, R.Environment);
    // The message that names the file: whole on the screen, its answer too.
    ASSERT_TRUE(S.waitScreen(messageUp, 20s)) << S.shot("no-message") << S.programOutput();
    S.waitStill(All, 5s);
    const Screen Told = S.grab();
    S.shot("message");
    EXPECT_GT(lightPixels(Told, D.Question.inset(4)), 200) << "the message shows no text";
    // Answered by dwell, coming in from off the message.
    S.movePointer(D.Answer.midX(), D.Question.Y - 60);
    std::this_thread::sleep_for(200ms);
    S.movePointer(D.Answer.midX(), D.Answer.midY());
    ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return !messageUp(Now); }, 6s))
        << S.shot("message-stays");
    // The window goes from the message's place (it showed before the grid)
    // to the grid's.
    std::optional<Rect> W;
    ASSERT_TRUE(waitFor(
        [&] {
          W = S.waitMainWindow();
          return W && W->W < E2eSession::ScreenW && (W->X != D.Question.X || W->Y != D.Question.Y);
        },
        10s));
    ASSERT_TRUE(S.waitStill(*W, 10s));
    S.shot("grid");
    // The start-up's hold of the pointer comes with the grid; off the window
    // the pointer stays where it is put once the hold is over.
    const std::pair<int, int> Off{std::min(W->right() + 100, E2eSession::ScreenW - 1),
                                  std::min(W->bottom() + 100, E2eSession::ScreenH - 1)};
    ASSERT_TRUE(waitFor(
        [&] {
          S.movePointer(Off.first, Off.second);
          std::this_thread::sleep_for(200ms);
          return S.pointer() == Off;
        },
        10s, 100ms));
    // The way out works by dwell alone.
    const auto restOn = [&](Cell C) {
      const Rect Target = gridCell(*W, C.Column, C.Row);
      S.movePointer(W->right() + 60, Target.midY());
      std::this_thread::sleep_for(200ms);
      S.movePointer(Target.midX(), Target.midY());
    };
    if (R.ExitInSettings) {
      restOn(english::Settings);
      std::this_thread::sleep_for(Ms(ShortDwellMs * 3));
    }
    restOn(R.Exit);
    ASSERT_TRUE(S.waitScreen(
        [&](const Screen& Now) {
          return near(Now.dominant(D.Question.inset(10)), Rgb{0x70, 0x70, 0x70}, 12) &&
                 lightPixels(Now, D.Yes.inset(20)) > 40;
        },
        10s))
        << S.shot("no-exit-question");
    S.movePointer(D.Yes.midX(), D.Question.Y - 60);
    std::this_thread::sleep_for(200ms);
    S.movePointer(D.Yes.midX(), D.Yes.midY());
    const std::optional<int> Code = S.waitExit(8s);
    ASSERT_TRUE(Code.has_value()) << S.shot("not-ended");
    EXPECT_EQ(*Code, 0) << S.programOutput();
  }
}

TEST(Qw5Start, ASecondStartSaysSoAndEndsByItself)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  const pid_t Second = S.startAnother(Program::Qw5);
  ASSERT_GT(Second, 0);
  const std::optional<int> Code = E2eSession::waitExit(Second, 20s);
  EXPECT_TRUE(Code.has_value()) << "the second start waits for an answer: " << S.shot("second");
  EXPECT_TRUE(S.running());
}

TEST(Qw5Start, ADisplayThatIsNotRunningEndsTheProgramPromptly)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  S.start(Program::Qw5, {{"DISPLAY", ":" + std::to_string(900 + getpid() % 5000)}});
  const std::optional<int> Code = S.waitExit(10s);
  ASSERT_TRUE(Code.has_value()) << "the program hangs without a display";
  EXPECT_NE(*Code, 0) << S.programOutput();
}

TEST(Qw5Start, SigtermWhileTheExitQuestionIsOpenEndsPromptly)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  ASSERT_TRUE(Q.press(english::Settings, english::Less)) << S.shot("no-settings");
  Q.enter(english::Exit);
  ASSERT_TRUE(S.waitScreen([&](const Screen& Now) { return Q.dialogUp(Now); }, 6s));
  S.movePointer(Q.client().right() + 100, Q.client().midY());
  ASSERT_EQ(::kill(S.pid(), SIGTERM), 0);
  const std::optional<int> Code = S.waitExit(5s);
  EXPECT_TRUE(Code.has_value()) << "SIGTERM did not end the program with the question open";
}

// Before, the failed save raised out of the close: its box was answered and
// the program stayed open.
TEST(Qw5Close, ASettingsFileThatCannotBeWrittenIsToldAndTheCloseFinishes)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  // A folder where the file was: no write can succeed, whoever runs it.
  std::filesystem::remove(S.data() / "Qw5.ini");
  std::filesystem::create_directory(S.data() / "Qw5.ini");
  S.movePointer(Q.client().right() + 100, Q.client().midY());
  S.closeRequest();
  EXPECT_TRUE(S.waitScreen([&](const Screen& Now) { return Q.dialogUp(Now); }, 5s))
      << "the failure was not told: " << S.shot("not-told");
  const std::optional<int> Code = S.waitExit(15s);
  ASSERT_TRUE(Code.has_value()) << "the close did not finish: " << S.shot("still-open");
  EXPECT_EQ(*Code, 0) << S.programOutput();
}

TEST(Qw5Highlight, InClickControlTheButtonUnderThePointerIsHighlighted)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S, 0);
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();
  const Rgb Plain = Q.fill(english::LettersAtoF);
  Q.enter(english::LettersAtoF);
  EXPECT_TRUE(S.waitScreen(
      [&](const Screen& Now) { return !near(Q.fill(Now, english::LettersAtoF), Plain, 4); }, 3s))
      << S.shot("no-highlight");
  // The writing state's highlight colour, from the shipped layout: 14745599
  // is 0xE0FFFF as the class library holds it (blue, green, red).
  EXPECT_TRUE(near(Q.fill(english::LettersAtoF), Rgb{0xFF, 0xFF, 0xE0}, 6)) << S.shot("highlight");
}

TEST(Tessaplan, TheOpenDialogIsWholeOnTheScreen)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  S.start(Program::Tessaplan);
  const std::optional<Rect> W = S.waitMainWindow();
  ASSERT_TRUE(W) << S.programOutput();
  S.waitStill(*W, 10s);
  // "Load program", in the state form's lower right (its place in the
  // window, from a screenshot), opens the Open dialog.
  const std::pair<int, int> LoadProgram{W->X + 804, W->Y + 577};
  const Rect All{0, 0, E2eSession::ScreenW, E2eSession::ScreenH};
  const Screen Before = S.grab();
  S.movePointer(LoadProgram.first, LoadProgram.second);
  S.click();
  ASSERT_TRUE(
      S.waitScreen([&](const Screen& Now) { return Now.differences(Before, All) > 5000; }, 5s))
      << "no Open dialog: " << S.shot("no-open");
  S.waitStill(All, 5s);
  S.shot("open");
  // The dialog's window lies inside the screen.
  const std::optional<Rect> Top = S.waitMainWindow();
  ASSERT_TRUE(Top);
  EXPECT_GE(Top->X, 0);
  EXPECT_GE(Top->Y, 0);
  EXPECT_LE(Top->right(), E2eSession::ScreenW);
  EXPECT_LE(Top->bottom(), E2eSession::ScreenH);
}
