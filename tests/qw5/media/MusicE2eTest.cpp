// The music area in the real program, worked with the real pointer: the
// music folder listed, a song added to the music list and handed to the
// player, whose information pane then names it.
#include "MediaFiles.h"
#include "e2e/Qw5E2e.h"
#include "platform/os/CodePage.h"

#include <fstream>
#include <string>
#include <vector>

using namespace lumivox::e2e;

namespace {

// A layout of two states: the music folder with its list (buttons on rows
// 2 and 3), and the player with its information pane over A1 and B1.
std::string musicLayout()
{
  struct Button {
    int cell;
    const char* type;
    const char* caption;
    const char* event;
    int next;
    const char* parameter;
  };
  const std::vector<std::pair<const char*, std::vector<Button>>> States = {
      {"wsLISTEDITOR",
       {{4, "bEVENT", "Scan music", "eLOADFILELIST", -1, "MUSIC"},
        {5, "bEVENT", "Add", "eMUSICMODIFYLIST", -1, ""},
        {11, "bSTATECHANGE", "Player", "eNONE", 1, ""}}},
      {"wsMUSIC",
       {{2, "bEVENT", "Load list", "eMUSICLOADLIST", -1, ""},
        {11, "bSTATECHANGE", "Music folder", "eNONE", 0, ""}}},
  };
  std::string X = "<LumiLayout title=\"LumiLayout Layout\"><FILEFORMATVERSION>11</"
                  "FILEFORMATVERSION><STARTSTATE>0</STARTSTATE><PREDICTOR>ptNORMAL</"
                  "PREDICTOR><MODE>mNORMAL</MODE><LANGUAGE>English</LANGUAGE><LAYOUTS total=\"2\">";
  for (std::size_t i = 0; i < States.size(); ++i)
    X += "<LAYOUT id=\"" + std::to_string(i) + "\">" + States[i].first + "</LAYOUT>";
  X += "</LAYOUTS><STATES total=\"2\">";
  for (std::size_t i = 0; i < States.size(); ++i) {
    X += "<STATE id=\"" + std::to_string(i) +
         "\"><Title>Music</Title><ColorScheme><Fontcolor>0</Fontcolor><Buttoncolor>15787740</"
         "Buttoncolor><Highlightcolor>14745599</Highlightcolor><Barcolor>8388608</"
         "Barcolor><Bordercolor>0</Bordercolor></ColorScheme><BorderWidth>1</"
         "BorderWidth><DwellFactor>100</DwellFactor><BUTTONS total=\"12\">";
    for (int k = 0; k < 12; ++k) {
      Button B{k, "bDEAD", "", "eNONE", -1, ""};
      for (const Button& Given : States[i].second)
        if (Given.cell == k)
          B = Given;
      X += "<BUTTON id=\"" + std::to_string(k) + "\"><Properties>14</Properties><Buttontype>" +
           B.type + "</Buttontype><idx>0</idx><Caption>" + B.caption + "</Caption><NextState>" +
           std::to_string(B.next) +
           "</NextState><NextStateOnEventFail>-1</NextStateOnEventFail><Parameter>" + B.parameter +
           "</Parameter><Intparameter>0</Intparameter><Accent>jaBALL</" + "Accent><Event>" +
           B.event +
           "</Event><AddressList>alNONE</AddressList><CaptionGenerator>cgNONE</"
           "CaptionGenerator><ColorScheme><Fontcolor>0</Fontcolor><Buttoncolor>-2147483633</"
           "Buttoncolor><Highlightcolor>-2147483628</Highlightcolor><Barcolor>16777215</"
           "Barcolor><Bordercolor>0</Bordercolor></ColorScheme><OverrideStateColors>0</"
           "OverrideStateColors><DwellFactor>100</DwellFactor></BUTTON>";
    }
    X += "</BUTTONS></STATE>";
  }
  X += "</STATES></LumiLayout>";
  return lumivox::encodeUtf16LeWithBom(
      lumivox::fromUtf8("<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"yes\"?>\r\n" + X));
}

// Text drawn in a white area: its dark pixels.
int inked(const Screen& Shot, const Rect& R)
{
  return darkPixels(Shot, R);
}

} // namespace

TEST(Qw5Music, TheMusicFolderIsListedAddedToAndHandedToThePlayerByDwell)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  S.setSetting("Path", "DefaultLayout", "media.qwl");
  {
    std::ofstream Out(S.data() / "media.qwl", std::ios::binary);
    Out << musicLayout();
  }
  std::filesystem::create_directories(S.data() / "Music");
  lumivox::test::makeMp3(S.data() / "Music" / "one.mp3", 1.0, {"Morning", "Anna", "", ""});
  // A sound device that takes every stream, so the song plays beside the
  // voice (and at once).
  std::filesystem::create_directories(S.data() / "home");
  std::ofstream(S.data() / "home" / ".asoundrc") << "pcm.!default {\n  type null\n}\n";
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start({{"SDL_AUDIODRIVER", "alsa"}, {"HOME", (S.data() / "home").string()}}))
      << S.programOutput();

  // The list over the top row: empty, then the song's artist and title.
  const Rect Top{Q.cell({0, 0}).X, Q.cell({0, 0}).Y + 30, 3 * Q.cell({0, 0}).W,
                 Q.cell({0, 0}).H - 40};
  EXPECT_LT(inked(S.grab(), Top), 10) << S.shot("list-not-empty");
  ASSERT_TRUE(Q.pressWatching({0, 1}, Top)) << S.shot("not-listed");
  // Added: the music list beside it shows the file, and its file holds it.
  const Rect Current{Q.cell({3, 0}).X, Q.cell({3, 0}).Y + 30, Q.cell({3, 0}).W,
                     Q.cell({3, 0}).H - 40};
  ASSERT_TRUE(Q.pressWatching({1, 1}, Current)) << S.shot("not-added");
  const std::string List = S.readFile("musiclist.xml");
  EXPECT_NE(List.find(lumivox::encodeUtf16LeWithBom(u"one.mp3").substr(2)), std::string::npos);

  // The player's state: the information pane names the song handed over,
  // its title, artist and length where the file names were.
  ASSERT_TRUE(Q.press({3, 2}, {2, 0})) << S.shot("no-player");
  const Rect Pane{Q.cell({0, 0}).X + 4, Q.cell({0, 0}).Y + 4, 2 * Q.cell({0, 0}).W - 8,
                  Q.cell({0, 0}).H - 8};
  // (It holds the file names of the list the Add wrote there.)
  ASSERT_TRUE(Q.pressWatching({2, 0}, Pane)) << S.shot("pane-unchanged");
  S.waitStill(Q.client(), 5s);
  EXPECT_FALSE(Q.dialogUp()) << S.shot("a-message");
  EXPECT_TRUE(S.running());
}
