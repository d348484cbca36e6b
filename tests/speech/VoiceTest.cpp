/*
 * Drives a TVoice over a small recorded voice in a temporary folder and checks which index it
 * loads, what it plays and what it passes to an outside voice. Playing goes through replaceable
 * functions that note the request in played and make no sound, and the mount table is a string set
 * by the test. The outside engines are scripted fakes in two slots, SAPI5 first and SAPI4 second.
 * Waits are measured on the clock of desk.
 */
#include "speech/Voice.h"

#include "FakeSpeechEngine.h"
#include "controls/ComponentLog.h"
#include "platform/backend/Clipboard.h"
#include "platform/vcl/Timer.h"
#include "speech/SAPI4unit.h"
#include "speech/SAPI5unit.h"
#include "speech/VoiceFolder.h"
#include "support/Desk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;
using lumivox::test::Desk;
using lumivox::test::ScriptedSlots;
using lumivox::test::TempDir;

namespace {

// Pairs of a word and its recording number, closed by "#". "hej" is thus ord17.wav; 19 is left
// out, which leaves a gap in the numbering.
const char* const kIndex = "hej 17 verden 18 to 20 og 21 fyrre 22 tre 23 komma 24 f.eks. 25 #";

class VoiceFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The players are in place before the voice is made and are put back after it is destroyed,
    // because these lambdas point into the fixture.
    m_oldPlayers =
        lumivox::setRecordingPlayers({[this](const AnsiString& F) { return record("wave", F); },
                                      [this](const AnsiString& F) { return record("speex", F); },
                                      [this] { played.push_back("beep"); }});
    m_oldMounts = lumivox::setMountTableReader([this] { return mounts; });
    voice = std::make_unique<TVoice>(nullptr);
    voice->OnLoadFailed = [this](TObject*, const AnsiString& File) { failed.push_back(File); };
    voice->OnAfterLoad = [this](TObject*) { ++afterLoads; };
    VoiceFolder.clear();
    VoiceMode = 0;
  }

  void TearDown() override
  {
    voice.reset();
    lumivox::setRecordingPlayers(m_oldPlayers);
    lumivox::setMountTableReader(m_oldMounts);
    VoiceFolder.clear();
    VoiceMode = 0;
  }

  // Takes the place of a player: notes the file, lets onPlay act in the middle of the reading,
  // then returns playResult as the outcome. "./voice/x.wav" becomes "voice/x.wav", and the
  // temporary folder is cut off, so relative and absolute voice paths compare alike.
  bool record(const char* Kind, const AnsiString& File)
  {
    std::string Rel = fs::path(File).lexically_normal().string();
    const std::string Root = dir.path().string() + "/";
    if (Rel.rfind(Root, 0) == 0)
      Rel = Rel.substr(Root.size());
    played.push_back(std::string(Kind) + " " + Rel);
    if (onPlay)
      onPlay(Rel);
    return playResult;
  }

  // A file of the voice (an empty recording will do).
  void touch(const fs::path& Rel, const std::string& Bytes = "")
  {
    fs::create_directories((dir.path() / Rel).parent_path());
    dir.write(Rel.string(), Bytes);
  }

  // A wave voice under Base with recordings of the given files.
  void waveVoice(const fs::path& Base, const std::string& Index = kIndex)
  {
    touch(Base / "voice/wordidx.dat", Index);
    for (int Word : {17, 18, 20, 21, 22, 23, 24, 25})
      touch(Base / ("voice/words/ord1-500/ord" + std::to_string(Word) + ".wav"));
    // Character recordings are named by character code: 53 is '5', and 120 to 122 are 'x', 'y' and
    // 'z'.
    for (int C : {53, 120, 121, 122})
      touch(Base / ("voice/chars/char" + std::to_string(C) + ".wav"));
    touch(Base / "voice/sentences/sentence1.wav");
  }

  // The order of these members matters: cwd is built from dir.path(), so dir must come first and
  // is destroyed later.
  TempDir dir;
  lumivox::test::CurrentDir cwd{dir.path()};
  Desk desk;
  ScriptedSlots slots;
  std::string mounts;
  std::unique_ptr<TVoice> voice;
  std::vector<std::string> played;
  std::vector<AnsiString> failed;
  int afterLoads = 0;
  bool playResult = true;
  std::function<void(const std::string&)> onPlay;

private:
  lumivox::RecordingPlayers m_oldPlayers;
  lumivox::MountTableReader m_oldMounts;
};

std::vector<std::string> words(std::initializer_list<int> Numbers)
{
  std::vector<std::string> Out;
  for (int N : Numbers)
    Out.push_back("wave voice/words/ord1-500/ord" + std::to_string(N) + ".wav");
  return Out;
}

} // namespace

// ---- Loading ------------------------------------------------------------------

using TVoiceLoad = VoiceFixture;

TEST_F(TVoiceLoad, AWaveVoiceInTheCurrentFolderIsFoundAndItsWordsPlayed)
{
  waveVoice(".");
  voice->Load();
  EXPECT_TRUE(failed.empty());
  EXPECT_EQ(afterLoads, 1);
  EXPECT_TRUE(voice->DigitizedIsLoaded());
  EXPECT_TRUE(voice->DigitizedVoiceFound());
  EXPECT_EQ(voice->DigitizedMode, 1);
  // A folder's numbers run one below its name: 499 is the last in ord1-500, and 500 already
  // belongs to ord501-1000.
  EXPECT_EQ(WordRecordingPath(499), "./voice/words/ord1-500/ord499.wav");
  EXPECT_EQ(WordRecordingPath(500), "./voice/words/ord501-1000/ord500.wav");
  EXPECT_EQ(CharRecordingPath(230), "./voice/chars/char230.wav");
}

TEST_F(TVoiceLoad, AnIndexOfOnlyTheEndMarkLoadsAVoiceWithoutWords)
{
  // The file is complete, so the load succeeds, but with no word in it DigitizedVoiceFound stays
  // false. The two flags answer different questions.
  touch("voice/wordidx.dat", "#\n");
  voice->Load();
  EXPECT_TRUE(voice->DigitizedIsLoaded());
  EXPECT_FALSE(voice->DigitizedVoiceFound());
}

TEST_F(TVoiceLoad, AFemaleVoiceIsLookedForInItsOwnFolderOnly)
{
  // Only SpeexM exists while the female voice needs SpeexK, so the load fails and names the index
  // it wanted. OnAfterLoad follows a failed load too, so it is no sign of success.
  touch("voice/SpeexM/wordidx.dat", kIndex);
  voice->VoiceGender = vgFEMALE;
  voice->Load();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], "./voice/SpeexK/wordidx.dat");
  EXPECT_EQ(afterLoads, 1);
  EXPECT_FALSE(voice->DigitizedIsLoaded());
}

TEST_F(TVoiceLoad, NoVoiceAnywhereReportsAnEmptyFileName)
{
  voice->Load();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], "");
  EXPECT_EQ(afterLoads, 1);
}

TEST_F(TVoiceLoad, ADamagedIndexIsAFailedLoadThatKeepsTheVoiceLoadedBefore)
{
  waveVoice(".");
  voice->Load();
  ASSERT_TRUE(voice->DigitizedIsLoaded());
  // "hej 17" is valid and precedes the bad number -4, so filling the live table while reading
  // would already have damaged it. "verden" must still be at 18 and playable.
  touch("voice/wordidx.dat", "hej 17 ny -4 #");
  voice->Load();
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], "./voice/wordidx.dat");
  EXPECT_EQ(afterLoads, 2);
  EXPECT_EQ(voice->WordIndex[18], "verden");
  voice->say("verden", false);
  EXPECT_EQ(played, words({18}));
}

TEST_F(TVoiceLoad, AReloadForgetsTheWordsOfTheEarlierVoice)
{
  waveVoice(".");
  voice->Load();
  touch("voice/wordidx.dat", "hej 17 #");
  voice->Load();
  EXPECT_TRUE(failed.empty());
  // The table is indexed by recording number, so a highest number of 17 gives 18 entries. "verden"
  // at 18 is gone and counts as unknown.
  ASSERT_EQ(voice->WordIndex.size(), 18u);
  voice->SayUnknown = sayBeep;
  voice->say("verden", false);
  EXPECT_EQ(played, std::vector<std::string>{"beep"});
}

TEST_F(TVoiceLoad, AVoiceOnACdWinsOverOneOnTheNetworkAndHomeStaysTheCurrentFolder)
{
  waveVoice("cd");
  waveVoice("net");
  mounts = "/dev/sr0 " + (dir.path() / "cd").string() + " iso9660 ro 0 0\n" + "srv:/x " +
           (dir.path() / "net").string() + " nfs rw 0 0\n";
  voice->TryLoadFromNet = true;
  // Shows that the network voice can be found too, so the CD wins by precedence and not for lack
  // of a rival.
  EXPECT_EQ(voice->VoiceIsOnNet(), (dir.path() / "net").string());
  voice->Load();
  EXPECT_EQ(voice->Path, (dir.path() / "cd").string());
  EXPECT_EQ(voice->HomePath(), ".");
  EXPECT_FALSE(voice->VoiceIsOnHD());
  EXPECT_TRUE(voice->DigitizedIsLoaded());
}

TEST_F(TVoiceLoad, TheVolumesAreNotSearchedWhenTheirFlagsAreOff)
{
  waveVoice("cd");
  mounts = "/dev/sr0 " + (dir.path() / "cd").string() + " iso9660 ro 0 0\n";
  voice->TryLoadFromCD = false;
  EXPECT_EQ(voice->VoiceIsOnCD(), "");
  voice->Load();
  EXPECT_EQ(voice->Path, ".");
  EXPECT_FALSE(voice->DigitizedIsLoaded());
}

TEST_F(TVoiceLoad, RecordingsPlayWithThePlayerOfTheVoiceThatWasLoaded)
{
  waveVoice(".");
  voice->Load();
  // A Speex voice appears but its index is damaged: the wave voice stays.
  touch("voice/SpeexM/wordidx.dat", "hej");
  voice->Load();
  ASSERT_EQ(failed.size(), 1u);
  // DigitizedMode already shows 2 from the failed attempt, although the wave voice is still the
  // loaded one. The player must follow the loaded voice, or "hej" would be noted as speex.
  EXPECT_EQ(voice->DigitizedMode, 2);
  voice->say("hej", false);
  EXPECT_EQ(played, words({17}));
}

// ---- Reading with the recorded voice ------------------------------------------

using TVoiceSay = VoiceFixture;

TEST_F(TVoiceSay, WordsPlayTheirRecordingsAndPunctuationIsSilent)
{
  waveVoice(".");
  voice->Load();
  // say returns once the text is read. The comma and full stop play nothing, yet the full stop is
  // still the last piece taken up, so CurrentlySaying ends on it.
  voice->say("Hej, verden.", false);
  EXPECT_EQ(played, words({17, 18}));
  EXPECT_EQ(voice->State(), vsSTOPPED);
  EXPECT_EQ(voice->CurrentlySaying(), ".");
}

TEST_F(TVoiceSay, ANumberIsReadAsNumberWords)
{
  waveVoice(".");
  voice->Load();
  // Danish puts the unit before the ten: 42 is "to og fyrre", recordings 20, 21 and 22.
  voice->say("42", false);
  EXPECT_EQ(played, words({20, 21, 22}));
}

TEST_F(TVoiceSay, TheDigitsAfterTheDecimalPointAreSpelledAfterTheNumber)
{
  waveVoice(".");
  voice->Load();
  voice->SayUnknown = saySpell;
  // "3" gives "tre" (23), the point gives "komma" (24), the 5 plays its character recording
  // char53, and "hej" (17) follows.
  voice->say("3.5 hej", false);
  std::vector<std::string> Expected = words({23, 24});
  Expected.push_back("wave voice/chars/char53.wav");
  Expected.push_back(words({17})[0]);
  EXPECT_EQ(played, Expected);
}

TEST_F(TVoiceSay, UnknownWordsAreTreatedAsSayUnknownAsks)
{
  waveVoice(".");
  voice->Load();
  // "xyz" is not in the index but its letters have recordings, so each mode leaves a different
  // trace. sayIspell adds a sentence before the letters.
  struct Case {
    const char* what;
    Tsayunknown mode;
    std::vector<std::string> expected;
  } Cases[] = {
      {"announced and spelled",
       sayIspell,
       {"wave voice/sentences/sentence1.wav", "wave voice/chars/char120.wav",
        "wave voice/chars/char121.wav", "wave voice/chars/char122.wav"}},
      {"spelled",
       saySpell,
       {"wave voice/chars/char120.wav", "wave voice/chars/char121.wav",
        "wave voice/chars/char122.wav"}},
      {"beeped", sayBeep, {"beep"}},
      {"skipped", sayPause, {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    played.clear();
    voice->SayUnknown = C.mode;
    voice->say("xyz", false);
    EXPECT_EQ(played, C.expected);
  }
}

TEST_F(TVoiceSay, AnUnknownSingleLetterPlaysItsCharacterRecording)
{
  waveVoice(".");
  voice->Load();
  voice->say("x 3D", false);
  EXPECT_EQ(played, std::vector<std::string>{"wave voice/chars/char120.wav"});
}

TEST_F(TVoiceSay, AWordWhoseRecordingFailsGoesToTheOutsideVoice)
{
  waveVoice(".");
  voice->Load();
  // The recorder still notes the file but reports failure, and the word then goes to the
  // clipboard, as no other outside voice has been chosen.
  playResult = false;
  lumivox::backend::setClipboardText("");
  voice->say("hej", false);
  EXPECT_EQ(lumivox::backend::clipboardText(), "hej");
}

TEST_F(TVoiceSay, WithoutARecordedVoiceNothingIsSpokenUntilOneIsLoaded)
{
  lumivox::backend::setClipboardText("");
  // The text is dropped, not kept for later, and the voice is not left busy: after Load, just the
  // new call is heard.
  voice->say("hej", false);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(lumivox::backend::clipboardText(), "");
  waveVoice(".");
  voice->Load();
  voice->say("hej", false);
  EXPECT_EQ(played, words({17}));
}

TEST_F(TVoiceSay, ATextOfferedWhileAReadingRunsIsDropped)
{
  waveVoice(".");
  voice->Load();
  // Offers a second text from inside the player, while the outer say is still on the stack. If it
  // were queued, 18 would follow the two 17s. The call after the reading shows that the refusal
  // ends with it.
  onPlay = [this](const std::string&) {
    if (played.size() == 1)
      voice->say("verden", false);
  };
  voice->say("hej hej", false);
  EXPECT_EQ(played, words({17, 17}));
  played.clear();
  onPlay = nullptr;
  voice->say("verden", false);
  EXPECT_EQ(played, words({18}));
}

TEST_F(TVoiceSay, StopReadingEndsTheReadingBeforeTheNextWord)
{
  waveVoice(".");
  voice->Load();
  onPlay = [this](const std::string&) { voice->StopReading(); };
  voice->say("hej verden hej", false);
  EXPECT_EQ(played, words({17}));
  EXPECT_EQ(voice->State(), vsSTOPPED);
}

TEST_F(TVoiceSay, PauseHoldsTheReadingBetweenWordsUntilResume)
{
  waveVoice(".");
  voice->Load();
  TTimer* Resumer = nullptr;
  onPlay = [&](const std::string&) {
    // Only the first recording pauses; otherwise the second word would pause the reading again and
    // start another timer.
    if (played.size() != 1)
      return;
    voice->Pause();
    Resumer = new TTimer(&desk.form());
    Resumer->SetInterval(500);
    Resumer->OnTimer = [&](TObject*) {
      Resumer->SetEnabled(false);
      EXPECT_EQ(played.size(), 1u); // nothing more played while paused
      voice->Resume();
    };
    Resumer->SetEnabled(true);
  };
  const auto Start = desk.clock().nowMs();
  voice->say("hej verden", false);
  EXPECT_EQ(played, words({17, 18}));
  EXPECT_GE(desk.clock().nowMs() - Start, 500);
}

// ---- The outside voices ---------------------------------------------------------

using TVoiceExternal = VoiceFixture;

TEST_F(TVoiceExternal, TheFirstSlotGetsTheTextEscapedInsideItsMarkup)
{
  voice->Output = sayAllExternal;
  voice->ExternalVoiceIF = soSAPI5;
  // The characters that mean something in the markup become entities, so the text cannot be taken
  // for tags, while CurrentlySaying keeps it as given.
  voice->say("a <b> & \"c\"", false);
  ASSERT_FALSE(slots.sapi5->spoken.empty());
  EXPECT_EQ(slots.sapi5->spoken.back(), "<rate absspeed=\"0\"> <pitch absmiddle=\"0\">a &lt;b&gt; "
                                        "&amp; &quot;c&quot; </pitch> </rate>");
  EXPECT_EQ(voice->CurrentlySaying(), "a <b> & \"c\"");
}

TEST_F(TVoiceExternal, AnEmptyTextStillCarriesTheMarkup)
{
  EXPECT_TRUE(SpeakSAPI5(""));
  EXPECT_EQ(slots.sapi5->spoken.back(),
            "<rate absspeed=\"0\"> <pitch absmiddle=\"0\"> </pitch> </rate>");
}

TEST_F(TVoiceExternal, TheStateFollowsTheFirstSlotsEngine)
{
  voice->Output = sayAllExternal;
  voice->ExternalVoiceIF = soSAPI5;
  // Here State() depends on the engine. At 1000 the fake counts as speaking; at 0, further down,
  // the state becomes vsSTOPPED without any call of StopReading.
  slots.sapi5->speakingPolls = 1000;
  voice->say("hej", false);
  EXPECT_EQ(voice->State(), vsSPEAKING);
  EXPECT_TRUE(voice->Reading());
  voice->Pause();
  EXPECT_EQ(voice->State(), vsPAUSED);
  EXPECT_FALSE(voice->Reading());
  voice->Resume();
  EXPECT_EQ(slots.sapi5->resumes, 1);
  slots.sapi5->speakingPolls = 0;
  EXPECT_EQ(voice->State(), vsSTOPPED);
}

TEST_F(TVoiceExternal, StoppingAnEngineThatNeverFallsSilentReturns)
{
  voice->Output = sayAllExternal;
  voice->ExternalVoiceIF = soSAPI5;
  voice->say("hej", false);
  slots.sapi5->neverSilent = true;
  // Counting restarts here so that the limit covers StopReading alone and not the polls made by
  // say. Waiting for silence must give up after a bounded number of polls, and the mark becomes
  // vsSTOPPED even though the engine never falls silent.
  slots.sapi5->polls = 0;
  voice->StopReading();
  EXPECT_EQ(slots.sapi5->stops, 2); // the say stopped the reading before, too
  EXPECT_LE(slots.sapi5->polls, lumivox::kEngineStopPolls + 5);
  EXPECT_EQ(voice->SpeakingMark, vsSTOPPED);
}

TEST_F(TVoiceExternal, TheStateOfTheRecordedVoiceCreatesNoEngine)
{
  // A difference is compared because engines may have been created before this point. Output keeps
  // its initial value, so the state comes from Pause and Resume alone, and Resume gives vsSPEAKING
  // even with no text under way.
  const int Before = slots.sapi5->created + slots.sapi4->created;
  voice->ExternalVoiceIF = soSAPI5;
  EXPECT_EQ(voice->GetState(), vsSTOPPED);
  voice->Pause();
  EXPECT_EQ(voice->GetState(), vsPAUSED);
  voice->Resume();
  EXPECT_EQ(voice->GetState(), vsSPEAKING);
  EXPECT_EQ(slots.sapi5->created + slots.sapi4->created, Before);
  EXPECT_FALSE(voice->ExternalVoiceCreated);
}

TEST_F(TVoiceExternal, AnUnknownWordWaitsForTheClipboardVoice)
{
  waveVoice(".");
  voice->Load();
  voice->Output = sayUnknownExternal;
  const auto Start = desk.clock().nowMs();
  // "hej" has a recording and "qwerty" goes to the clipboard. The clipboard cannot tell when a
  // text has been spoken, so say waits, here at least 1000 ms of the desk's clock.
  voice->say("hej qwerty", false);
  EXPECT_EQ(lumivox::backend::clipboardText(), "qwerty");
  EXPECT_EQ(played, words({17}));
  EXPECT_GE(desk.clock().nowMs() - Start, 1000);
  EXPECT_FALSE(voice->Reading());
}

TEST_F(TVoiceExternal, TheSecondSlotsEndOfAudioFromItsThreadStopsTheReading)
{
  voice->Output = sayAllExternal;
  voice->ExternalVoiceIF = soSAPI4;
  voice->say("hej", false);
  EXPECT_EQ(voice->GetState(), vsSPEAKING);
  ASSERT_NE(slots.sapi4->live, nullptr);
  lumivox::SpeechEngine* Engine = slots.sapi4->live;
  // join ensures the notice has been given before the checks. SpeakingMark must not change on the
  // engine's thread; GetState, called on the test's thread, takes the notice up.
  std::thread([Engine] { Engine->onAudioStop(); }).join();
  EXPECT_EQ(voice->SpeakingMark, vsSPEAKING); // nothing runs on the engine's thread
  EXPECT_EQ(voice->GetState(), vsSTOPPED);
  EXPECT_FALSE(voice->Reading());
}

TEST_F(TVoiceExternal, SpeakingInTheSecondSlotCreatesNoEngine)
{
  lumivox::resetSpeechSlots(); // forgets the engine the voice listed its voices with
  const int Before = slots.sapi4->created;
  // With an empty slot SpeakSAPI4 fails and does not make an engine itself. Once SAPI4Available
  // has been asked, the same call succeeds.
  EXPECT_FALSE(SpeakSAPI4("hej"));
  EXPECT_EQ(slots.sapi4->created, Before);
  ASSERT_TRUE(SAPI4Available());
  EXPECT_TRUE(SpeakSAPI4("hej"));
  EXPECT_TRUE(SAPI4Speaking());
}

TEST_F(TVoiceExternal, AFailedVoiceSelectionKeepsTheEngineThatSpeaks)
{
  // Two failures are tried, a voice the fake refuses and an unknown name. Neither may cost the
  // voice in use, so the old engine has to stay until the new choice has worked.
  slots.sapi4->refusedVoices = {"Bo (male)"};
  ASSERT_TRUE(voice->SetVoiceSAPI4("Anna (female)"));
  EXPECT_EQ(voice->CurrentVoiceSAPI4(), "Anna (female)");
  EXPECT_FALSE(voice->SetVoiceSAPI4("Bo (male)"));
  EXPECT_FALSE(voice->SetVoiceSAPI4("Nobody"));
  EXPECT_EQ(voice->CurrentVoiceSAPI4(), "Anna (female)");
  EXPECT_TRUE(SpeakSAPI4("hej"));
  EXPECT_EQ(slots.sapi4->spoken.back(), "hej");
  EXPECT_TRUE(voice->SetVoiceSAPI4("Anna (female)")); // in use: the engine is not touched
}

TEST_F(TVoiceExternal, TheVoiceListsAreBuiltOncePerRun)
{
  const auto First = voice->ListVoicesSAPI5();
  ASSERT_EQ(First.size(), 2u);
  // Added after the first call, so a list fetched afresh would have three entries where the kept
  // one has two.
  slots.sapi5->voices.push_back("Carl (male)");
  EXPECT_EQ(voice->ListVoicesSAPI5(), First);
  EXPECT_FALSE(voice->SetVoiceSAPI5("anna (female)")); // names match exactly
  EXPECT_TRUE(voice->SetVoiceSAPI5("Anna (female)"));
  EXPECT_EQ(voice->CurrentVoiceSAPI5(), "Anna (female)");
  EXPECT_FALSE(voice->SetVoiceSAPI5("Nobody"));
  EXPECT_EQ(voice->CurrentVoiceSAPI5(), "Anna (female)");
}

TEST_F(TVoiceExternal, ACharacterGoesToTheOutsideVoiceUnlessAllIsRecorded)
{
  voice->Output = sayUnknownExternal;
  voice->ExternalVoiceIF = soSAPI4;
  voice->say(static_cast<unsigned char>('k'));
  ASSERT_FALSE(slots.sapi4->spoken.empty());
  EXPECT_EQ(slots.sapi4->spoken.back(), "k");
}

TEST_F(TVoiceExternal, AStopDuringAnUnknownWordEndsTheWaitForTheOutsideVoice)
{
  waveVoice(".");
  voice->Load();
  voice->Output = sayUnknownExternal;
  voice->ExternalVoiceIF = soSAPI5;
  slots.sapi5->neverSilent = true; // an engine whose audio never ends
  // Must be set up before say, which goes on waiting while the engine sounds. The timer stops the
  // reading at 300 ms. "hej" has a recording, so an empty played proves that the rest of the text
  // was given up as well.
  TTimer* Stopper = new TTimer(&desk.form());
  Stopper->SetInterval(300);
  Stopper->OnTimer = [&](TObject*) {
    Stopper->SetEnabled(false);
    voice->StopReading();
  };
  Stopper->SetEnabled(true);
  voice->say("qwerty hej", false);
  ASSERT_FALSE(slots.sapi5->spoken.empty());
  EXPECT_GE(slots.sapi5->stops, 1); // the outside voice is silenced too
  EXPECT_TRUE(played.empty());      // and the reading ended before the next word
}

TEST_F(TVoiceExternal, OfTwoVoicesOfOneNameTheSecondSlotTakesTheLastAndLogsTheSearch)
{
  // Two engine voices whose names are one name in the program's code page.
  slots.sapi4->voices = {"Anna \xE2\x98\x83", "Bo (male)", "Anna \xE2\x98\x85"};
  lumivox::resetSpeechSlots(); // the list of the run is made from these
  lumivox::restartComponentLog();
  // Both odd names become "Anna ?" in the code page, so both match. The search does not end at the
  // first match: the later voice is taken, and the log holds two "found" lines after the
  // "Entering" line.
  ASSERT_TRUE(voice->SetVoiceSAPI4("Anna ?"));
  EXPECT_EQ(slots.sapi4->current, "Anna \xE2\x98\x85");
  lumivox::restartComponentLog(); // closes the files
  const std::string Log = dir.read("kqcomplog.txt");
  const auto Entering = Log.find("Entering GetGuid for voice 'Anna ?'");
  ASSERT_NE(Entering, std::string::npos) << Log;
  const auto Found = Log.find("VGUID for voice found in GetGuid", Entering);
  ASSERT_NE(Found, std::string::npos) << Log;
  EXPECT_NE(Log.find("VGUID for voice found in GetGuid", Found + 1), std::string::npos) << Log;
}
