#include "controls/KqEditField.h"
#include "platform/vcl/Timer.h"
#include "platform/web/WebBrowser.h"
#include "qw5/PressTestSupport.h"
#include "qw5/QwUnit.h"
#include "qw5/web/WebArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using lumivox::qw5::kLinkMark;
using lumivox::qw5::WebArea;
using lumivox::test::Desk;
using lumivox::test::eventButton;
using lumivox::test::Pressing;

namespace {

std::string readFile(const std::filesystem::path& File)
{
  std::ifstream In(File, std::ios::binary);
  std::ostringstream Bytes;
  Bytes << In.rdbuf();
  return Bytes.str();
}

std::string fixture(const std::string& Name)
{
  return readFile(std::filesystem::path(LUMIVOX_TEST_DATA_DIR) / "fixtures" / Name);
}

std::string replaced(std::string Text, const std::string& From, const std::string& To)
{
  for (std::size_t At = Text.find(From); At != std::string::npos;
       At = Text.find(From, At + To.size()))
    Text.replace(At, From.size(), To);
  return Text;
}

// The main window with the fixture favourites (and the shipped sheet that
// shows them as links) in its working folder, read as start-up reads them.
struct WithFavourites {
  explicit WithFavourites(Desk& D) : desk(D), p(D)
  {
    for (const char* Name : {"one.html", "two.html", "links9.html", "target.html"})
      p.folders.writeWorkFile(Name, fixture(Name));
    p.folders.writeWorkFile("favor.xsl",
                            readFile(std::filesystem::path(LUMIVOX_SOURCE_DIR) / "data/favor.xsl"));
    p.folders.writeWorkFile("favor.xml",
                            replaced(fixture("favor.xml"), "WORK", p.folders.work().string()));
    Tprogram L;
    L.Language = English;
    L.Layouts[0] = wsBROWSER;
    L.States[0][2] = eventButton(eWWWEDITLINK, 0, 0);
    L.States[0][2].Buttontype = bSTARTINPUTSTRING;
    p.folders.writeWorkFile("web.qwl", L.saveToBytes());
    EXPECT_TRUE(p.form->LoadLayoutAndKeepIt("web.qwl"));
    p.show(0);
    EXPECT_FALSE(web().loadFavourites().has_value());
  }
  WebArea& web() { return p.form->webArea(); }
  TWebBrowser& browser() { return web().browser(); }
  std::string file() const { return p.folders.readWorkFile("favor.xml"); }
  void settle()
  {
    for (int I = 0; I < 20 && (browser().Busy() || web().state().WWWLoading); ++I)
      desk.advance(20);
    desk.round();
  }
  void home()
  {
    ASSERT_TRUE(p.form->PerformEvent(eWWWTOURL, "HomePage", 0, -1));
    settle();
    ASSERT_EQ(browser().ReadyState(), READYSTATE_COMPLETE) << browser().LastError();
  }
  // Steps the mark down to link k of the page.
  void markLink(int k)
  {
    while (web().state().WWWCurrentLink != k) {
      ASSERT_TRUE(p.form->PerformEvent(eWWWSCANLINKSDOWN, "", 0, -1));
      desk.advance(p.form->WWWLinkScanTimer->Interval() + 5);
    }
  }
  std::vector<std::string> names()
  {
    std::vector<std::string> Out;
    for (int I = 0; I < web().favourites().count(); ++I)
      Out.push_back(web().favourites().name(I) + "=" + web().favourites().url(I));
    return Out;
  }

  Desk& desk;
  Pressing p;
};

} // namespace

TEST(WebArea, AFavouritesAddressIsTrimmedAndGetsASchemeOnlyWithoutOne)
{
  struct Row {
    const char* typed;
    const char* favourite; // with "http://" when it names no scheme
    const char* page;      // a typed page address
  };
  const Row Rows[] = {
      {"", "http://", ""},
      {"  WWW.Example.COM/Path/To?Q=AbC  ", "http://www.example.com/Path/To?Q=AbC",
       "www.example.com/Path/To?Q=AbC"},
      {"https://X.org/A", "https://x.org/A", "https://x.org/A"},
      {"HTTP://Host.DK", "http://host.dk", "http://host.dk"},
      {"ftp://FILES.dk/Read Me", "ftp://files.dk/ReadMe", "ftp://files.dk/ReadMe"},
      {" a b . dk ", "http://ab.dk", "ab.dk"},
      {"\t\x01news.DK\r\n", "http://news.dk", "news.dk"},
      {"http://User:PassWord@Host.DK/X", "http://User:PassWord@host.dk/X",
       "http://User:PassWord@host.dk/X"},
      {"Host.dk#Frag", "http://host.dk#Frag", "host.dk#Frag"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.typed);
    EXPECT_EQ(WebArea::normaliseAddress(R.typed, true), R.favourite);
    EXPECT_EQ(WebArea::normaliseAddress(R.typed, false), R.page);
  }
}

// Add appends "New Link" to the file and the reloaded favourites page shows
// it; edit changes the marked favourite's address, delete removes it; the
// file keeps its declaration, style sheet reference, comment and encoding.
TEST(TMainForm, FavouritesAreAddedEditedAndDeletedAndTheFileKeepsItsForm)
{
  Desk desk(1024, 768);
  WithFavourites f(desk);
  const std::string Work = f.p.folders.work().string();
  f.home();
  ASSERT_EQ(f.browser().Document()->title(), "Favourites");
  EXPECT_EQ(f.web().state().WWWNumLinks, 5);

  f.p.form->Input->SetText(" Host.DK/Some Page ");
  ASSERT_TRUE(f.p.form->PerformEvent(eWWWADDLINK, "", 0, -1));
  EXPECT_EQ(f.p.form->Input->GetText(), "");
  f.settle();
  EXPECT_EQ(f.web().state().WWWNumLinks, 6);
  std::string File = f.file();
  EXPECT_EQ(File.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                       "<?xml-stylesheet type=\"text/xsl\" href=\"favor.xsl\"?>\n"
                       "<!-- The user's favourites -->\n",
                       0),
            0u)
      << File;
  EXPECT_NE(File.find("<Name>S\xf8ren</Name>"), std::string::npos); // still Latin-1
  EXPECT_NE(File.find("<Link><Name>New Link</Name><URL>http://host.dk/SomePage</URL></Link>"),
            std::string::npos)
      << File;

  // Edit, through the input field's start button: the marked favourite's
  // address comes into the field; the user changes it; OK performs the edit.
  f.markLink(4); // "Søren", links9.html
  f.p.form->ProcessButton(0, 2);
  EXPECT_EQ(f.p.form->Input->GetText(), "file://" + Work + "/links9.html");
  f.p.form->Input->SetText("file://" + Work + "/Target.html");
  ASSERT_TRUE(f.p.form->PerformEvent(eWWWEDITLINK, "", 0, -1));
  EXPECT_EQ(f.p.form->Input->GetText(), "file://" + Work + "/Target.html"); // kept
  f.settle();
  EXPECT_EQ(f.names()[4], "S\xc3\xb8ren=file://" + Work + "/Target.html");

  // Delete the first of two equal addresses.
  f.markLink(1);
  ASSERT_TRUE(f.p.form->PerformEvent(eWWWDELETELINK, "", 0, -1));
  f.settle();
  EXPECT_EQ(f.web().state().WWWNumLinks, 5);
  const auto Names = f.names();
  ASSERT_EQ(Names.size(), 5u);
  EXPECT_EQ(Names[0], "Bare host=http://127.0.0.1:1");
  EXPECT_EQ(Names[1], "Capitals=FILE://" + Work + "/TWO.HTML");
  EXPECT_EQ(Names[2], "Twice again=file://" + Work + "/one.html");
  File = f.file();
  EXPECT_EQ(File.find("<Name>Twice</Name>"), std::string::npos);
  EXPECT_NE(File.find("<?xml-stylesheet"), std::string::npos);
  EXPECT_EQ(f.web().state().WWWCurrentLink, 0);
}

// The stored address is found also when the browser reports a bare host
// with "/"; the comparison keeps letter case; without a marked link nothing
// is written.
TEST(TMainForm, AFavouriteIsFoundByItsAddressWithOrWithoutTheLastSlash)
{
  Desk desk(1024, 768);
  WithFavourites f(desk);
  auto& Fav = f.web().favourites();
  const std::string Work = f.p.folders.work().string();
  EXPECT_EQ(Fav.find("http://127.0.0.1:1/"), 0);
  EXPECT_EQ(Fav.find("http://127.0.0.1:1"), 0);
  EXPECT_EQ(Fav.find("file://" + Work + "/one.html"), 1);  // the first of two
  EXPECT_EQ(Fav.find("file://" + Work + "/two.html"), -1); // stored in capitals
  EXPECT_EQ(Fav.find("http://127.0.0.1:1//"), -1);

  const std::string Before = f.file();
  // No page, no marked link: delete and edit change nothing.
  f.p.form->Input->SetText("x.dk");
  ASSERT_TRUE(f.p.form->PerformEvent(eWWWDELETELINK, "", 0, -1));
  ASSERT_TRUE(f.p.form->PerformEvent(eWWWEDITLINK, "", 0, -1));
  EXPECT_EQ(f.file(), Before);
}

// A damaged favourites file is told when the program starts, which goes on
// without favourites, and the file is left as it was: adding writes nothing.
TEST(TMainForm, ADamagedFavouritesFileIsToldAndLeftAsItIs)
{
  // No sound device to report: the messages are the favourites' and the
  // missing layout's.
  const char* Audio = getenv("SDL_AUDIODRIVER");
  const std::string SavedAudio = Audio ? Audio : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Desk desk(1024, 768);
  Pressing p(desk);
  const std::string Damaged =
      "<?xml version=\"1.0\"?>\n<Favorite><Link><Name>a</Name></Favorite>\n";
  p.folders.writeWorkFile("favor.xml", Damaged);
  WideString Said; // with the missing layout's message and the others
  for (int I = 0; I < 2; ++I)
    desk.answerNextModal([&Said](TForm& F) {
      if (auto* M = dynamic_cast<TMessageForm*>(&F))
        Said += M->MessageText + u"\n";
      F.ModalResult = mrOk;
    });
  EXPECT_NO_THROW(p.form->Startup());
  if (Audio)
    setenv("SDL_AUDIODRIVER", SavedAudio.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_NE(Said.find(u"The favourites file \""), WideString::npos) << lumivox::wideToAnsi(Said);
  EXPECT_NE(Said.find(u"favor.xml\" cannot be read (line "), WideString::npos)
      << lumivox::wideToAnsi(Said);
  EXPECT_FALSE(p.form->webArea().favourites().loaded());
  p.form->Input->SetText("x.dk");
  ASSERT_TRUE(p.form->PerformEvent(eWWWADDLINK, "", 0, -1));
  EXPECT_EQ(p.folders.readWorkFile("favor.xml"), Damaged);

  // Another root is no list of favourites either.
  p.folders.writeWorkFile("favor.xml", "<Links/>");
  const auto Problem = p.form->webArea().loadFavourites();
  ASSERT_TRUE(Problem.has_value());
  EXPECT_NE(Problem->find(u"\"Favorite\""), WideString::npos);
}
