// A layout whose language folder is missing: picked from the layout list it
// is told and the running layout stays; named for the start, the shipped
// layout is used instead when its folder is there.
#include "controls/KqEdit.h"
#include "controls/StringIniFileItem.h"
#include "language/ModelWriter.h"
#include "platform/vcl/ComCtrls.h"
#include "qw5/PressTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using lumivox::test::Desk;
using lumivox::test::eventButton;
using lumivox::test::Pressing;

namespace {

// Names no start layout; the start test writes its own settings text because it needs a
// DefaultLayout entry.
const char* const Settings = "[General]\r\nAskForStat=0\r\n[Voice]\r\nOutputDevice=1\r\n";

// Writes only the layout file, never the folder its language needs. Cell 2 fills the layout list
// and cell 7 loads the row chosen there.
void saveLayout(const Pressing& p, Tlayoutlanguage Language, const std::string& Name)
{
  Tprogram Layout;
  Layout.Language = Language;
  Layout.Layouts[0] = wsFILELIST;
  Layout.States[0][2] = eventButton(eLOADLAYOUTLIST, -1, -1, 0, u"Layouts");
  Layout.States[0][7] = eventButton(eLOADSELECTEDLAYOUT, -1, 0, 0, u"Load");
  p.folders.writeWorkFile(Name, Layout.saveToBytes());
}

// The tests make no folder for another language, so German, for example, stays without one.
void writeEnglish(const Pressing& p)
{
  std::filesystem::create_directories(p.folders.work() / "english");
  p.folders.writeWorkFile("english/dict.factory", lumivox::dictFactoryText({".", "hello"}));
}

} // namespace

TEST(MissingLanguageFolder, APickFromTheLayoutListIsToldAndTheRunningLayoutStays)
{
  for (Tlayoutlanguage Language : {German, Italian, Finnish, Norwegian, Swedish}) {
    SCOPED_TRACE(static_cast<int>(Language));
    Desk desk;
    Pressing p(desk, Settings);
    writeEnglish(p);
    saveLayout(p, English, "a-menu.qwl");
    // With these names the list shows a-menu.qwl as row 0 and b-other.qwl as row 1, the row picked
    // below.
    saveLayout(p, Language, "b-other.qwl");
    ASSERT_TRUE(p.form->LoadLayoutAndKeepIt("a-menu.qwl"));
    p.show(0);
    ASSERT_TRUE(p.form->PerformEvent(eLOADLAYOUTLIST, "", 0, 2));
    ASSERT_EQ(p.form->FileList->Items()->Count(), 2);
    p.form->FileList->SetItemIndex(1);
    WideString Told;
    // Arranged before the press, because the message opens and must be answered while PerformEvent
    // is still running.
    p.answerMessage(Told);
    EXPECT_FALSE(p.form->PerformEvent(eLOADSELECTEDLAYOUT, "", 0, 7));
    EXPECT_EQ(desk.modalsShown(), 1);
    const std::string Text = lumivox::toUtf8(Told);
    EXPECT_NE(Text.find(TMainForm::languageFolderOf(Language)), std::string::npos) << Text;
    EXPECT_NE(Text.find("missing"), std::string::npos) << Text;
    // Both layouts caption cell 7 "Load", so it is the language code that tells which of them is
    // running.
    EXPECT_EQ(p.form->Editor->LanguageCode, static_cast<TLanguageCode>(English));
    EXPECT_EQ(states[0][7].Caption, u"Load");
    EXPECT_TRUE(p.saved("DefaultLayout=a-menu.qwl")) << "the next start takes the running one";
  }
}

TEST(MissingLanguageFolder, AtStartTheShippedLayoutIsUsedWhenItsFolderIsThere)
{
  Desk desk;
  Pressing p(desk, "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=de.qwl\r\n[Voice]"
                   "\r\nOutputDevice=1\r\n");
  writeEnglish(p);
  saveLayout(p, German, "de.qwl");
  std::filesystem::create_directories(p.folders.work() / "layouts");
  // The replacement is an English layout, and it can load because writeEnglish has made its
  // folder.
  saveLayout(p, English, "layouts/English.qwl");
  WideString Told;
  // Runs while the message is up: the text is copied out first, then the modal result closes it so
  // that Startup can go on.
  desk.answerNextModal([&Told](TForm& f) {
    Told = MessageForm->MessageText;
    f.ModalResult = mrOk;
  });
  p.form->Startup();
  // The message has to name the missing folder, the layout taken and that it stands in for the
  // other.
  const std::string Text = lumivox::toUtf8(Told);
  EXPECT_NE(Text.find(TMainForm::languageFolderOf(German)), std::string::npos) << Text;
  EXPECT_NE(Text.find("English.qwl"), std::string::npos) << Text;
  EXPECT_NE(Text.find("instead"), std::string::npos) << Text;
  EXPECT_EQ(p.form->Editor->LanguageCode, static_cast<TLanguageCode>(English));
  EXPECT_EQ(states[0][7].Caption, u"Load");
  EXPECT_EQ(p.form->DefaultLayout->Default, "de.qwl") << "the setting waits for the folder";
}
