/*
 * Shared helpers for the layout tests. One class captures message boxes for as long as it lives.
 * The string builders nest from colours through buttons and states up to a whole file, whose text
 * loadFromText parses and hands to a Tprogram. The other helpers build a valid layout in memory
 * and turn written UTF-16 bytes back into readable text. The builders insert text unescaped and
 * take totals as given, so a caller can describe inconsistent files but must escape markup
 * characters itself.
 */
#pragma once
#include "layout/LayoutRecords.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/MessageBox.h"
#include "platform/xml/XmlDocument.h"

#include <string>
#include <vector>

namespace lumivox::test {

// Records every message box shown while it lives and answers OK.
class BoxRecorder {
public:
  struct Box {
    std::string text; // UTF-8
    std::string caption;
    int flags;
  };
  BoxRecorder()
  {
    // The presenter keeps a pointer to this recorder, so it must not stay installed after the
    // recorder is gone.
    m_previous = setMessageBoxPresenter([this](const WideString& t, const WideString& c, int f) {
      boxes.push_back({toUtf8(t), toUtf8(c), f});
      return IDOK;
    });
  }
  // Recorders that overlap must end in reverse order, as nested scopes do. If the outer one ended
  // first, the inner one would put back a presenter pointing at a destroyed object.
  ~BoxRecorder() { setMessageBoxPresenter(std::move(m_previous)); }
  // Deleting the copy also leaves the class without an implicit move, which keeps the captured
  // address valid and the previous presenter restored just once.
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  std::vector<Box> boxes;

private:
  MessageBoxPresenter m_previous;
};

// Pieces of compact layout files, UTF-8, for the reader tests.
inline std::string colorsXml(int font = 0, int button = -2147483633)
{
  return "<ColorScheme><Fontcolor>" + std::to_string(font) + "</Fontcolor><Buttoncolor>" +
         std::to_string(button) +
         "</Buttoncolor><Highlightcolor>-2147483628</Highlightcolor><Barcolor>16777215</"
         "Barcolor><Bordercolor>0</Bordercolor></ColorScheme>";
}

// The fourteen property elements of a plain letter button, after Properties.
inline std::string letterProperties(const std::string& caption = "a")
{
  // The caption also fills Parameter. ColorScheme counts as one element of the fourteen, and that
  // count has to match the Properties value letterButtonXml writes.
  return "<Buttontype>bCHAR</Buttontype><idx>0</idx><Caption>" + caption +
         "</Caption><NextState>-1</NextState><NextStateOnEventFail>-1</NextStateOnEventFail>"
         "<Parameter>" +
         caption +
         "</Parameter><Intparameter>0</Intparameter><Accent>jaBALL</Accent><Event>eNONE</Event>"
         "<AddressList>alNONE</AddressList><CaptionGenerator>cgNONE</CaptionGenerator>" +
         colorsXml() + "<OverrideStateColors>0</OverrideStateColors><DwellFactor>100</DwellFactor>";
}

inline std::string buttonXml(int id, const std::string& inner)
{
  return "<BUTTON id=\"" + std::to_string(id) + "\">" + inner + "</BUTTON>";
}

inline std::string letterButtonXml(int id, const std::string& caption = "a")
{
  return buttonXml(id, "<Properties>14</Properties>" + letterProperties(caption));
}

// The total is separate from the buttons, so adding a button to the text does not raise it.
inline std::string stateXml(int id, const std::string& buttons, int total,
                            const std::string& title = "S")
{
  return "<STATE id=\"" + std::to_string(id) + "\"><Title>" + title + "</Title>" + colorsXml() +
         "<BorderWidth>1</BorderWidth><DwellFactor>100</DwellFactor><BUTTONS total=\"" +
         std::to_string(total) + "\">" + buttons + "</BUTTONS></STATE>";
}

inline std::string layoutXml(int id, const std::string& kind = "wsEDITOR")
{
  return "<LAYOUT id=\"" + std::to_string(id) + "\">" + kind + "</LAYOUT>";
}

// Predictor, mode and language differ from the defaults of a fresh Tprogram, so a test can tell a
// value that was read from one left alone. Whoever replaces layouts or states must also set the
// matching total.
struct FileParts {
  int version = 11;
  std::string predictor = "ptAMB6BUTTONS";
  std::string mode = "mEXPERIMENT";
  std::string language = "English";
  int startState = 0;
  std::string layouts = layoutXml(0);
  int layoutTotal = 1;
  std::string states = stateXml(0, letterButtonXml(0), 1);
  int stateTotal = 1;
};

inline std::string layoutFile(const FileParts& p)
{
  return "<LumiLayout title=\"LumiLayout Layout\"><FILEFORMATVERSION>" + std::to_string(p.version) +
         "</FILEFORMATVERSION><STARTSTATE>" + std::to_string(p.startState) +
         "</STARTSTATE><PREDICTOR>" + p.predictor + "</PREDICTOR><MODE>" + p.mode +
         "</MODE><LANGUAGE>" + p.language + "</LANGUAGE><LAYOUTS total=\"" +
         std::to_string(p.layoutTotal) + "\">" + p.layouts + "</LAYOUTS><STATES total=\"" +
         std::to_string(p.stateTotal) + "\">" + p.states + "</STATES></LumiLayout>";
}

inline void loadFromText(Tprogram& program, const std::string& xml)
{
  program.LoadProgram(xml::Document::loadFromBytes(xml, "test.qwl"));
}

// The layout the editor starts with: state 0 "Untitled", twelve fresh buttons.
inline Tprogram freshEditorLayout()
{
  Tprogram p;
  p.States[0].Title = u"Untitled";
  // Indexing alone inserts default buttons under the keys 0 to 11.
  for (int b = 0; b < 12; ++b)
    p.States[0][b];
  // Gives state 0 its layout kind; without it ValidateProgram would report differing numbers of
  // layouts and states.
  p.Layouts[0] = wsEDITOR;
  return p;
}

// UTF-16 LE bytes (with or without the mark) as UTF-8, for reading what was written.
inline std::string utf16LeToUtf8(const std::string& bytes)
{
  std::size_t start = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE' ? 2 : 0;
  WideString w;
  // Stops before an unpaired last byte. The low byte comes first, and the unsigned casts prevent
  // sign extension: E6 00 must give 00E6, not FFE6.
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2)
    w.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return toUtf8(w);
}

} // namespace lumivox::test
