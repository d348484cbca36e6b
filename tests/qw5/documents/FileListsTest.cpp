/*
 * Checks the file list of the main form and the recent-files list by sending events to a form on a
 * test desk and comparing the rows, the preview pane and the files on disk. Files are written to
 * the working folder first, because a scan fixes what the list shows until the next scan.
 * RecentFiles is a global that the form fills and saves to recentFile.xml, so the tests look at
 * both memory and disk. Dialog answers are set up before the event that opens the dialog. The last
 * test starts the program's forms itself through StartedRun, to see what survives from one run to
 * the next.
 */
#include "DocumentsTestSupport.h"
#include "Qw5TestSupport.h"
#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "platform/vcl/ComCtrls.h"

#include <chrono>
#include <filesystem>
#include <fstream>

using lumivox::test::Desk;
using lumivox::test::Documents;
using lumivox::test::ProgramFolders;

namespace fs = std::filesystem;

namespace {

// Reads the rows from top to bottom, so that a comparison checks their order as well as their
// content. The casts only open the way to Items(); nothing in the list is changed.
std::vector<std::string> captions(const TListView& List)
{
  std::vector<std::string> All;
  for (int i = 0; i < const_cast<TListView&>(List).Items()->Count(); ++i)
    All.push_back(const_cast<TListView&>(List).Items()->Item(i)->Caption());
  return All;
}

void setDate(const fs::path& File, int DaysAgo)
{
  // Goes back in steps of 24 hours, not calendar days: DaysAgo 10 is 240 hours before now.
  fs::last_write_time(File, fs::file_time_type::clock::now() - std::chrono::hours(24 * DaysAgo));
}

// A list file in the list-file format.
std::string listFile(const std::vector<std::string>& Entries)
{
  // Entries are put in as they are, without XML escaping, so they must hold no "<" or "&". The
  // header names utf-16, which is why the finished text goes through utf16Table at the end.
  std::string Xml = "<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\"?><FILES>";
  for (const std::string& E : Entries)
    Xml += "<FILE>" + E + "</FILE>";
  return lumivox::test::utf16Table(Xml + "</FILES>");
}

int fileElements(const std::string& Bytes)
{
  const WideString Text = lumivox::decodeTextFile(Bytes, 1252);
  int n = 0;
  // The closing bracket in the search text matters: without it the root element <FILES> would be
  // counted too. Searching on from p + 1 finds the next match, so two entries give 2.
  for (std::size_t p = Text.find(u"<FILE>"); p != WideString::npos; p = Text.find(u"<FILE>", p + 1))
    ++n;
  return n;
}

} // namespace

// Each order is checked against one scan of five files, with ages of 30, 10, 20, 40 and 40 days.
// The rows of the two name orders are exact mirrors of each other, and so are those of the two
// date orders, down to the two files of equal age.
TEST(FileLists, TheFourOrdersShowTheLastScanWithoutScanningAgain)
{
  Desk desk;
  Documents d(desk);
  for (const char* Name : {"b.rtf", "C.rtf", "a.rtf", "same1.rtf", "same2.rtf"})
    d.folders.writeWorkFile(std::string("text/") + Name, "x");
  setDate(d.folders.work() / "text/b.rtf", 30);
  setDate(d.folders.work() / "text/C.rtf", 10);
  setDate(d.folders.work() / "text/a.rtf", 20);
  // One instant is taken and given to both files. Two calls of setDate would read the clock twice,
  // and the times could differ by a little, leaving no tie to test.
  const auto Same = fs::file_time_type::clock::now() - std::chrono::hours(24 * 40);
  fs::last_write_time(d.folders.work() / "text/same1.rtf", Same);
  fs::last_write_time(d.folders.work() / "text/same2.rtf", Same);
  // This event scans the text folder. The file written after it must appear in none of the
  // expected rows; a sort that scanned again would show six rows instead of five.
  ASSERT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORELOAD));
  d.folders.writeWorkFile("text/later.rtf", "not scanned");

  // Names compare by character code, so "C.rtf" comes before "a.rtf". For the date orders go by
  // the rows and not by the event names: OLDESTFIRST is expected to give ages of 10, 20, 30, 40
  // and 40 days from the top, NEWESTFIRST the reverse.
  struct Case {
    Tevent event;
    std::vector<std::string> rows;
  } Cases[] = {
      {eSORTFILELISTNAMEATOZ, {"C.rtf", "a.rtf", "b.rtf", "same1.rtf", "same2.rtf"}},
      {eSORTFILELISTNAMEZTOA, {"same2.rtf", "same1.rtf", "b.rtf", "a.rtf", "C.rtf"}},
      {eSORTFILELISTDATEOLDESTFIRST, {"C.rtf", "a.rtf", "b.rtf", "same2.rtf", "same1.rtf"}},
      {eSORTFILELISTDATENEWESTFIRST, {"same1.rtf", "same2.rtf", "b.rtf", "a.rtf", "C.rtf"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(C.event)));
    EXPECT_TRUE(d.event(C.event));
    EXPECT_EQ(captions(*d.form->FileList), C.rows);
    // Sorting puts the selection on the first row, whichever file lands there.
    EXPECT_EQ(d.form->FileList->ItemIndex(), 0);
  }
  // The date column: the day of the file.
  const std::time_t Now = std::time(nullptr) - 10 * 86400;
  std::tm Local{};
  localtime_r(&Now, &Local);
  char Day[16] = {};
  std::strftime(Day, sizeof Day, "%d-%m-%Y", &Local);
  // Row 4 is C.rtf, because the last case of the loop left it at the bottom. It was dated 10 days
  // back, the same distance as Now, and the day is compared in local time.
  EXPECT_EQ(d.form->FileList->Items()->Item(4)->SubItems()->Get(0), Day);
}

TEST(FileLists, AnEmptyFolderListsNothingAndTheOrdersStillSucceed)
{
  Desk desk;
  Documents d(desk);
  // Set up before the event, since the message appears while the event is still running.
  d.expectMessage();
  EXPECT_FALSE(d.event(eLOADFILELIST, "MOVIE"));
  EXPECT_EQ(d.told, std::vector<std::string>{"No files found"});
  // Sorting no rows counts as success, although listing the empty folder failed. No row may be
  // selected afterwards, so there is no index 0 to rely on here.
  for (Tevent E : {eSORTFILELISTNAMEZTOA, eSORTFILELISTNAMEATOZ, eSORTFILELISTDATEOLDESTFIRST,
                   eSORTFILELISTDATENEWESTFIRST}) {
    EXPECT_TRUE(d.event(E));
    EXPECT_EQ(d.form->FileList->Items()->Count(), 0);
    EXPECT_EQ(d.form->FileList->Selected(), nullptr);
  }
}

TEST(FileLists, AListOfAnyFolderStaysInsideTheWorkingFolder)
{
  Desk desk;
  Documents d(desk);
  d.folders.writeWorkFile("text/notes.txt", "x");
  d.folders.writeWorkFile("text/letter.rtf", "x");
  d.folders.writeWorkFile("text/.hidden", "x");
  // Neither this folder nor the dot file may be listed. The .txt file is, so this way of listing
  // does not filter by the .rtf extension.
  fs::create_directory(d.folders.work() / "text/sub");
  ASSERT_TRUE(d.event(eLOADFILELIST, ""));
  EXPECT_EQ(captions(*d.form->FileList), (std::vector<std::string>{"letter.rtf", "notes.txt"}));

  fs::create_directories(d.folders.work().parent_path() / "outside");
  std::ofstream(d.folders.work().parent_path() / "outside/secret.rtf") << "x";
  // Covers a step up with either slash, an absolute path, a drive path, and a path that begins in
  // a valid folder and then climbs: "text/../.." ends one level above the working folder. Each one
  // fails with a message.
  for (const char* Folder : {"../outside", "..\\outside", "/etc", "c:\\outside", "text/../.."}) {
    SCOPED_TRACE(Folder);
    d.expectMessage();
    EXPECT_FALSE(d.event(eLOADFILELIST, Folder));
  }
  // Saving still goes into the folder last listed.
  d.type("words");
  // The five refused folders must not have become the current one, or this file would land
  // somewhere other than in "text".
  EXPECT_TRUE(d.event(eSAVEBYTHISFILENAME, "kept"));
  EXPECT_TRUE(d.exists("text/kept.rtf"));
}

TEST(FileLists, ANameThatIsNotValidTextIsToldAndTheOthersAreListed)
{
  Desk desk;
  Documents d(desk);
  d.folders.writeWorkFile("text/good.rtf", "x");
  // The bytes FF and FE never occur in UTF-8, so this name cannot be decoded. It costs one message
  // and its own row, while the event succeeds and the other file is listed.
  d.folders.writeWorkFile("text/bad\xFF\xFE.rtf", "x");
  d.expectMessage();
  ASSERT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORELOAD));
  ASSERT_EQ(d.told.size(), 1u);
  EXPECT_NE(d.told[0].find("not valid text"), std::string::npos) << d.told[0];
  EXPECT_EQ(captions(*d.form->FileList), std::vector<std::string>{"good.rtf"});
}

TEST(FileLists, ASelectedTextIsPreviewedAndOtherFoldersClearThePane)
{
  Desk desk;
  Documents d(desk);
  d.folders.writeWorkFile("text/a.rtf", "{\\rtf1 First text}");
  d.folders.writeWorkFile("text/b.rtf", "{\\rtf1 Second text}");
  d.folders.writeWorkFile("PDF/book.pdf", "x");
  d.form->ShowFile->SetVisible(true);
  ASSERT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORELOAD));
  // The scan selects the first row by itself, and that alone fills the pane, with the rich text
  // codes removed.
  EXPECT_EQ(d.form->ShowFile->GetText(), "First text");
  d.form->FileList->SetItemIndex(1);
  EXPECT_EQ(d.form->ShowFile->GetText(), "Second text");
  // Gone since the scan: the pane empties, with no dialog at each step.
  fs::remove(d.folders.work() / "text/a.rtf");
  d.form->FileList->SetItemIndex(0);
  EXPECT_EQ(d.form->ShowFile->GetText(), "");
  EXPECT_EQ(desk.modalsShown(), 0);

  // Fills the pane again with the second text. It was empty after the removed file, so without
  // this step the last check would hold even if changing folder cleared nothing.
  d.form->FileList->SetItemIndex(1);
  ASSERT_TRUE(d.event(eLOADFILELIST, "PDF"));
  EXPECT_EQ(d.form->ShowFile->GetText(), "");
}

TEST(FileLists, TheRecentFilesKeepTenNewestFirstWithoutDuplicates)
{
  Desk desk;
  Documents d(desk);
  d.form->Editor->SetText("x");
  // Eleven saves are one more than the list holds: doc1 drops out, leaving doc11 at the front and
  // doc2 at the back.
  for (int i = 1; i <= 11; ++i)
    ASSERT_TRUE(d.event(eSAVEBYTHISFILENAME, "doc" + std::to_string(i)));
  ASSERT_EQ(RecentFiles.size(), 10u);
  EXPECT_EQ(RecentFiles.front(), u"text\\doc11.rtf");
  EXPECT_EQ(RecentFiles.back(), u"text\\doc2.rtf");
  EXPECT_EQ(fileElements(d.file("recentFile.xml")), 10);

  // Saved again: to the top, no duplicate; a name differing in case is another.
  d.answer(true);
  // The file exists by now, so saving asks about overwriting; the answer set up above lets it go
  // on.
  ASSERT_TRUE(d.event(eSAVEBYTHISFILENAME, "doc5"));
  EXPECT_EQ(RecentFiles.front(), u"text\\doc5.rtf");
  EXPECT_EQ(std::count(RecentFiles.begin(), RecentFiles.end(), u"text\\doc5.rtf"), 1);
  EXPECT_EQ(RecentFiles.size(), 10u);
  // No answer is set up here: where the file system tells letter case apart, DOC5.rtf is a new
  // file and nothing is overwritten. The list follows the same rule and holds both spellings.
  ASSERT_TRUE(d.event(eSAVEBYTHISFILENAME, "DOC5"));
  EXPECT_EQ(RecentFiles[0], u"text\\DOC5.rtf");
  EXPECT_EQ(RecentFiles[1], u"text\\doc5.rtf");
}

TEST(FileLists, ReadingAListKeepsTheEntriesThatNameFiles)
{
  Desk desk;
  Documents d(desk);
  // These two name no file on disk and must be dropped. Of the 14 entries the 12 written below
  // remain, and r0 moves up to the front.
  std::vector<std::string> Entries = {"x", "text\\gone.rtf"};
  for (int i = 0; i < 12; ++i) {
    const std::string Name = "text\\r" + std::to_string(i) + ".rtf";
    d.folders.writeWorkFile("text/r" + std::to_string(i) + ".rtf", "{\\rtf1 recent}");
    Entries.push_back(Name);
  }
  std::string Xml = listFile(Entries);
  d.folders.writeWorkFile("recentFile.xml", Xml);
  d.form->LoadRecentFiles();
  ASSERT_EQ(RecentFiles.size(), 12u) << "no limit on reading";
  EXPECT_EQ(RecentFiles[0], u"text\\r0.rtf");

  d.form->Editor->SetText("x");
  ASSERT_TRUE(d.event(eSAVEBYTHISFILENAME, "new"));
  // The limit is applied on saving, not on reading: 12 entries and the new one make 13, which are
  // cut to 10 in memory and in the file.
  EXPECT_EQ(RecentFiles.size(), 10u);
  EXPECT_EQ(fileElements(d.file("recentFile.xml")), 10);

  // Other elements under FILES count; texts with elements inside do not; a
  // name in other letter case is the file.
  d.folders.writeWorkFile(
      "musiclist.xml",
      lumivox::test::utf16Table("<?xml version=\"1.0\" encoding=\"utf-16\"?><FILES><SONG>Text\\R1."
                                "RTF</SONG><FILE><B>text\\r2.rtf</B></FILE></FILES>"));
  std::vector<WideString> Music;
  d.form->LoadFileListXml("musiclist.xml", Music);
  // r2.rtf does exist, so the element around its name is what keeps it out. The entry that stays
  // keeps the spelling of the list, not that of the file on disk.
  EXPECT_EQ(Music, std::vector<WideString>{u"Text\\R1.RTF"}) << "a list from Windows";
}

TEST(FileLists, ADamagedListIsToldKeptBesideAndWrittenAnewWhole)
{
  Desk desk;
  Documents d(desk);
  d.folders.writeWorkFile("text/a.rtf", "{\\rtf1 a}");
  // At two bytes a character, 60 bytes end about 30 characters in, still inside the XML
  // declaration. Not even the root element is left to read.
  const std::string Damaged = listFile({"text\\a.rtf"}).substr(0, 60);
  d.folders.writeWorkFile("recentFile.xml", Damaged);
  d.expectMessage();
  d.form->LoadRecentFiles();
  EXPECT_TRUE(RecentFiles.empty());
  ASSERT_EQ(d.told.size(), 1u);
  EXPECT_NE(d.told[0].find("\"recentFile.xml\" is damaged"), std::string::npos) << d.told[0];
  EXPECT_NE(d.told[0].find("recentFile.xml.damaged"), std::string::npos) << d.told[0];
  // The damaged file is kept byte for byte under the new name, so the save below can write a fresh
  // list without losing it.
  EXPECT_EQ(d.file("recentFile.xml.damaged"), Damaged);

  d.form->Editor->SetText("x");
  ASSERT_TRUE(d.event(eSAVEBYTHISFILENAME, "b"));
  // Emptied so that the next load shows what is on disk and not what was still in memory. Only
  // b.rtf comes back: the entry of the damaged list is not recovered.
  RecentFiles.clear();
  d.form->LoadRecentFiles();
  EXPECT_EQ(RecentFiles, std::vector<WideString>{u"text\\b.rtf"});
}

TEST(FileLists, AFolderWhereTheListShouldBeIsToldAndTheTextIsSavedAllTheSame)
{
  Desk desk;
  Documents d(desk);
  // A folder under the list's name makes writing the list fail, while the text itself can still be
  // saved.
  fs::create_directory(d.folders.work() / "recentFile.xml");
  d.form->LoadRecentFiles(); // nothing to read there
  d.form->Editor->SetText("words");
  d.expectMessage();
  EXPECT_TRUE(d.event(eSAVEBYTHISFILENAME, "kept"));
  EXPECT_TRUE(d.exists("text/kept.rtf"));
  ASSERT_EQ(d.told.size(), 1u);
  EXPECT_NE(d.told[0].find("recent files could not be written"), std::string::npos) << d.told[0];
  // The list in memory takes the new entry even though it could not be written.
  EXPECT_EQ(RecentFiles, std::vector<WideString>{u"text\\kept.rtf"});
}

TEST(FileLists, TheEventsThatHaveNothingToDoSucceedSilently)
{
  Desk desk;
  Documents d(desk);
  // The row is an .rtf file and gets selected, yet loading it from this folder must leave the
  // editor's text as it is.
  d.folders.writeWorkFile("appdata/tool.rtf", "x");
  ASSERT_TRUE(d.event(eLOADFILELIST, "appdata"));
  d.form->Editor->SetText("stays");
  // Matches no listed name, so the search has nothing to select and the first row stays selected.
  d.form->Input->SetText("book");
  for (Tevent E :
       {ePDFREADOUT, ePDFREADSTOP, eLOADSELECTEDTEXT, ePAGEUP, ePAGEDOWN, ePDFSEARCHFILE}) {
    SCOPED_TRACE(lumivox::wideToAnsi(EventToString(E)));
    EXPECT_TRUE(d.event(E));
  }
  EXPECT_EQ(d.form->Editor->GetText(), "stays");
  EXPECT_EQ(d.form->FileList->ItemIndex(), 0);
  EXPECT_EQ(desk.modalsShown(), 0);
  EXPECT_TRUE(desk.boxes().empty());
}

namespace {

// A layout of one state whose cell A1 is recent file 0 and B1 recent file 1.
std::string recentLayout()
{
  Tprogram p;
  p.Language = English;
  p.Layouts[0] = wsEDITOR;
  for (int k : {0, 1}) {
    Tqwbutton b = lumivox::test::stateButton(-1, u"");
    // The caption is not stored in the layout but made from the recent list, with Intparameter
    // choosing the entry. With text\second.rtf in front, cell 0 reads "second.rtf".
    b.CaptionGenerator = cgRECENTFILE;
    b.Intparameter = k;
    p.States[0][k] = b;
  }
  return p.saveToBytes();
}

// One run of the program: opens its files, creates its three forms and takes the main form.
// Startup() is left to the test, which may have to set up a dialog answer first. Declare it after
// the Desk it refers to, so that it is destroyed first and the form is freed while the desk still
// exists.
struct StartedRun {
  explicit StartedRun(Desk& D) : desk(D)
  {
    // Entries left in the global from an earlier run would look as if they had been read from
    // disk.
    RecentFiles.clear();
    lumivox::qw5::unitFiles().openAtStart();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(YNform);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
  }
  ~StartedRun()
  {
    form->Free();
    RecentFiles.clear();
  }
  Desk& desk;
  TMainForm* form = nullptr;
};

} // namespace

TEST(FileLists, TheRecentFilesSurviveARestartAndOpenFromTheirButtons)
{
  // Lives outside the blocks below, each of which is one run of the program. The folders are what
  // carries over from run to run, since StartedRun clears the list in memory.
  ProgramFolders folders;
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\nControlType=0\r\n[Voice]\r\n"
                                      "OutputDevice=1\r\n[Path]\r\nDefaultLayout=recent.qwl\r\n");
  folders.writeWorkFile("recent.qwl", recentLayout());
  {
    Desk desk;
    StartedRun r(desk);
    r.form->Startup();
    EXPECT_TRUE(RecentFiles.empty());
    r.form->Editor->SetText("The first letter");
    ASSERT_TRUE(r.form->PerformEvent(eSAVEBYTHISFILENAME, "first", 0, -1));
    r.form->Editor->SetText("The second letter");
    ASSERT_TRUE(r.form->PerformEvent(eSAVEBYTHISFILENAME, "second", 0, -1));
  }
  {
    Desk desk;
    StartedRun r(desk);
    r.form->Startup();
    EXPECT_EQ(RecentFiles, (std::vector<WideString>{u"text\\second.rtf", u"text\\first.rtf"}));
    r.form->Show();
    desk.round();
    r.form->ChangeState(0, -1);
    EXPECT_EQ(r.form->UCLabel[0]->Caption(), u"second.rtf");
    EXPECT_EQ(r.form->UCLabel[1]->Caption(), u"first.rtf");
    // The second button opens the older file and thereby moves it to the front of the list.
    desk.click(r.form->UCLabel[1]);
    EXPECT_EQ(r.form->Editor->GetText(), "The first letter") << "read as rich text";
    EXPECT_EQ(r.form->Editor->Filename(), "first.rtf");
    EXPECT_EQ(RecentFiles[0], u"text\\first.rtf");
  }
  // Without the user's layout the lists are not read.
  folders.writeProgramFile("Qw5.ini", "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n"
                                      "[Path]\r\nDefaultLayout=gone.qwl\r\n");
  {
    Desk desk;
    StartedRun r(desk);
    // The layout named in the settings does not exist, so Startup() shows a dialog; its answer has
    // to be ready before the call.
    desk.answerNextModal([](TForm& f) { f.ModalResult = mrOk; });
    r.form->Startup();
    EXPECT_TRUE(RecentFiles.empty());
    // Both entries from the first run are still there: a run that did not read the list must not
    // replace it with its own empty one.
    EXPECT_EQ(fileElements(folders.readWorkFile("recentFile.xml")), 2) << "and not touched";
  }
}
