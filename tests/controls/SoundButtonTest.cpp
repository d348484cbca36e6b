/*
 * Checks which sound the two buttons ask for when the pointer enters them, without playing any.
 * RecordingPlayer puts its own functions in place of the current sound player and writes down each
 * request, while Desk moves the pointer over a placed button. TKqBitBtn looks for a .spx file in
 * the program folder and TWavButton for a wave file in the current folder, both by the bare name
 * in WawFile. The player is one shared setting, so each test puts the old one back.
 */
#include "controls/KqBitBtn.h"
#include "controls/WavButton.h"

#include "GazeFolder.h"
#include "SettingsFolder.h"
#include "support/Desk.h"

#include "platform/os/Sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::GazeFolder;
using lumivox::test::ProgramFolder;
namespace fs = std::filesystem;

namespace {

// Installs a player that records what it is asked to play.
class RecordingPlayer {
public:
  RecordingPlayer()
  {
    lumivox::SoundPlayer player;
    // Both functions hold this, so the object must stay in place while it is installed; a copy
    // would still record into the first one.
    player.playWave = [this](const fs::path& file, bool async) {
      waves.push_back(file.string() + (async ? " async" : " sync"));
      return true;
    };
    player.playSpeex = [this](const fs::path& file) {
      speex.push_back(file);
      return true;
    };
    m_previous = lumivox::setSoundPlayer(player);
  }
  // Puts back the player that was installed before, so nested recorders must end in the reverse
  // order of their making.
  ~RecordingPlayer() { lumivox::setSoundPlayer(m_previous); }
  RecordingPlayer(const RecordingPlayer&) = delete;
  RecordingPlayer& operator=(const RecordingPlayer&) = delete;

  std::vector<std::string> waves;
  std::vector<fs::path> speex;

private:
  lumivox::SoundPlayer m_previous;
};

} // namespace

TEST(TKqBitBtn, PlaysTheSpeexFileOfTheProgramFolderNamedAfterWawFile)
{
  struct Case {
    const char* what;
    AnsiString wawFile;
    bool plays;
  } cases[] = {
      {"a wave file in another folder", "sounds\\hello.wav", true},
      {"a Windows path", "c:\\elsewhere\\hello.wav", true},
      {"no extension", "hello", true},
      {"another letter case", "HELLO.WAV", true},
      {"a stem with no recording", "goodbye.wav", false},
      {"nothing named", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    ProgramFolder program;
    program.dir().write("hello.spx", "Speex");
    // A file of the same name in the other folder shows which of the two is searched.
    folder.dir().write("hello.spx", "not the one");
    RecordingPlayer player;
    // Made after the player, so the desk and its button are gone before the old player returns.
    Desk desk;
    auto* button = desk.place<TKqBitBtn>(0, 0, 100, 40);
    button->WawFile = c.wawFile;
    int mouseEnters = 0;
    button->OnMouseEnter = [&](TObject*) { ++mouseEnters; };
    desk.moveTo(button);
    if (c.plays)
      EXPECT_EQ(player.speex, std::vector<fs::path>{program.dir() / "hello.spx"});
    else
      EXPECT_TRUE(player.speex.empty());
    EXPECT_TRUE(player.waves.empty());
    EXPECT_EQ(mouseEnters, 0) << "the entry stops at the button";
    desk.moveTo(500, 500);
    desk.moveTo(button);
    EXPECT_EQ(player.speex.size(), c.plays ? 2u : 0u) << "every entry plays anew";
  }
}

TEST(TWavButton, PlaysItsWaveFileWithoutWaitingAndSkipsAMissingOne)
{
  struct Case {
    const char* what;
    AnsiString wawFile;
    std::vector<std::string> played;
  } cases[] = {
      {"a file in the current folder", "ding.wav", {"ding.wav async"}},
      {"another letter case", "DING.WAV", {"ding.wav async"}},
      {"a Windows path", "c:\\ding.wav", {"ding.wav async"}},
      {"a missing file", "gone.wav", {}},
      {"nothing named", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazeFolder folder;
    folder.dir().write("ding.wav", "RIFF");
    RecordingPlayer player;
    Desk desk;
    auto* button = desk.place<TWavButton>(0, 0, 100, 40);
    button->WawFile = c.wawFile;
    desk.moveTo(button);
    EXPECT_EQ(player.waves, c.played);
  }
}

TEST(TWavButton, ASoundThatCannotBePlayedIsSkippedQuietly)
{
  GazeFolder folder;
  folder.dir().write("ding.wav", "RIFF");
  lumivox::SoundPlayer failing;
  failing.playWave = [](const fs::path&, bool) -> bool { throw std::runtime_error("no device"); };
  const lumivox::SoundPlayer previous = lumivox::setSoundPlayer(failing);
  Desk desk;
  auto* button = desk.place<TWavButton>(0, 0, 100, 40);
  button->WawFile = "ding.wav";
  int clicks = 0;
  button->OnClick = [&](TObject*) { ++clicks; };
  desk.click(button);
  // The second click meets a player with no functions set. Moving away first makes that click a
  // new entry, so the sound is asked for again.
  lumivox::setSoundPlayer(lumivox::SoundPlayer{});
  desk.moveTo(500, 500);
  desk.click(button);
  lumivox::setSoundPlayer(previous);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(desk.boxes().empty());
}
