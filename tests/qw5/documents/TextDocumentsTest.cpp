/*
 * Checks saving, loading, naming, starting and printing texts through the events of the main form.
 * Text is typed or set in the editor, an event is sent, and the tests compare the files on disk,
 * the editor's name and Modified flag, and the global RecentFiles. Questions and messages are
 * answered by d.answer and d.expectMessage, set up before the event; their texts are then found in
 * d.asked and d.told. An event's result does not tell whether a file was written: several refused
 * saves still return true, so the tests look at the disk and at Modified.
 */
#include "DocumentsTestSupport.h"
#include "controls/StringIniFileItem.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/TntStdCtrls.h"

#include <filesystem>

using lumivox::test::Desk;
using lumivox::test::Documents;
using lumivox::test::unrtfText;

namespace fs = std::filesystem;

TEST(Documents, SaveWritesRichTextThatUnrtfGivesBack)
{
  Desk desk;
  Documents d(desk);
  d.type("Dear Anna\nSee you on Sunday");
  // The name has no extension; saving adds .rtf.
  d.form->Editor->SetFilename("letter");
  EXPECT_TRUE(d.event(eSAVE));

  ASSERT_TRUE(d.exists("text/letter.rtf"));
  EXPECT_EQ(unrtfText(d.folders.work() / "text/letter.rtf"), "Dear Anna\nSee you on Sunday");
  EXPECT_FALSE(d.form->Editor->Modified);
  ASSERT_EQ(RecentFiles.size(), 1u);
  // The recent list writes its paths with a backslash, whatever the separator on disk.
  EXPECT_EQ(RecentFiles[0], u"text\\letter.rtf");
  EXPECT_NE(lumivox::decodeTextFile(d.file("recentFile.xml"), 1252)
                .find(u"<FILE>text\\letter.rtf</FILE>"),
            WideString::npos);
  EXPECT_EQ(desk.modalsShown(), 0) << "a first save asks nothing";
}

TEST(Documents, ATypedNameStaysInTheTextFolder)
{
  // What counts is the part after the last slash of either kind, without a drive:
  // "sub\dir/name.txt" gives "name.txt" and "c:escape" gives "escape". A name without an extension
  // gets .rtf. The bytes C6 and F8 come in as single-byte characters and are written as UTF-8, C3
  // 86 and C3 B8. Those literals are split because the "b" and "d" that follow would otherwise be
  // read as hex digits of the escape.
  struct Case {
    const char* typed;
    const char* written; // empty: nothing is written and message 49 is shown
  } Cases[] = {
      {"Diary", "text/Diary.rtf"},
      {"notes.txt", "text/notes.txt"},
      {"..\\escape", "text/escape.rtf"},
      {"../../escape", "text/escape.rtf"},
      {"/tmp/escape", "text/escape.rtf"},
      {"c:escape", "text/escape.rtf"},
      {"sub\\dir/name.txt", "text/name.txt"},
      {"\xC6"
       "blegr\xF8"
       "d",
       "text/\xC3\x86"
       "blegr\xC3\xB8"
       "d.rtf"},
      {"..", ""},
      {".", ""},
      {"text\\..", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.typed);
    // Four cases end in the same text/escape.rtf. With a desk and form of its own, no case meets
    // the file of an earlier one and the question about overwriting it.
    Desk desk;
    Documents d(desk);
    d.type("words");
    const bool Refused = std::string(C.written).empty();
    if (Refused)
      d.expectMessage();
    // True also for a refused name; the refusal shows in the message, the empty recent list and
    // the Modified flag that stays set.
    EXPECT_TRUE(d.event(eSAVEBYTHISFILENAME, C.typed));
    if (Refused) {
      ASSERT_EQ(d.told.size(), 1u);
      EXPECT_EQ(d.told[0], "File NOT saved - pick another name, and try again");
      EXPECT_TRUE(RecentFiles.empty());
      EXPECT_TRUE(d.form->Editor->Modified);
    } else {
      EXPECT_TRUE(d.exists(C.written));
    }
    // Nothing was written anywhere but into "text".
    for (const auto& Entry : fs::directory_iterator(d.folders.work())) {
      if (Entry.is_regular_file()) {
        EXPECT_EQ(Entry.path().filename(), "recentFile.xml");
      }
    }
    // Catches two levels: from "text", "../../escape" would land above the working folder.
    EXPECT_FALSE(fs::exists(d.folders.work().parent_path() / "escape.rtf"));
  }
}

TEST(Documents, ABlankNameSavesNothingAndSucceedsSilently)
{
  Desk desk;
  Documents d(desk);
  d.type("words");
  d.form->Editor->SetFilename("  ");
  EXPECT_TRUE(d.event(eSAVE));
  // Not even the folder is created for a blank name.
  EXPECT_FALSE(d.exists("text"));
  EXPECT_EQ(desk.modalsShown(), 0);
  EXPECT_TRUE(d.form->Editor->Modified);
}

TEST(Documents, SavingOverAFileAsksAndNoKeepsTheFileAndTheChange)
{
  Desk desk;
  Documents d(desk);
  d.folders.writeWorkFile("text/letter.rtf", "the old letter");
  d.type("a new letter");
  d.form->Editor->SetFilename("letter");

  // Two dialogs follow each other in one event, the question and then the message after No, so
  // both are set up beforehand and in that order.
  d.answer(false);
  d.expectMessage();
  EXPECT_TRUE(d.event(eSAVE));
  ASSERT_EQ(d.asked.size(), 1u);
  EXPECT_EQ(d.asked[0], "File name already in use. Overwrite existing file on disk?");
  EXPECT_EQ(d.told, std::vector<std::string>{"File NOT saved - pick another name, and try again"});
  EXPECT_EQ(d.file("text/letter.rtf"), "the old letter");
  // The flag stays set after a refused save, so the change still counts as unsaved and the same
  // event can be sent again below.
  EXPECT_TRUE(d.form->Editor->Modified);
  EXPECT_TRUE(RecentFiles.empty());

  d.answer(true);
  EXPECT_TRUE(d.event(eSAVE));
  EXPECT_EQ(unrtfText(d.folders.work() / "text/letter.rtf"), "a new letter");
  EXPECT_FALSE(d.form->Editor->Modified);
}

TEST(Documents, AFileWhereTheFolderShouldBeIsToldAndLeftAlone)
{
  Desk desk;
  Documents d(desk);
  // A plain file takes the name of the folder, so the folder cannot be created. The file must keep
  // its content.
  d.folders.writeWorkFile("text", "not a folder");
  d.type("words");
  d.expectMessage();
  EXPECT_TRUE(d.event(eSAVEBYTHISFILENAME, "Diary"));
  EXPECT_EQ(d.told, std::vector<std::string>{"Can't create folder for files. Unable to save"});
  EXPECT_EQ(d.file("text"), "not a folder");
  EXPECT_TRUE(d.form->Editor->Modified);

  // Nor is there a list to load from it.
  d.form->Editor->Modified = false;
  // With Modified just cleared, the event does not stop to ask about unsaved changes but goes on
  // to the list, where it fails.
  d.expectMessage();
  EXPECT_FALSE(d.event(eCHECKTEXTCHANGEDBEFORELOAD));
  EXPECT_EQ(d.told.back(), "No files found.");
}

TEST(Documents, AGeneratedNameIsTheStartOfTheText)
{
  // The name ends before the first full stop or slash in these texts: "Hello world. Bye" gives
  // "Hello world" and "a/b" gives "a". When nothing is left, as in "..!", the default name
  // Uden_titel is used.
  struct Case {
    const char* text;
    const char* written;
  } Cases[] = {
      {"Hello world. Bye", "text/Hello world.rtf"},
      {"..!\n", "text/Uden_titel.rtf"},
      {"", "text/Uden_titel.rtf"},
      {"a/b", "text/a.rtf"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.text);
    Desk desk;
    Documents d(desk);
    d.type(C.text);
    EXPECT_TRUE(d.event(eSAVEBYGENERATEDFILENAME));
    EXPECT_TRUE(d.exists(C.written));
  }
}

TEST(Documents, TheNameGoesThroughTheInputFieldToBeSaved)
{
  Desk desk;
  Documents d(desk);
  d.form->Editor->NewText();
  // An unchanged text: the user is asked, and No fails with the name shown.
  d.answer(false);
  // The caption, the input field and the editor's name are filled in even though the answer is No
  // and the event fails.
  EXPECT_FALSE(d.event(eCHECKTEXTCHANGEDBEFORESAVE, "File name:"));
  EXPECT_EQ(d.asked.back(), "File has not been changed - do you really want to save it?");
  EXPECT_EQ(d.form->InputCaption->Caption(), u"File name:");
  EXPECT_EQ(d.form->Input->GetText(), "Uden_titel.rtf");
  EXPECT_EQ(d.form->Editor->Filename(), "Uden_titel.rtf");

  d.type("Shopping: milk");
  // The text has been typed in since, so it counts as changed and no question comes.
  EXPECT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORESAVE, "File name:"));
  // Spaces alone save nothing and stay.
  d.form->Input->SetText("   ");
  // Succeeds without saving, and the blanks stay in the field; a real save empties it, as seen
  // below.
  EXPECT_TRUE(d.event(eSETFILENAMEFROMINPUTANDSAVE));
  EXPECT_EQ(d.form->Input->GetText(), "   ");
  EXPECT_FALSE(d.exists("text"));

  d.form->Input->SetText("shopping");
  EXPECT_TRUE(d.event(eSETFILENAMEFROMINPUTANDSAVE));
  EXPECT_EQ(unrtfText(d.folders.work() / "text/shopping.rtf"), "Shopping: milk");
  EXPECT_EQ(d.form->Editor->Filename(), "shopping.rtf");
  EXPECT_EQ(d.form->Input->GetText(), "");
  // The one dialog is the question about the unchanged text at the start.
  EXPECT_EQ(desk.modalsShown(), 1);
}

TEST(Documents, ALoadedTextReplacesTheEditorsAndAChangedOneIsAskedFirst)
{
  Desk desk;
  Documents d(desk);
  d.folders.writeWorkFile("text/a.rtf", "{\\rtf1 Alpha\\par text}");
  // Has no rich text header, so it is loaded as plain text, with the CR LF pair turned into a
  // single line break.
  d.folders.writeWorkFile("text/b.rtf", "plain bravo\r\nline");
  // The list for loading texts holds .rtf files only, so two rows are expected from three files.
  d.folders.writeWorkFile("text/c.txt", "not listed");

  d.type("unsaved words");
  d.answer(false);
  EXPECT_FALSE(d.event(eCHECKTEXTCHANGEDBEFORELOAD));
  EXPECT_EQ(d.asked.back(),
            "File has been changed - do you want to load another file without saving?");
  // After No the folder is not scanned, and the list stays empty.
  EXPECT_EQ(d.form->FileList->Items()->Count(), 0);

  d.answer(true);
  ASSERT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORELOAD));
  ASSERT_EQ(d.form->FileList->Items()->Count(), 2);
  EXPECT_EQ(d.form->FileList->Selected()->Caption(), "a.rtf");
  d.form->FileList->SetItemIndex(1);
  ASSERT_TRUE(d.event(eLOADSELECTEDTEXT));
  EXPECT_EQ(d.form->Editor->GetText(), "plain bravo\nline");
  EXPECT_EQ(d.form->Editor->Filename(), "b.rtf");
  // The caret goes to the end of the text: 11 characters, the line break and 4 more make 16.
  EXPECT_EQ(d.form->Editor->SelStart(), 16);
  EXPECT_FALSE(d.form->Editor->Modified);
  EXPECT_EQ(RecentFiles, std::vector<WideString>{u"text\\b.rtf"});

  // A file gone since the list was made: told, and the text stays.
  d.form->FileList->SetItemIndex(0);
  // Removed after it was selected, so the row is still there when loading is tried. The event
  // fails, and the editor keeps the earlier text.
  fs::remove(d.folders.work() / "text/a.rtf");
  d.expectMessage();
  EXPECT_FALSE(d.event(eLOADSELECTEDTEXT));
  EXPECT_EQ(d.form->Editor->GetText(), "plain bravo\nline");
  EXPECT_EQ(d.told.size(), 1u);

  // A changed but blank text asks nothing.
  d.type("   ");
  EXPECT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORELOAD));
  // The two questions are the No and the Yes above; the blank text added none.
  EXPECT_EQ(d.asked.size(), 2u);
}

TEST(Documents, ADamagedTextFileLoadsWhatCanBeRead)
{
  Desk desk;
  Documents d(desk);
  // \bin announces 999999999 bytes where about 100000 follow, and those are opening braces that
  // are never closed. The reader has to cope with both and keep the words before them. The font
  // name in its own group is not part of the text.
  std::string Damaged = "{\\rtf1{\\fonttbl{\\f0 Arial;}}Kept words{\\bin999999999 ";
  Damaged += std::string(100000, '{');
  d.folders.writeWorkFile("text/damaged.rtf", Damaged);
  ASSERT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORELOAD));
  ASSERT_TRUE(d.event(eLOADSELECTEDTEXT));
  EXPECT_EQ(d.form->Editor->GetText(), "Kept words");
  EXPECT_EQ(desk.modalsShown(), 0);
}

TEST(Documents, ANewTextIsAskedForWhenChangedAndKeepsTheName)
{
  Desk desk;
  Documents d(desk);
  d.form->Editor->SetFilename("letter.rtf");
  d.type("changed");
  d.answer(false);
  EXPECT_FALSE(d.event(eCHECKTEXTCHANGEDBEFORENEW));
  EXPECT_EQ(d.asked.back(),
            "File has been changed - do you want to create a new file without saving?");
  EXPECT_EQ(d.form->Editor->GetText(), "changed");

  d.answer(true);
  // Put to false so that the check below can see the event set it.
  d.form->TextEntry.TextChanged = false;
  EXPECT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORENEW));
  EXPECT_EQ(d.form->Editor->GetText(), "");
  EXPECT_EQ(d.form->Editor->GetShiftState(), ON);
  // Only the text is new: a save after this would still use the old name.
  EXPECT_EQ(d.form->Editor->Filename(), "letter.rtf");
  EXPECT_TRUE(d.form->TextEntry.TextChanged);

  // Unchanged: nothing is asked.
  d.form->Editor->SetText("saved words");
  EXPECT_TRUE(d.event(eCHECKTEXTCHANGEDBEFORENEW));
  // Still the No and the Yes from above, so the text put in by SetText did not count as changed.
  EXPECT_EQ(d.asked.size(), 2u);
}

TEST(Documents, TheUserSentencesAreTrimmedOfEveryControlCharacter)
{
  Desk desk;
  Documents d(desk);
  // Sentences are numbered from 1 and the array from 0, so this is sentence 3. Blanks and control
  // characters go from both ends, while the space between the words stays.
  d.form->s[2]->Default = "\t  Good morning \x01\r\n";
  d.form->s[10]->Default = "Eleven";
  EXPECT_EQ(d.form->GetUserSentence(3), u"Good morning");
  EXPECT_EQ(d.form->GetUserSentence(11), u"Eleven");
  // Valid numbers run from 1 to 11. Just outside them, and below zero, the answer is an empty
  // string.
  for (int n : {0, 12, -1})
    EXPECT_EQ(d.form->GetUserSentence(n), u"") << n;
}

TEST(Documents, PrintingWritesTheTextOnPagesWithTheNameAsTitle)
{
  Desk desk;
  Documents d(desk);
  d.form->Editor->SetFilename("letter.rtf");
  d.type("To the council\nAbout the ramp");
  EXPECT_TRUE(d.event(ePRINT));
  // The extension is added to the whole name, and the file goes into the working folder, not into
  // "text".
  ASSERT_TRUE(d.exists("letter.rtf.pdf"));
  const std::string Printed = lumivox::test::runProgram(
      "pdftotext '" + (d.folders.work() / "letter.rtf.pdf").string() + "' -");
  EXPECT_NE(Printed.find("To the council"), std::string::npos) << Printed;
  EXPECT_NE(Printed.find("About the ramp"), std::string::npos) << Printed;
  // 15 mm margins: the text starts near 42.5 points from the left edge.
  const std::string Box = lumivox::test::runProgram(
      "pdftotext -bbox '" + (d.folders.work() / "letter.rtf.pdf").string() + "' -");
  // The first xMin in the output belongs to the first word, whose left edge is the margin.
  const std::size_t Word = Box.find("xMin=\"");
  ASSERT_NE(Word, std::string::npos);
  // Skips the six characters of xMin=" to reach the number; stod stops by itself at the closing
  // quote.
  const double Left = std::stod(Box.substr(Word + 6));
  // 15 mm / 25.4 * 72 is 42.52 points; the tolerance leaves room for the blank edge of the first
  // letter.
  EXPECT_NEAR(Left, 42.5, 2.0);
  EXPECT_EQ(desk.modalsShown(), 0);
}

TEST(Documents, AChineseLayoutSavesUnderThePendingNameAndKeepsTheEditorsName)
{
  Desk desk;
  Documents d(desk);
  // With this language the name typed in the input field is used for the file and the recent list
  // only. In the other languages tested here the editor takes it over, as with "shopping" above.
  d.form->Editor->LanguageCode = static_cast<TLanguageCode>(ChineseNew);
  d.form->Editor->SetFilename("letter.rtf");
  d.type("words");
  d.form->Input->SetText("memo");
  EXPECT_TRUE(d.event(eSETFILENAMEFROMINPUTANDSAVE));
  EXPECT_TRUE(d.exists("text/memo.rtf"));
  EXPECT_EQ(d.form->Editor->Filename(), "letter.rtf");
  EXPECT_EQ(RecentFiles, std::vector<WideString>{u"text\\memo.rtf"});
  EXPECT_EQ(d.form->Input->GetText(), "");
}
