#pragma once
#include "layout/QwDefs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Strings.h"
#include "platform/vcl/SysUtils.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace lumivox::xml {
class Document;
class Node;
} // namespace lumivox::xml
class TXMLLumiLayoutType;
class TXMLSTATEType;

// A layout in memory: plain values in ordered maps keyed by index. Indexing a
// map by a key it does not hold inserts a fresh record (an empty state, a new
// dead button, wsEDITOR); code that must not insert uses find().

namespace lumivox {

// A layout file that cannot be read: the text says what is wrong and where.
class LayoutFileError : public Exception {
public:
  using Exception::Exception;
};

// The highest file-format version read, and the one written.
constexpr int layoutFileVersion = 11;

} // namespace lumivox

// The colours of a state or of one button.
struct Tcolorscheme {
  TColor Fontcolor = clBlack;
  TColor Buttoncolor = clBtnFace;
  TColor Highlightcolor = clBtnHighlight;
  TColor Barcolor = static_cast<TColor>(0x00FFFFFF);
  TColor Bordercolor = clBlack;

  friend bool operator==(const Tcolorscheme&, const Tcolorscheme&) = default;
};

// One button of a state. A fresh button is dead: it does nothing and stays.
struct Tqwbutton {
  // The caption's alignment on its grid button, the class library's taCenter
  // (2). No file holds it and no editor changes it; the editor sees it as a
  // reserved byte that copies carry along.
  std::uint8_t Alignment = 2;
  Tcaptiongenerator CaptionGenerator = cgNONE;
  Tbuttontype Buttontype = bDEAD;
  int idx = 0; // rank of the suggestion a prediction button shows
  WideString Caption;
  int NextState = -1;            // after success; -1 stays in the state
  int NextStateOnEventFail = -1; // after a failed event; -1 stays
  WideString Parameter;          // the letter, word or text, or the event's text
  int Intparameter = 0;
  Taccent Accent = jaBALL;
  Tevent Event = eNONE;
  Taddresslist AddressList = alNONE;
  Tcolorscheme ColorScheme;
  bool OverrideStateColors = false; // drawn in its own colours, not its state's
  int DwellFactor = 100;            // percent; 100 uses the state's

  friend bool operator==(const Tqwbutton&, const Tqwbutton&) = default;
};

// One screen of buttons: a map from button index (0..11 = column + 4 x row)
// to button, with the state's own fields beside it. A fresh state has no
// buttons.
class Tstate : public std::map<int, Tqwbutton> {
public:
  // Held as wide text, as the file holds it, so a title keeps characters the
  // 8-bit code page lacks; titleAnsi() gives it for 8-bit controls.
  WideString Title;
  Tcolorscheme ColorScheme;
  int BorderWidth = 1;
  int DwellFactor = 100; // percent of the base dwell time

  AnsiString titleAnsi() const;
  void setTitleAnsi(const AnsiString& Value);

  friend bool operator==(const Tstate&, const Tstate&) = default;
};

using Tstates = std::map<int, Tstate>;
using Tlayouts = std::map<int, Twindowstate>;

// One whole layout.
class Tprogram {
public:
  Tmode Mode = mNORMAL;
  Tpredictor Predictor = ptNORMAL;
  Tstates States;
  Tlayouts Layouts; // the working area of each state
  Tlayoutlanguage Language = Danish;
  int StartState = 0;
  int Version = lumivox::layoutFileVersion; // loading never changes it
  bool Modified = false;                    // changed since the last load or save
  // The document of the last load and its typed root, kept open until the
  // next load; copies share them.
  std::shared_ptr<lumivox::xml::Document> Document;
  std::shared_ptr<TXMLLumiLayoutType> Root;

  // Fills the record from a layout file. Throws on a file that cannot be read
  // or is no sound layout (every error derives from Exception, its Message
  // names the file and the place); the record is then exactly as it was.
  // Fields the file's version does not carry (the predictor below version 7,
  // the mode below version 10) keep their values. A version outside 1..11
  // shows a warning first; a version above 11 is then refused.
  void LoadProgram(const AnsiString& FileName);
  // The same from a parsed document (which the record keeps on success).
  void LoadProgram(const lumivox::xml::Document& Doc);

  // Writes the layout file whole or not at all and clears Modified. Throws
  // Exception when a title, caption or parameter holds a character a file
  // cannot carry, EInOutError when the file cannot be written; the old file
  // and Modified are then untouched.
  void SaveProgram(const WideString& FileName);
  // The bytes SaveProgram writes.
  std::string saveToBytes() const;

  // The layouts are equal in everything a file holds, plus Modified and
  // Version; the kept documents do not count.
  bool sameLayout(const Tprogram& Other) const;
};

// Fills state from a STATE element (its buttons replaced). Throws on a
// damaged element.
void ReadStateNode(Tstate& State, const TXMLSTATEType& Node);
// Sets the button's fields from the property elements of a BUTTON element;
// fields whose element is missing keep their values.
void ReadButtonNode(Tqwbutton& Button, const lumivox::xml::Node& Node);

// True for -1 (stay) and for the index of a state of the layout.
bool IsValidStateIndex(const Tprogram& Layout, int Index);
// "A1" .. "D3" for 0..11; the empty text for any other index.
AnsiString ButtonIndexToString(int Index);
