#include "MediaBench.h"
#include "platform/vcl/ExtCtrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using lumivox::media::PlayState;
using namespace lumivox::test;

int red(TColor C)
{
  return static_cast<int>(C & 0xFF);
}
int green(TColor C)
{
  return static_cast<int>((C >> 8) & 0xFF);
}

// The movie state of a layout: the video panel over the top two rows, the
// controls on the bottom row.
enum Cell { Play = 8, Pause, Stop, NextVideo };
void movieState()
{
  layouts[0] = wsMOVIE;
  states[0][Play] = eventButton(eVIDEOPLAY, -1, -1);
  states[0][Pause] = eventButton(eVIDEOPAUSE, -1, -1);
  states[0][Stop] = eventButton(eVIDEOSTOP, -1, -1);
  states[0][NextVideo] = eventButton(eVIDEONEXT, -1, -1);
}

// The listed movies as the file list shows them, the folder "MOVIE" current.
void listMovies(MediaBench& B, const std::vector<std::string>& Names)
{
  B.p.form->documents().CurrentFolder = "MOVIE";
  B.p.form->documents().CurrentExtension = "*";
  auto* List = B.p.form->FileList;
  List->Items()->Clear();
  for (const auto& Name : Names)
    List->Items()->Add()->SetCaption(Name);
}

// Colours of the video panel as the user sees the screen, at a fraction of
// its height down its middle.
TColor panelAt(MediaBench& B, double Down)
{
  const TRect R = B.p.form->VideoPanel->BoundsRect();
  return B.desk.render().at((R.Left + R.Right) / 2,
                            R.Top + static_cast<int>((R.Bottom - R.Top - 1) * Down));
}
TColor panelMiddle(MediaBench& B)
{
  return panelAt(B, 0.5);
}

TEST(VideoArea, AListedMovieWaitsForPlayAndItsPictureShowsInTheWholePanel)
{
  MediaBench B;
  std::filesystem::create_directories(B.work() / "MOVIE");
  makeVideo(B.work() / "MOVIE" / "red.ogv", 40, 0xFF0000);
  listMovies(B, {"red.ogv"});
  movieState();
  B.show();
  ASSERT_TRUE(B.p.form->VideoPanel->Visible());
  B.p.form->FileList->SetSelected(B.p.form->FileList->Items()->Item(0));
  EXPECT_TRUE(B.perform(eLOADSELECTEDTEXT));
  EXPECT_EQ(B.player().playState(), PlayState::Stopped);
  EXPECT_EQ(panelMiddle(B), clBlack);

  B.p.dwellOn(Play);
  B.desk.advance(300);
  const TColor Shown = panelMiddle(B);
  EXPECT_GT(red(Shown), 200) << std::hex << Shown;
  EXPECT_LT(green(Shown), 60) << std::hex << Shown;
  // The whole picture is in the panel, its shape kept: as high as the panel,
  // four thirds as wide.
  EXPECT_GT(red(panelAt(B, 0.01)), 200);
  EXPECT_GT(red(panelAt(B, 0.99)), 200);
  const TRect R = B.p.form->VideoPanel->BoundsRect();
  const auto Screen = B.desk.render();
  int Wide = 0;
  for (int x = R.Left; x < R.Right; ++x)
    Wide += red(Screen.at(x, (R.Top + R.Bottom) / 2)) > 200 ? 1 : 0;
  EXPECT_NEAR(Wide, (R.Bottom - R.Top) * 4 / 3, 3);
  B.p.dwellOn(Pause);
  EXPECT_EQ(B.player().playState(), PlayState::Paused);
  B.p.dwellOn(NextVideo); // does nothing
  EXPECT_EQ(B.player().playState(), PlayState::Paused);
  B.p.dwellOn(Play);
  EXPECT_EQ(B.player().playState(), PlayState::Playing);
  B.p.dwellOn(Stop);
  EXPECT_EQ(B.player().playState(), PlayState::Stopped);
  EXPECT_EQ(panelMiddle(B), clBlack);
}

// What is in the movie folder and is no movie is told by gaze message.
TEST(VideoArea, AFileThatIsNoMovieIsToldByGazeMessage)
{
  MediaBench B;
  std::filesystem::create_directories(B.work() / "MOVIE");
  writeBytes(B.work() / "MOVIE" / "notes.txt", "These are no pictures.\n");
  writeBytes(B.work() / "MOVIE" / "empty.ogv", "");
  makeUndecodableWave(B.work() / "MOVIE" / "wma.wav");
  listMovies(B, {"notes.txt", "empty.ogv", "wma.wav", "gone.ogv"});
  movieState();
  B.show();
  for (int Row = 0; Row < 4; ++Row) {
    SCOPED_TRACE(Row);
    B.p.form->FileList->SetSelected(B.p.form->FileList->Items()->Item(Row));
    EXPECT_TRUE(B.perform(eLOADSELECTEDTEXT));
    WideString Said;
    B.p.answerMessage(Said);
    B.p.dwellOn(Play);
    B.desk.advance(200);
    EXPECT_EQ(Said.rfind(u"This cannot be played: " +
                             lumivox::ansiToWide(B.p.form->FileList->Items()->Item(Row)->Caption()),
                         0),
              0u)
        << lumivox::toUtf8(Said);
    EXPECT_EQ(B.player().playState(), PlayState::Stopped);
  }
  // No row chosen: nothing loaded, no harm done.
  B.p.form->FileList->SetSelected(nullptr);
  EXPECT_TRUE(B.perform(eLOADSELECTEDTEXT));
}

} // namespace
