/*
 * Turns a layout in memory into the bytes of its XML file and puts them on disk. Every title,
 * caption and parameter is checked first, then the element tree is built from the top down, with
 * enum values stored by name and numbers as integers. The file is written only from the finished
 * bytes, so a text or an enum value that makes the build throw leaves the disk alone.
 */
#include "layout/LayoutRecords.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/xml/XmlDocument.h"

#include <cstdio>
#include <string>

using lumivox::xml::Node;

namespace {

std::string num(int v)
{
  return std::to_string(v);
}

// A text a layout file cannot carry stops the save before any file is
// touched, naming where it is.
void requireWritable(const WideString& text, const std::string& where)
{
  // A negative result means that every character can be written; otherwise it is the code of the
  // first one that cannot.
  long bad = lumivox::xml::firstUnwritableChar(text);
  if (bad < 0)
    return;
  char code[24];
  // At least four hex digits, padded with zeros: a code of 7 prints as U+0007.
  std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(bad) & 0xFFFFFu);
  throw Exception("The layout cannot be saved: " + where + " holds the character " + code +
                  ", which a layout file cannot carry");
}

// Walks the states in index order, title first and then the buttons. The first bad text throws, so
// a user with several of them learns of one per attempt. A new free text field that goes into the
// file needs its check here.
void checkTexts(const Tprogram& p)
{
  for (const auto& [s, state] : p.States) {
    requireWritable(state.Title, "the title of state " + num(s));
    for (const auto& [b, button] : state) {
      std::string where = "button " + num(b) + " of state " + num(s);
      requireWritable(button.Caption, "the caption of " + where);
      requireWritable(button.Parameter, "the parameter of " + where);
    }
  }
}

void addInteger(Node& parent, const char* name, int value)
{
  parent.addChild(name).setInteger(value);
}

void addText(Node& parent, const char* name, const WideString& value)
{
  parent.addChild(name).setText(value);
}

void addColors(Node& parent, const Tcolorscheme& c)
{
  Node scheme = parent.addChild("ColorScheme");
  addInteger(scheme, "Fontcolor", c.Fontcolor);
  addInteger(scheme, "Buttoncolor", c.Buttoncolor);
  addInteger(scheme, "Highlightcolor", c.Highlightcolor);
  addInteger(scheme, "Barcolor", c.Barcolor);
  addInteger(scheme, "Bordercolor", c.Bordercolor);
}

// The element names and their nesting are the file format. An enum value outside its name table
// throws from its conversion here, which ends the whole save.
void addButton(Node& buttons, int index, const Tqwbutton& b)
{
  Node node = buttons.addChild("BUTTON");
  node.setAttribute("id", index);
  // Always 14: the number of property elements that follow.
  node.addChild("Properties").setText(std::string_view("14"));
  addText(node, "Buttontype", ButtonTypeToString(b.Buttontype));
  addInteger(node, "idx", b.idx);
  addText(node, "Caption", b.Caption);
  addInteger(node, "NextState", b.NextState);
  addInteger(node, "NextStateOnEventFail", b.NextStateOnEventFail);
  addText(node, "Parameter", b.Parameter);
  addInteger(node, "Intparameter", b.Intparameter);
  addText(node, "Accent", AccentToString(b.Accent));
  addText(node, "Event", EventToString(b.Event));
  addText(node, "AddressList", AddressListToString(b.AddressList));
  addText(node, "CaptionGenerator", CaptionGeneratorToString(b.CaptionGenerator));
  // Counts as one of the fourteen properties, although it holds five colours of its own.
  addColors(node, b.ColorScheme);
  addInteger(node, "OverrideStateColors", b.OverrideStateColors ? 1 : 0);
  addInteger(node, "DwellFactor", b.DwellFactor);
}

} // namespace

std::string Tprogram::saveToBytes() const
{
  // Must come before the tree is built, so that a bad text is reported with its state and button.
  checkTexts(*this);
  lumivox::xml::Document doc;
  Node root = doc.createRoot("LumiLayout");
  root.setAttribute("title", std::string_view("LumiLayout Layout"));
  addInteger(root, "FILEFORMATVERSION", Version);
  addInteger(root, "STARTSTATE", StartState);
  addText(root, "PREDICTOR", PredictorToString(Predictor));
  addText(root, "MODE", ModeToString(Mode));
  addText(root, "LANGUAGE", LanguageToString(Language));

  Node layouts = root.addChild("LAYOUTS");
  int layoutCount = 0;
  // The map yields ascending indexes, so equal layouts give their elements in the same order. The
  // index goes into "id", which keeps gaps: keys 0 and 5 are written as ids 0 and 5 with a total
  // of 2.
  for (const auto& [index, kind] : Layouts) {
    Node layout = layouts.addChild("LAYOUT");
    layout.setAttribute("id", index);
    layout.setText(WindowStateToString(kind));
    ++layoutCount;
  }
  layouts.setAttribute("total", layoutCount);

  Node states = root.addChild("STATES");
  int stateCount = 0;
  for (const auto& [index, state] : States) {
    Node node = states.addChild("STATE");
    node.setAttribute("id", index);
    addText(node, "Title", state.Title);
    addColors(node, state.ColorScheme);
    addInteger(node, "BorderWidth", state.BorderWidth);
    addInteger(node, "DwellFactor", state.DwellFactor);
    Node buttons = node.addChild("BUTTONS");
    int buttonCount = 0;
    for (const auto& [b, button] : state) {
      addButton(buttons, b, button);
      ++buttonCount;
    }
    buttons.setAttribute("total", buttonCount);
    ++stateCount;
  }
  states.setAttribute("total", stateCount);
  return doc.saveToBytes();
}

void Tprogram::SaveProgram(const WideString& FileName)
{
  // The order matters: the bytes are complete before the file is touched, and Modified is cleared
  // only after the write has returned without throwing.
  std::string bytes = saveToBytes();
  lumivox::writeFileAtomic(lumivox::mapPath(lumivox::toUtf8(FileName)), bytes);
  Modified = false;
}
