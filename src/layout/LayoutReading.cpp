/*
 * Reads a layout file's XML into a Tprogram: its settings, its window layouts, and its states with
 * their buttons. Control goes from LoadProgram through ReadStateNode to ReadButtonNode. Each list
 * announces its length, which is checked against the entries present before any is read. Errors
 * found here are thrown as LayoutFileError, with the button, state and file put in front on the
 * way up. LoadProgram fills a separate record and replaces the current one at the end, so a failed
 * load leaves that one as it was.
 */
#include "layout/LayoutRecords.h"

#include "layout/LumiLayout.h"
#include "platform/vcl/MessageBox.h"
#include "platform/xml/XmlDocument.h"

#include <string>

using lumivox::LayoutFileError;
using lumivox::xml::Node;

namespace {

std::string num(int v)
{
  return std::to_string(v);
}

// Nothing is allocated by an announced count: it is only compared with what
// the file holds.
void requireAnnounced(int total, std::size_t held, const std::string& what)
{
  if (total < 0)
    throw LayoutFileError(what + " announces " + num(total) + " entries");
  // Holding more than announced is accepted; the callers read just the first total entries.
  if (static_cast<std::size_t>(total) > held)
    throw LayoutFileError(what + " announces " + num(total) + " entries but holds " +
                          std::to_string(held));
}

// Runs a step and puts where it happened in front of its error.
template <class F> void within(const std::string& where, F&& step)
{
  // Nested uses build up the place from the outside in, as in "file: State 3: Button 12: ...".
  // Anything thrown that is no Exception passes through unchanged.
  try {
    step();
  } catch (const Exception& e) {
    throw LayoutFileError(where + ": " + e.Message);
  }
}

Tcolorscheme readColors(const TXMLColorSchemeType& node)
{
  Tcolorscheme c;
  c.Fontcolor = node.Get_Fontcolor();
  c.Buttoncolor = node.Get_Buttoncolor();
  c.Highlightcolor = node.Get_Highlightcolor();
  c.Barcolor = node.Get_Barcolor();
  c.Bordercolor = node.Get_Bordercolor();
  return c;
}

} // namespace

void ReadButtonNode(Tqwbutton& Button, const Node& ANode)
{
  // Button is not cleared here, so a field whose element is absent keeps the value it came in
  // with.
  TXMLBUTTONType node(ANode);
  const int n = node.Get_Properties();
  if (n < 0)
    throw LayoutFileError("<Properties> announces " + num(n) + " properties");
  std::vector<Node> kids = ANode.children();
  // Properties itself and the n elements it announces.
  if (static_cast<std::size_t>(n) + 1 > kids.size())
    throw LayoutFileError("<Properties> announces " + num(n) + " properties but the button holds " +
                          std::to_string(kids.size() ? kids.size() - 1 : 0));
  // With 2 announced, children 0 to 2 are read: <Properties> and two more. Children after those
  // are ignored.
  for (std::size_t i = 0; i <= static_cast<std::size_t>(n); ++i) {
    const Node& child = kids[i];
    // A child that is no element gets the empty name, matches no branch and ends in the last one,
    // which throws.
    const std::string name = child.isElement() ? child.name() : std::string();
    if (name == "Buttontype")
      StringToButtonType(Button.Buttontype, child.text());
    else if (name == "idx")
      Button.idx = child.integer();
    else if (name == "Caption")
      Button.Caption = child.text();
    else if (name == "NextState")
      Button.NextState = child.integer();
    else if (name == "NextStateOnEventFail")
      Button.NextStateOnEventFail = child.integer();
    else if (name == "Parameter")
      Button.Parameter = child.text();
    else if (name == "Intparameter")
      Button.Intparameter = child.integer();
    else if (name == "Accent")
      StringToAccent(Button.Accent, child.text());
    else if (name == "Event")
      StringToEvent(Button.Event, child.text());
    else if (name == "AddressList")
      StringToAddressList(Button.AddressList, child.text());
    else if (name == "CaptionGenerator")
      StringToCaptionGenerator(Button.CaptionGenerator, child.text());
    else if (name == "ColorScheme")
      Button.ColorScheme = readColors(node.Get_ColorScheme());
    else if (name == "OverrideStateColors")
      Button.OverrideStateColors = child.integer() != 0;
    else if (name == "DwellFactor")
      Button.DwellFactor = child.integer();
    else if (name == "Properties")
      continue;
    else if (child.isElement())
      throw LayoutFileError("A button holds the unknown element <" + name + ">");
    else
      throw LayoutFileError("A button holds text where an element belongs");
  }
}

void ReadStateNode(Tstate& State, const TXMLSTATEType& Node)
{
  State.clear();
  State.Title = Node.Get_Title();
  State.ColorScheme = readColors(Node.Get_ColorScheme());
  State.BorderWidth = Node.Get_BorderWidth();
  State.DwellFactor = Node.Get_DwellFactor();

  // The type is written out in full because the parameter Node hides the short name.
  lumivox::xml::Node buttons = Node.Node().child("BUTTONS");
  if (!buttons)
    throw LayoutFileError("The state has no <BUTTONS> element");
  const int n = buttons.intAttribute("total");
  // Not filtered by name, unlike the entries of <LAYOUTS> and <STATES>: text or another element
  // among the first n is an error here, not skipped.
  std::vector<lumivox::xml::Node> kids = buttons.children();
  requireAnnounced(n, kids.size(), "<BUTTONS>");
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    const lumivox::xml::Node& child = kids[i];
    if (!child.isElement() || child.name() != "BUTTON")
      throw LayoutFileError("Entry " + std::to_string(i) + " of <BUTTONS> is " +
                            (child.isElement() ? "<" + child.name() + ">" : std::string("text")) +
                            ", not <BUTTON>");
    const int key = child.intAttribute("id");
    // A fresh button for each entry, so nothing carries over from the one before; it enters the
    // state only when read in full.
    Tqwbutton button;
    within("Button " + num(key), [&] { ReadButtonNode(button, child); });
    State[key] = std::move(button);
  }
}

void Tprogram::LoadProgram(const AnsiString& FileName)
{
  lumivox::xml::Document doc = lumivox::xml::Document::loadFromFile(FileName);
  within(FileName, [&] { LoadProgram(doc); });
}

void Tprogram::LoadProgram(const lumivox::xml::Document& Doc)
{
  // The record's own copy, stored at the end together with the root taken from it.
  auto doc = std::make_shared<lumivox::xml::Document>(Doc);
  std::shared_ptr<TXMLLumiLayoutType> root = GetLumiLayout(*doc);
  if (!root)
    throw LayoutFileError("This is no layout: its root element is <" + doc->root().name() +
                          ">, not <LumiLayout>");

  const int v = root->Get_FILEFORMATVERSION();
  // Only a warning: a version below 1 is still read afterwards. What refuses a file is the next
  // test, against Version.
  if (v < 1 || v > lumivox::layoutFileVersion)
    MessageBoxW(u"The layout has an unknown version number. It may not load correctly on this "
                u"version of the program!",
                u"Warning", MB_OK | MB_ICONWARNING);
  if (v > Version)
    throw LayoutFileError("The layout has file-format version " + num(v) +
                          "; this program reads versions up to " + num(Version));

  // Read into a fresh record and take it over only when all of it was read,
  // so that a damaged file leaves the layout in use as it was. What the
  // file's version does not carry keeps the value it had.
  Tprogram next;
  next.Mode = Mode;
  next.Predictor = Predictor;
  // The highest version this record reads, not the file's own; storing v instead would make a
  // later load refuse files that can be read now.
  next.Version = Version;
  next.StartState = root->Get_STARTSTATE();
  // From a version 8 file the predictor is read, while the mode stays as it was.
  if (v >= 7)
    next.Predictor = StringToPredictor(root->Get_PREDICTOR());
  if (v >= 10)
    next.Mode = StringToMode(root->Get_MODE());
  next.Language = StringToLanguage(root->Get_LANGUAGE());

  TXMLLAYOUTSType layouts = root->Get_LAYOUTS();
  const int layoutTotal = layouts.Get_total();
  std::vector<lumivox::xml::Node> layoutItems = layouts.Node().childElements("LAYOUT");
  requireAnnounced(layoutTotal, layoutItems.size(), "<LAYOUTS>");
  for (std::size_t i = 0; i < static_cast<std::size_t>(layoutTotal); ++i) {
    TXMLLAYOUTType item(layoutItems[i]);
    const int key = item.Get_id();
    StringToWindowState(next.Layouts[key], item.Node().text());
  }

  TXMLSTATESType states = root->Get_STATES();
  const int stateTotal = states.Get_total();
  std::vector<lumivox::xml::Node> stateItems = states.Node().childElements("STATE");
  requireAnnounced(stateTotal, stateItems.size(), "<STATES>");
  for (std::size_t i = 0; i < static_cast<std::size_t>(stateTotal); ++i) {
    TXMLSTATEType item(stateItems[i]);
    const int key = item.Get_id();
    Tstate state;
    // Reading may stop halfway; the state is local, so a half-read one never reaches the record.
    within("State " + num(key), [&] { ReadStateNode(state, item); });
    next.States[key] = std::move(state);
  }

  // The checks that can reject the file lie above; from here on the new record is only completed
  // and put in place.
  next.Modified = false;
  next.Document = std::move(doc);
  next.Root = std::move(root);
  // The previous document and root go with the old record: root first.
  Root.reset();
  Document.reset();
  *this = std::move(next);
}
