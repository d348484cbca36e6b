/*
 * Runs the logic that looks for a recorded voice on disk or CD, offers to copy it and loads it,
 * with the dialogs answered by the test. The fixture sets up a temporary working folder, setting
 * items tied to one ini file and a voice; logic() joins them into a ScriptedLogic that notes each
 * dialog in shown. A CD is a plain folder which voiceOnCd announces through a faked mount table.
 * Tests first set items and answers, then call Execute, ApplySettings or CopyFolder. The last test
 * checks TLqVoiceLogic and its numbered texts instead.
 */
#include "speech/CopyVoiceLogic.h"

#include "FakeSpeechEngine.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqIniFile.h"
#include "speech/Voice.h"
#include "speech/VoiceFolder.h"
#include "support/Desk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The base logic with answers from the test and every dialog recorded.
class ScriptedLogic : public TCopyVoiceLogicBase {
public:
  using TCopyVoiceLogicBase::TCopyVoiceLogicBase;

  void ShowVoiceCopied() override { shown.push_back("copied"); }
  bool AskInsertCD() override
  {
    shown.push_back("insert CD");
    return true;
  }
  void ShowNotEnoughSpace() override { shown.push_back("no space"); }
  bool AskInstallVoice() override
  {
    shown.push_back("install");
    return install;
  }
  bool AskRemindLater() override
  {
    shown.push_back("remind");
    return remind;
  }
  // Returning false stops the copy. With stopAfter at 2 the second call does so; at -1 the count,
  // which rises from 0, never matches and the copy runs through. The count is kept for the tests
  // as well.
  bool CopyProgress(std::uintmax_t, std::uintmax_t) override { return ++files != stopAfter; }
  // Notes which folder was asked about, so that a test can tell the destination from the source.
  // An empty freeBytes plays the part of a disk whose free space cannot be read.
  std::optional<std::uintmax_t> FreeSpace(const fs::path& Folder) override
  {
    spaceAskedFor = Folder;
    return freeBytes;
  }

  std::vector<std::string> shown;
  bool install = true;
  bool remind = true;
  int files = 0;
  int stopAfter = -1;
  std::optional<std::uintmax_t> freeBytes = 1ull << 40;
  fs::path spaceAskedFor;
};

class VoiceLogicFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (const char* Old = std::getenv("LUMIVOX_PROGRAM_DIR"))
      m_oldProgramDir = Old;
    fs::create_directories(dir.path() / "program");
    setenv("LUMIVOX_PROGRAM_DIR", (dir.path() / "program").c_str(), 1);
    // The reader looks at mounts at each call, so a test puts a CD in or takes it out by changing
    // that string, even after the logic has been made.
    m_oldMounts = lumivox::setMountTableReader([this] { return mounts; });
    // Recordings are reported as played without any sound being made.
    m_oldPlayers = lumivox::setRecordingPlayers(
        {[](const AnsiString&) { return true; }, [](const AnsiString&) { return true; }, [] {}});
    // Owns the ini file and the setting items, which the fixture keeps only as plain pointers.
    // They are valid until root is reset.
    root = std::make_unique<TComponent>(nullptr);
    ini = new TKqIniFile(root.get());
    ini->Filename = "Qw5.ini";
    ini->Loaded();
    askToCopy = boolItem("General", "AskToCopyVoice", true);
    tryNet = boolItem("Voice", "VoiceTryLoadFromNet", false);
    readUnknown = intItem("ReadUnknown");
    outputDevice = intItem("OutputDevice");
    externalType = intItem("ExternalVoiceType");
    gender = intItem("VoiceGender");
    voice = std::make_unique<TVoice>(nullptr);
    voice->OnLoadFailed = [this](TObject*, const AnsiString&) { ++loadFailures; };
  }

  void TearDown() override
  {
    // The voice and the items go while the fakes are still in place. The mount reader must be put
    // back before the fixture ends, as it holds a pointer to the fixture.
    voice.reset();
    root.reset();
    lumivox::setMountTableReader(m_oldMounts);
    lumivox::setRecordingPlayers(m_oldPlayers);
    if (m_oldProgramDir.empty())
      unsetenv("LUMIVOX_PROGRAM_DIR");
    else
      setenv("LUMIVOX_PROGRAM_DIR", m_oldProgramDir.c_str(), 1);
    // These two are globals, so a value left by one test would reach the next.
    VoiceFolder.clear();
    VoiceMode = 0;
  }

  // Default is both the starting value and the current one: the logic reads it, and Load replaces
  // it with what the file says. Tests therefore set a setting by assigning Default.
  TBoolIniFileItem* boolItem(const char* Section, const char* Key, bool Default)
  {
    auto* Item = new TBoolIniFileItem(root.get());
    Item->IniGroup = Section;
    Item->IniName = Key;
    Item->IniFile = ini;
    Item->Default = Default;
    return Item;
  }

  TIntIniFileItem* intItem(const char* Key)
  {
    auto* Item = new TIntIniFileItem(root.get());
    Item->IniGroup = "Voice";
    Item->IniName = Key;
    Item->IniFile = ini;
    Item->Default = 0;
    return Item;
  }

  // Each call gives a new logic on the same voice and items, so a second call stands for the next
  // start of the program with the settings kept.
  ScriptedLogic logic()
  {
    return ScriptedLogic(voice.get(), askToCopy, readUnknown, outputDevice, externalType, gender,
                         tryNet);
  }

  // A wave voice on a CD mounted at <temp>/cd.
  void voiceOnCd()
  {
    // Only the word index has real content, one word with its number; for the recordings it is
    // enough that the files exist.
    for (const char* F : {"voice/wordidx.dat", "voice/words/ord1-500/ord17.wav",
                          "voice/chars/char97.wav", "voice/sentences/sentence1.wav"}) {
      fs::create_directories((dir.path() / "cd" / F).parent_path());
      dir.write(std::string("cd/") + F, std::string(F) == "voice/wordidx.dat" ? "hej 17 #" : "x");
    }
    // One line in the form of the Linux mount table: device, folder, file system and options. The
    // type iso9660 marks it as a CD.
    mounts = "/dev/sr0 " + (dir.path() / "cd").string() + " iso9660 ro 0 0\n";
  }

  lumivox::test::TempDir dir;
  // Must stay after dir: it needs the path when it is built and is destroyed before dir is. It
  // also makes the relative paths in these tests, such as ".", lead into the temporary folder.
  lumivox::test::CurrentDir cwd{dir.path()};
  lumivox::test::Desk desk;
  lumivox::test::ScriptedSlots slots;
  std::string mounts;
  std::unique_ptr<TComponent> root;
  TKqIniFile* ini = nullptr;
  TBoolIniFileItem* askToCopy = nullptr;
  TBoolIniFileItem* tryNet = nullptr;
  TIntIniFileItem* readUnknown = nullptr;
  TIntIniFileItem* outputDevice = nullptr;
  TIntIniFileItem* externalType = nullptr;
  TIntIniFileItem* gender = nullptr;
  std::unique_ptr<TVoice> voice;
  int loadFailures = 0;

private:
  std::string m_oldProgramDir;
  lumivox::MountTableReader m_oldMounts;
  lumivox::RecordingPlayers m_oldPlayers;
};

} // namespace

using TCopyVoiceLogicBaseTest = VoiceLogicFixture;

// For Danish and Norwegian, in either letter case, 0, 1 and 2 choose recorded, external, and
// external for unknown words. Other languages get the external voice whatever the setting says:
// "en" with 0 still ends as sayAllExternal.
TEST_F(TCopyVoiceLogicBaseTest, SettingsReachTheVoiceAndOnlyDanishOrNorwegianMayBeRecorded)
{
  struct Case {
    const char* language;
    int output;
    Tsay expected;
  } Cases[] = {{"Da", 0, sayAllDigitized},      {"DA", 1, sayAllExternal},
               {"no", 2, sayUnknownExternal},   {"en", 0, sayAllExternal},
               {"Japanese", 2, sayAllExternal}, {"da", 7, sayUnknownExternal}};
  voice->Output = sayUnknownExternal;
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.language) + " " + std::to_string(C.output));
    outputDevice->Default = C.output;
    // The case before leaves sayAllExternal behind. Another value is put in first, so that the
    // check shows the voice was left alone.
    if (C.output == 7)
      voice->Output = sayUnknownExternal; // out of range: left as it is
    ScriptedLogic L = logic();
    L.ApplySettings(C.language);
    EXPECT_EQ(voice->Output, C.expected);
  }
}

TEST_F(TCopyVoiceLogicBaseTest, OutOfRangeSettingsLeaveTheVoiceAloneButTheGenderFallsBackToMale)
{
  voice->SayUnknown = sayBeep;
  voice->ExternalVoiceIF = soSAPI4;
  voice->VoiceGender = vgFEMALE;
  // One value is too high and one is below zero, so both ends of the range are tried. The gender
  // starts as female, so male can only come from the fallback, and tryNet shows that a valid
  // setting still gets through beside the bad ones.
  readUnknown->Default = 9;
  externalType->Default = -1;
  gender->Default = 5;
  tryNet->Default = true;
  ScriptedLogic L = logic();
  L.ApplySettings("da");
  EXPECT_EQ(voice->SayUnknown, sayBeep);
  EXPECT_EQ(voice->ExternalVoiceIF, soSAPI4);
  EXPECT_EQ(voice->VoiceGender, vgMALE);
  EXPECT_TRUE(voice->TryLoadFromNet);
}

TEST_F(TCopyVoiceLogicBaseTest, WithNoVoiceAnywhereTheCdIsAskedForAndTheLoadStillRuns)
{
  ScriptedLogic L = logic();
  L.Execute("Da");
  // The question is answered with yes although no CD appears. It is still asked only once, and the
  // load then fails once instead of being skipped.
  EXPECT_EQ(L.shown, std::vector<std::string>{"insert CD"});
  EXPECT_EQ(loadFailures, 1);
}

TEST_F(TCopyVoiceLogicBaseTest, AnotherLanguageAsksNothing)
{
  voiceOnCd();
  ScriptedLogic L = logic();
  L.Execute("en");
  EXPECT_TRUE(L.shown.empty());
  EXPECT_EQ(voice->Output, sayAllExternal);
}

TEST_F(TCopyVoiceLogicBaseTest, ExactlyTheRequiredSpaceOnTheDestinationIsNotEnough)
{
  voiceOnCd();
  ScriptedLogic L = logic();
  // The free space has to be greater than the limit; being equal counts as too little. Only the
  // copy is refused: the voice is then loaded straight from the CD.
  L.freeBytes = lumivox::kVoiceCopySpace;
  L.Execute("Da");
  EXPECT_EQ(L.shown, std::vector<std::string>{"no space"});
  EXPECT_EQ(L.spaceAskedFor, fs::path("."));
  EXPECT_TRUE(voice->DigitizedIsLoaded()); // from the CD
  EXPECT_EQ(voice->Path, (dir.path() / "cd").string());
}

TEST_F(TCopyVoiceLogicBaseTest, UnreadableFreeSpaceCountsAsNotEnough)
{
  voiceOnCd();
  ScriptedLogic L = logic();
  L.freeBytes = std::nullopt;
  L.Execute("Da");
  EXPECT_EQ(L.shown, std::vector<std::string>{"no space"});
}

TEST_F(TCopyVoiceLogicBaseTest, ACopiedVoiceIsFoundOnDiskAtTheNextStart)
{
  voiceOnCd();
  ScriptedLogic L = logic();
  L.Execute("Da");
  // A free terabyte and a yes to installing lead to the copy, and the message comes after it.
  EXPECT_EQ(L.shown, (std::vector<std::string>{"install", "copied"}));
  EXPECT_EQ(dir.read("voice/wordidx.dat"), "hej 17 #");
  EXPECT_EQ(L.files, 4);

  // Next start, CD out.
  mounts.clear();
  // A new voice has nothing loaded, and the mount table is empty by now, so the files can only be
  // found in the working folder.
  voice = std::make_unique<TVoice>(nullptr);
  EXPECT_TRUE(voice->VoiceIsOnHD());
  ScriptedLogic Next = logic();
  Next.Execute("Da");
  EXPECT_TRUE(Next.shown.empty());
  EXPECT_TRUE(voice->DigitizedIsLoaded());
  EXPECT_EQ(voice->Path, ".");
}

TEST_F(TCopyVoiceLogicBaseTest, AStoppedCopyRemovesOnlyWhatItMade)
{
  voiceOnCd();
  struct Case {
    const char* what;
    bool folderThere;
  } Cases[] = {{"into a new folder", false}, {"into a folder that was there", true}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    // Both cases use the same destination, so what the first one left must go before the second.
    fs::remove_all(dir.path() / "voice");
    if (C.folderThere) {
      fs::create_directories(dir.path() / "voice/words");
      dir.write("voice/keep.txt", "mine");
    }
    ScriptedLogic L = logic();
    // The copy breaks off at the second progress call, when there is already something to clean
    // up.
    L.stopAfter = 2;
    EXPECT_FALSE(L.CopyFolder((dir.path() / "cd/voice").string(), "."));
    EXPECT_TRUE(std::find(L.shown.begin(), L.shown.end(), "copied") == L.shown.end());
    EXPECT_EQ(fs::exists(dir.path() / "voice"), C.folderThere);
    if (C.folderThere) {
      // The folder and the file that were there before survive, while the copied index and the
      // newly made chars folder are gone.
      EXPECT_EQ(dir.read("voice/keep.txt"), "mine");
      EXPECT_TRUE(fs::exists(dir.path() / "voice/words"));
      EXPECT_FALSE(fs::exists(dir.path() / "voice/wordidx.dat"));
      EXPECT_FALSE(fs::exists(dir.path() / "voice/chars"));
    }
  }
  EXPECT_TRUE(fs::exists(dir.path() / "cd/voice/wordidx.dat")); // the source is untouched
}

TEST_F(TCopyVoiceLogicBaseTest, DecliningTwiceStopsTheOfferForGood)
{
  voiceOnCd();
  ScriptedLogic Later = logic();
  Later.install = false;
  Later.remind = true;
  Later.Execute("Da");
  EXPECT_EQ(Later.shown, (std::vector<std::string>{"install", "remind"}));
  askToCopy->Load();
  EXPECT_TRUE(askToCopy->Default);

  ScriptedLogic Never = logic();
  Never.install = false;
  Never.remind = false;
  Never.Execute("Da");
  // Load overwrites Default, so it is set to true first; a false afterwards must have come from
  // the file, where the refusal was saved.
  askToCopy->Default = true;
  askToCopy->Load(); // what the file says now
  EXPECT_FALSE(askToCopy->Default);

  // The CD is still in and install is true again, so a dialog would show up here if the saved
  // refusal were ignored.
  ScriptedLogic After = logic();
  After.Execute("Da");
  EXPECT_TRUE(After.shown.empty());
}

TEST(TLqVoiceLogic, AsksWithTheNumberedTextsThroughTheMainWindowsDialogs)
{
  std::vector<int> Asked;
  // The first function receives the text's number and its default wording. It stores the number
  // and returns the wording unchanged.
  auto Old =
      lumivox::setVoiceDialogs({[&](int N, const WideString& Default) {
                                  Asked.push_back(N);
                                  return Default;
                                },
                                [](const WideString&) { return true; }, [](const WideString&) {}});
  lumivox::test::ScriptedSlots Slots;
  TVoice V(nullptr);
  TComponent Root(nullptr);
  // The same two items fill every settings place, since the dialogs tested here do not depend on
  // them. Root owns both and outlives the logic.
  auto* B = new TBoolIniFileItem(&Root);
  auto* I = new TIntIniFileItem(&Root);
  TLqVoiceLogic L(&V, B, I, I, I, I, B);
  EXPECT_TRUE(L.AskInsertCD());
  EXPECT_TRUE(L.AskInstallVoice());
  EXPECT_TRUE(L.AskRemindLater());
  L.ShowVoiceCopied();
  L.ShowNotEnoughSpace();
  // The numbers follow the order of the calls above: 26 insert CD, 27 install, 28 remind later, 25
  // copied, 29 no space.
  EXPECT_EQ(Asked, (std::vector<int>{26, 27, 28, 25, 29}));
  // The stored function refers to the local list Asked, so it must be replaced before this test
  // returns.
  lumivox::setVoiceDialogs(Old);
}
