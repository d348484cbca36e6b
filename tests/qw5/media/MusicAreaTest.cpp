/*
 * Drives the music area of a main window through events and dwell presses, then checks what the
 * user would see or hear: list rows, pane lines, player state and recorded samples. Song files and
 * "musiclist.xml" are made first, since scanning and loading read them from the work folder. Tests
 * that press buttons also fill the layout globals before the window is shown. Messages are armed
 * with a reply before the step that raises them. Playback moves on the desk's clock, so sound and
 * pane are read after that clock has been advanced.
 */
#include "MediaBench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumivox::media::PlayState;
using lumivox::qw5::MediaArea;
using namespace lumivox::test;
using Rows = std::vector<std::string>;

// The music folder of the listing tests: two songs of one artist (found in
// this order), a song without tags, files that are no songs, and damaged ones.
void makeMusicFolder(MediaBench& B)
{
  const auto M = B.musicFolder();
  // The tags are given title first, then artist, while a row shows artist, title and file name:
  // this song appears as "Anna|Moon|b.mp3".
  makeMp3(M / "b.mp3", 0.3, {"Moon", "Anna", "", ""});
  makeMp3(M / "d.mp3", 0.3, {"Alpha", "Anna", "", ""});
  makeMp3(M / "a.mp3", 0.3, {"Zebra", "Bo", "", ""});
  // Without tags the file name stands in for artist and title, so all three columns read "c.MP3".
  // The capital extension also checks that songs are found whatever its case.
  makeMp3(M / "c.MP3", 0.3);
  writeBytes(M / "empty.mp3", "");
  writeBytes(M / "noise.mp3", std::string(3000, '\xAB'));
  writeBytes(M / "notes.txt", "no song\n");
  writeBytes(M / ".hidden.mp3", "");
  // A folder that carries a song's extension: matching on the name alone would list it.
  std::filesystem::create_directories(M / "folder.mp3");
}

TEST(MusicArea, TheScanListsTheSongsByArtistAndTheFourOrdersSortThem)
{
  MediaBench B;
  makeMusicFolder(B);
  EXPECT_TRUE(B.perform(eLOADFILELIST, "MUSIC"));
  EXPECT_EQ(B.p.form->documents().CurrentFolder, "MUSIC");
  EXPECT_EQ(B.p.form->documents().CurrentExtension, "MP3");
  auto* List = B.p.form->MusicList;
  // Damaged and empty files are listed by their names; the rest is left out.
  const Rows ByArtist = {"Anna|Moon|b.mp3",
                         "Anna|Alpha|d.mp3",
                         "Bo|Zebra|a.mp3",
                         "c.MP3|c.MP3|c.MP3",
                         "empty.mp3|empty.mp3|empty.mp3",
                         "noise.mp3|noise.mp3|noise.mp3"};
  EXPECT_EQ(MediaBench::rows(List), ByArtist);
  // The scan leaves the first row selected. The helper joins only the first two columns, so the
  // file name is absent here.
  EXPECT_EQ(MediaBench::selected(List), "Anna|Moon");
  // Equal artists keep the order found, so Moon (b.mp3) precedes Alpha (d.mp3) from A to Z, and Z
  // to A is the exact reverse. Capitals sort before small letters: Zebra comes before c.MP3 in
  // title order.
  struct Case {
    Tevent event;
    Rows rows;
  } Cases[] = {
      {eSORTMUSICARTISTZTOA,
       {"noise.mp3|noise.mp3|noise.mp3", "empty.mp3|empty.mp3|empty.mp3", "c.MP3|c.MP3|c.MP3",
        "Bo|Zebra|a.mp3", "Anna|Alpha|d.mp3", "Anna|Moon|b.mp3"}},
      {eSORTMUSICTITLEATOZ,
       {"Anna|Alpha|d.mp3", "Anna|Moon|b.mp3", "Bo|Zebra|a.mp3", "c.MP3|c.MP3|c.MP3",
        "empty.mp3|empty.mp3|empty.mp3", "noise.mp3|noise.mp3|noise.mp3"}},
      {eSORTMUSICTITLEZTOA,
       {"noise.mp3|noise.mp3|noise.mp3", "empty.mp3|empty.mp3|empty.mp3", "c.MP3|c.MP3|c.MP3",
        "Bo|Zebra|a.mp3", "Anna|Moon|b.mp3", "Anna|Alpha|d.mp3"}},
      {eSORTMUSICARTISTATOZ, ByArtist},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.event);
    EXPECT_TRUE(B.perform(C.event));
    EXPECT_EQ(MediaBench::rows(List), C.rows);
    // Each sort puts the selection on the new first row instead of following the song selected
    // before. From Z to A that is noise.mp3, although Moon was selected until then.
    EXPECT_EQ(List->Selected(), List->Items()->Item(0));
  }
}

TEST(MusicArea, AnEmptyOrMissingMusicFolderSaysNoFileFoundAndKeepsTheOldRows)
{
  MediaBench B;
  WideString Said;
  B.p.answerMessage(Said);
  // The test has not asked for the music folder yet, and it is that helper which creates it. The
  // second half below has the folder, but emptied.
  EXPECT_FALSE(B.perform(eLOADFILELIST, "MUSIC"));
  EXPECT_EQ(Said, u"No file found");

  makeMp3(B.musicFolder() / "one.mp3", 0.2, {"One", "Ann", "", ""});
  EXPECT_TRUE(B.perform(eLOADFILELIST, "MUSIC"));
  std::filesystem::remove(B.musicFolder() / "one.mp3");
  B.p.answerMessage(Said);
  EXPECT_FALSE(B.perform(eLOADFILELIST, "MUSIC"));
  // A failed scan leaves the list alone, so the row stays although its file has been removed.
  EXPECT_EQ(MediaBench::rows(B.p.form->MusicList), Rows{"Ann|One|one.mp3"});
  // Sorting nothing new changes nothing and stops nothing.
  EXPECT_TRUE(B.perform(eSORTMUSICTITLEZTOA));
}

// A search selects the row that shows the first song found, in whatever
// order the list shows the songs; the input is emptied either way.
TEST(MusicArea, ASearchSelectsTheRowOfTheSongFoundInAnyOrder)
{
  MediaBench B;
  makeMusicFolder(B);
  B.perform(eLOADFILELIST, "MUSIC");
  auto* List = B.p.form->MusicList;
  // The search runs in artist order, not in the order shown. From Z to A the list shows Alpha
  // above Moon, yet "nna" selects Moon, the first Anna by artist. Text that is not found, or is
  // only blanks, leaves the selection where it was.
  struct Case {
    Tevent order;
    Tevent search;
    const char* typed;
    const char* selected;
  } Cases[] = {
      {eSORTMUSICARTISTATOZ, eMUSICSEARCHBYTITLE, "zeb", "Bo|Zebra"},
      {eSORTMUSICTITLEZTOA, eMUSICSEARCHBYTITLE, "moon", "Anna|Moon"},
      {eSORTMUSICTITLEATOZ, eMUSICSEARCHBYARTIST, "BO", "Bo|Zebra"},
      {eSORTMUSICARTISTZTOA, eMUSICSEARCHBYARTIST, "nna", "Anna|Moon"},    // first in artist order
      {eSORTMUSICARTISTATOZ, eMUSICSEARCHBYTITLE, "c.mp3", "c.MP3|c.MP3"}, // ends the text
      {eSORTMUSICARTISTATOZ, eMUSICSEARCHBYTITLE, "nothing like it", "Anna|Moon"},
      {eSORTMUSICARTISTATOZ, eMUSICSEARCHBYTITLE, "   ", "Anna|Moon"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.typed);
    // Sorting first moves the selection to the first row, so a search that finds nothing has a
    // known row to stay on: "Anna|Moon" from A to Z.
    B.perform(C.order);
    B.p.form->Input->SetText(C.typed);
    EXPECT_TRUE(B.perform(C.search));
    EXPECT_EQ(MediaBench::selected(List), C.selected);
    EXPECT_EQ(B.p.form->Input->GetText(), "");
  }
  // Only while the music folder is the one listed.
  B.p.form->documents().CurrentFolder = "text";
  // The same text selected "Bo|Zebra" in the first case. With another folder current the selection
  // must stay on "Anna|Moon", while the input is still emptied.
  B.p.form->Input->SetText("zeb");
  B.perform(eSORTMUSICARTISTATOZ);
  EXPECT_TRUE(B.perform(eMUSICSEARCHBYTITLE));
  EXPECT_EQ(MediaBench::selected(List), "Anna|Moon");
  EXPECT_EQ(B.p.form->Input->GetText(), "");
}

TEST(MusicArea, ContainsTextFoldsOnlyTheCapitalsOfAToZ)
{
  // Letters outside A to Z must match exactly. "CAFé" is found in "Café" because only C, A and F
  // differ in case, but "CAFÉ" is not, as É and é count as different letters.
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    bool found;
  } Cases[] = {
      {u"Yellow Submarine", u"marine", true},
      {u"Yellow Submarine", u"yELLOW sUBMARINE", true},
      {u"Sub", u"Submarine", false},
      {u"Café", u"CAFÉ", false},
      {u"CAFÉ", u"café", false},
      {u"Café", u"cafÉ", false},
      {u"Café", u"CAFé", true},
      {u"", u"", true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(lumivox::toUtf8(C.text) + " / " + lumivox::toUtf8(C.pattern));
    EXPECT_EQ(MediaArea::containsText(C.text, C.pattern), C.found);
  }
}

// Builds the bytes of a music list: a FILES root with one FILE for each path, in the order given.
// It serves both as input and as the exact content expected after saving, so a change of format or
// order shows up in the comparisons. No paths give a root without children.
std::string musicListFile(const std::vector<std::filesystem::path>& Paths)
{
  lumivox::xml::Document Doc;
  auto Root = Doc.createRoot("FILES");
  for (const auto& P : Paths)
    Root.addChild("FILE").setText(lumivox::fromUtf8(P.string()));
  return Doc.saveToBytes();
}

// The user's music list: the selected row added or removed, shown, handed to
// the player and written to "musiclist.xml", the last removal too.
TEST(MusicArea, AddingAndRemovingSongsKeepsTheMusicListFileAlsoWhenItEmpties)
{
  const std::vector<std::string> Empty;
  std::string Saved;
  {
    MediaBench B;
    makeMusicFolder(B);
    B.perform(eLOADFILELIST, "MUSIC");
    auto* List = B.p.form->MusicList;
    // Nothing chosen: nothing added, and no harm done.
    List->SetSelected(nullptr);
    // The event counts as handled even with no row selected, but it must not create the file.
    EXPECT_TRUE(B.perform(eMUSICMODIFYLIST));
    EXPECT_FALSE(B.p.folders.workFileExists("musiclist.xml"));

    List->SetSelected(List->Items()->Item(2)); // Bo, Zebra
    EXPECT_TRUE(B.perform(eMUSICMODIFYLIST));
    List->SetSelected(List->Items()->Item(0)); // Anna, Moon
    EXPECT_TRUE(B.perform(eMUSICMODIFYLIST));
    EXPECT_TRUE(B.perform(eMUSICMODIFYLIST)); // already there
    const auto M = B.musicFolder();
    // The file keeps the order of adding, Zebra (a.mp3) before Moon (b.mp3), not the order of the
    // folder list. Adding Moon a second time leaves two entries.
    EXPECT_EQ(B.p.folders.readWorkFile("musiclist.xml"), musicListFile({M / "a.mp3", M / "b.mp3"}));
    EXPECT_EQ(MediaBench::rows(B.p.form->MP3ListWin), (Rows{"a.mp3", "b.mp3"}));
    EXPECT_EQ(B.p.form->MP3ListWin->Selected()->Caption(), "b.mp3");
    EXPECT_EQ(MediaBench::lines(B.p.form->MP3InfoWin), (Rows{"a.mp3", "b.mp3"}));
    // The player is given the whole list after each change. If it were appended to the old one,
    // the count would exceed 2.
    EXPECT_EQ(B.player().currentPlaylist().count(), 2);

    EXPECT_TRUE(B.perform(eMUSICMODIFYLISTREMOVE)); // Moon
    List->SetSelected(List->Items()->Item(2));
    EXPECT_TRUE(B.perform(eMUSICMODIFYLISTREMOVE)); // Zebra, the last one
    EXPECT_TRUE(B.perform(eMUSICMODIFYLISTREMOVE)); // not there
    EXPECT_TRUE(B.media().musicFiles().empty());
    EXPECT_EQ(MediaBench::rows(B.p.form->MP3ListWin), Empty);
    EXPECT_EQ(MediaBench::lines(B.p.form->MP3InfoWin), Rows{"The music list is empty!"});
    Saved = B.p.folders.readWorkFile("musiclist.xml");
    // Removing the last song writes an empty root. If the file were left as it was, the removed
    // song would come back at the next start.
    EXPECT_EQ(Saved, musicListFile({}));
    // The next start finds it empty.
    B.media().loadMusicFiles();
    EXPECT_TRUE(B.media().musicFiles().empty());
  }
}

TEST(MusicArea, TheMusicListReadAtStartKeepsTheFilesThatAreThere)
{
  MediaBench B;
  const auto M = B.musicFolder();
  makeMp3(M / "here.mp3", 0.2);
  // Paths that do not exist are dropped without a word, and so is a file with another root. Only
  // XML that cannot be read raises a message, hence the flag in the last column.
  struct Case {
    const char* what;
    std::string file;
    std::vector<WideString> kept;
    bool told;
  } Cases[] = {
      {"a file gone, one there",
       musicListFile({M / "gone.mp3", M / "here.mp3", "x"}),
       {lumivox::fromUtf8((M / "here.mp3").string())},
       false},
      {"another root", "<?xml version=\"1.0\"?><LIST><FILE>a</FILE></LIST>", {}, false},
      {"damaged", "<?xml version=\"1.0\"?><FILES><FILE>", {}, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    B.p.folders.writeWorkFile("musiclist.xml", C.file);
    WideString Said;
    if (C.told)
      B.p.answerMessage(Said);
    B.p.form->loadMusicFiles();
    EXPECT_EQ(B.media().musicFiles(), C.kept);
    EXPECT_EQ(!Said.empty(), C.told);
    // The file stays as the user had it.
    EXPECT_EQ(B.p.folders.readWorkFile("musiclist.xml"), C.file);
  }
}

// The music state of a layout: the information pane, and the play controls
// on the buttons the pane leaves.
void musicState()
{
  // The layout and buttons are globals, so this has to run before the window is shown on state 0.
  layouts[0] = wsMUSIC;
  // The position in this array is the cell number, and the Cell values below must agree with it:
  // eMUSICPLAY at index 3 is Play. Cells 0 and 1 stay without an event for the pane.
  const Tevent Events[] = {eNONE,       eNONE,          eMUSICLOADLIST,   eMUSICPLAY,
                           eMUSICPAUSE, eMUSICSTOP,     eMUSICNEXT,       eMUSICPREVIOUS,
                           eNONE,       eMUSICVOLUMEUP, eMUSICVOLUMEDOWN, eNONE};
  for (int k = 0; k < 12; ++k)
    if (Events[k] != eNONE)
      states[0][k] = eventButton(Events[k], -1, -1);
}
enum Cell { LoadList = 2, Play, Pause, Stop, Next, Previous, VolumeUp = 9, VolumeDown };

TEST(MusicArea, TheMusicListPlaysAtTheChosenVolumeAndIsSteppedByDwell)
{
  MediaBench B;
  const auto M = B.musicFolder();
  // Six seconds give the "00:06" expected in the pane.
  const auto One = makeMp3(M / "one.mp3", 6.0, {"First song", "Ann", "", ""});
  const auto Two = makeMp3(M / "two.mp3", 6.0, {"Second song", "Bob", "", ""});
  B.p.folders.writeWorkFile("musiclist.xml", musicListFile({One, Two}));
  B.p.form->loadMusicFiles();
  musicState();
  B.show();
  auto* Info = B.p.form->MP3InfoWin;
  ASSERT_TRUE(Info->Visible());

  B.p.dwellOn(LoadList);
  B.p.dwellOn(LoadList); // loaded again: still each song once
  EXPECT_EQ(B.player().currentPlaylist().count(), 2);
  EXPECT_EQ(B.player().playState(), PlayState::Playing);
  B.desk.advance(100);
  EXPECT_EQ(MediaBench::lines(Info), (Rows{"First song", "Ann", "First song", "00:06"}));

  // At the level of the setting: 4 is full, one step down is 0xDDDD.
  std::size_t From = B.framesPlayed();
  // Only samples after the frame count just taken are measured, so louder sound from before a
  // volume step cannot hide its effect.
  B.desk.advance(400);
  EXPECT_NEAR(B.peak(From), 16384, 16384 * 0.06);
  B.p.dwellOn(VolumeDown);
  EXPECT_EQ(B.p.form->Volume->Default, 3);
  From = B.framesPlayed();
  B.desk.advance(300);
  // 0xDDDD / 65535 is about 0.867, so a peak near 14200 is expected. The margin of about 983 ends
  // at 15183, still below the full level of 16384, so an unchanged volume would fail.
  EXPECT_NEAR(B.peak(From), 16384 * (0xDDDD / 65535.0), 16384 * 0.06);
  B.p.dwellOn(VolumeUp);
  EXPECT_EQ(B.p.form->Volume->Default, 4); // the top level is reached again
  B.p.dwellOn(VolumeUp);
  EXPECT_EQ(B.p.form->Volume->Default, 4);

  B.p.dwellOn(Next);
  EXPECT_EQ(B.player().playState(), PlayState::Playing);
  B.desk.advance(100);
  EXPECT_EQ(MediaBench::lines(Info), (Rows{"Second song", "Bob", "Second song", "00:06"}));
  B.p.dwellOn(Next); // the last song: it stops, there is no next
  EXPECT_EQ(B.player().playState(), PlayState::Stopped);
  // From the stop at the end of the list, Previous goes back to the first song and starts it
  // without Play.
  B.p.dwellOn(Previous);
  B.desk.advance(100);
  EXPECT_EQ(B.player().playState(), PlayState::Playing);
  EXPECT_EQ(MediaBench::lines(Info), (Rows{"First song", "Ann", "First song", "00:06"}));

  B.p.dwellOn(Pause);
  EXPECT_EQ(B.player().playState(), PlayState::Paused);
  B.p.dwellOn(Pause); // paused already: nothing
  EXPECT_EQ(B.player().playState(), PlayState::Paused);
  B.p.dwellOn(Play);
  EXPECT_EQ(B.player().playState(), PlayState::Playing);
  B.p.dwellOn(Play); // playing already: nothing
  B.p.dwellOn(Stop);
  EXPECT_EQ(B.player().playState(), PlayState::Stopped);
  From = B.framesPlayed();
  B.desk.advance(500);
  // The frame count itself must stand still: after a stop no frames reach the driver, not even
  // silent ones.
  EXPECT_EQ(B.framesPlayed(), From); // silence after stop
  B.p.dwellOn(Play);
  EXPECT_EQ(B.player().playState(), PlayState::Playing);
}

TEST(MusicArea, TheVolumeStepsStayWithinTheFiveLevels)
{
  struct Case {
    int from;
    Tevent step;
    int to;
  } Cases[] = {{4, eMUSICVOLUMEUP, 4},   {3, eMUSICVOLUMEUP, 4},   {0, eMUSICVOLUMEUP, 1},
               {4, eMUSICVOLUMEDOWN, 3}, {1, eMUSICVOLUMEDOWN, 0}, {0, eMUSICVOLUMEDOWN, 0}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::to_string(C.from) + " " + std::to_string(C.step));
    MediaBench B;
    B.p.form->Volume->SetValue(C.from);
    EXPECT_TRUE(B.perform(C.step));
    EXPECT_EQ(B.p.form->Volume->Default, C.to);
    // The index is the volume level: 0 is mute, 4 is full gain, and level 2 is 0x8888 / 65535,
    // about 0.533.
    static const double Gains[] = {0, 0x4444 / 65535.0, 0x8888 / 65535.0, 0xDDDD / 65535.0, 1};
    // At either end the step changes nothing, so the gain is compared only when the level moves,
    // for example from 3 to 4, where 1 is expected.
    if (C.from != C.to) {
      EXPECT_NEAR(lumivox::audioGainLeft(), Gains[C.to], 1e-3);
    }
  }
}

TEST(MusicArea, AnEmptyMusicListIsSaidInThePaneAndPlayingNothingIsHarmless)
{
  MediaBench B;
  musicState();
  B.show();
  B.p.dwellOn(LoadList);
  // Loading an empty list has its own wording, different from the text shown when the last song is
  // removed.
  EXPECT_EQ(MediaBench::lines(B.p.form->MP3InfoWin), Rows{"Music list is empty!"});
  for (int k : {Play, Pause, Stop, Next, Previous})
    B.p.dwellOn(k);
  EXPECT_EQ(B.player().playState(), PlayState::Undefined);
  // The entry of an empty music list, and of one with no row selected.
  B.p.form->documents().CurrentFolder = "MUSIC";
  // With no rows there is no selection, yet the event succeeds and clears the pane, taking the
  // earlier message with it.
  EXPECT_TRUE(B.perform(eLOADSELECTEDTEXT));
  EXPECT_TRUE(MediaBench::lines(B.p.form->MP3InfoWin).empty());
}

TEST(MusicArea, ADamagedSongInTheListIsToldByGazeMessageAndTheNextOnePlays)
{
  MediaBench B;
  const auto M = B.musicFolder();
  const auto Bad = writeBytes(M / "bad.mp3", std::string(4000, '\xAB'));
  const auto Good = makeMp3(M / "good.mp3", 1.0, {"Good", "", "", ""});
  B.p.folders.writeWorkFile("musiclist.xml", musicListFile({Bad, Good}));
  B.p.form->loadMusicFiles();
  musicState();
  B.show();
  WideString Said;
  B.p.answerMessage(Said);
  B.p.dwellOn(LoadList);
  B.desk.advance(200);
  // Only the start of the message is compared, since the reason follows the file name.
  EXPECT_EQ(Said.rfind(u"This cannot be played: bad.mp3: ", 0), 0u) << lumivox::toUtf8(Said);
  // Playback stops at the damaged song instead of skipping it; the good one starts when Next is
  // pressed.
  EXPECT_EQ(B.player().playState(), PlayState::Stopped);
  B.p.dwellOn(Next);
  EXPECT_EQ(B.player().playState(), PlayState::Playing);
  EXPECT_EQ(B.player().currentMedia()->name(), u"Good");
}

// Choosing a row of the music folder shows its artist in the pane.
TEST(MusicArea, TheSelectedEntryOfTheMusicFolderShowsItsArtist)
{
  MediaBench B;
  makeMusicFolder(B);
  B.perform(eLOADFILELIST, "MUSIC");
  // Row 2 in artist order is "Bo|Zebra|a.mp3", so the pane must hold the single line "Bo", without
  // title or file name.
  B.p.form->MusicList->SetSelected(B.p.form->MusicList->Items()->Item(2));
  EXPECT_TRUE(B.perform(eLOADSELECTEDTEXT));
  EXPECT_EQ(MediaBench::lines(B.p.form->MP3InfoWin), Rows{"Bo"});
}

} // namespace
