#pragma once
#include "platform/vcl/Strings.h"
#include "platform/xml/XmlDocument.h"

#include <memory>

// Typed access to a loaded layout document: one class per element of the
// layout file that has children or attributes of its own. The classes hold no
// data: each is a handle on its element, and every getter reads the document
// when it is called. Elements and attributes are matched by name alone.
//
// What callers may rely on:
//  - an integer getter fails (lumivox::xml::XmlError) when its element or
//    attribute is missing, empty or not a number; nothing is returned then;
//  - a text getter of a missing or empty element gives the empty text;
//  - a node getter of a missing element gives an absent node of its class,
//    whose integer getters fail and whose collection has no items;
//  - "total" is only the attribute: Count() is the number of items, and
//    nothing keeps the two in step;
//  - getters never change the document; setters add a missing child.

namespace lumivox {

// What the typed classes share: the element and the plain getters on it.
class TypedNode {
public:
  TypedNode() = default;
  explicit TypedNode(xml::Node ANode) : FNode(std::move(ANode)) {}
  // The element itself, for the generic node operations.
  const xml::Node& Node() const { return FNode; }
  xml::Node& Node() { return FNode; }
  bool exists() const { return FNode.exists(); }

protected:
  int childInteger(const char* name) const { return FNode.child(name).integer(); }
  WideString childText(const char* name) const { return FNode.child(name).text(); }
  void setChildInteger(const char* name, int value) { FNode.childOrAdd(name).setInteger(value); }
  void setChildText(const char* name, const WideString& value)
  {
    FNode.childOrAdd(name).setText(value);
  }
  // Item number position of the children named tag; fails out of range.
  xml::Node item(const char* tag, int position) const;
  int itemCount(const char* tag) const;
  xml::Node insertItem(const char* tag, int position);

  xml::Node FNode;
};

} // namespace lumivox

// "ColorScheme", in a STATE and in a BUTTON: five integer colours.
class TXMLColorSchemeType : public lumivox::TypedNode {
public:
  using TypedNode::TypedNode;
  int Get_Fontcolor() const { return childInteger("Fontcolor"); }
  int Get_Buttoncolor() const { return childInteger("Buttoncolor"); }
  int Get_Highlightcolor() const { return childInteger("Highlightcolor"); }
  int Get_Barcolor() const { return childInteger("Barcolor"); }
  int Get_Bordercolor() const { return childInteger("Bordercolor"); }
  void Set_Fontcolor(int Value) { setChildInteger("Fontcolor", Value); }
  void Set_Buttoncolor(int Value) { setChildInteger("Buttoncolor", Value); }
  void Set_Highlightcolor(int Value) { setChildInteger("Highlightcolor", Value); }
  void Set_Barcolor(int Value) { setChildInteger("Barcolor", Value); }
  void Set_Bordercolor(int Value) { setChildInteger("Bordercolor", Value); }
};

// "LAYOUT": the working area of one state; its own text is the window kind's
// name, read through Node().text().
class TXMLLAYOUTType : public lumivox::TypedNode {
public:
  using TypedNode::TypedNode;
  int Get_id() const { return FNode.intAttribute("id"); }
  void Set_id(int Value) { FNode.setAttribute("id", Value); }
};

// "LAYOUTS": the LAYOUT items.
class TXMLLAYOUTSType : public lumivox::TypedNode {
public:
  using TypedNode::TypedNode;
  int Get_total() const { return FNode.intAttribute("total"); }
  TXMLLAYOUTType Get_LAYOUT(int Index) const { return TXMLLAYOUTType(item("LAYOUT", Index)); }
  int Count() const { return itemCount("LAYOUT"); }
  void Set_total(int Value) { FNode.setAttribute("total", Value); }
  TXMLLAYOUTType Add() { return TXMLLAYOUTType(FNode.addChild("LAYOUT")); }
  TXMLLAYOUTType Insert(int Index) { return TXMLLAYOUTType(insertItem("LAYOUT", Index)); }
};

// "BUTTON": one button; its fields are child elements.
class TXMLBUTTONType : public lumivox::TypedNode {
public:
  using TypedNode::TypedNode;
  int Get_id() const { return FNode.intAttribute("id"); }
  int Get_Properties() const { return childInteger("Properties"); }
  WideString Get_Buttontype() const { return childText("Buttontype"); }
  int Get_idx() const { return childInteger("idx"); }
  WideString Get_Caption() const { return childText("Caption"); }
  int Get_NextState() const { return childInteger("NextState"); }
  int Get_NextStateOnEventFail() const { return childInteger("NextStateOnEventFail"); }
  WideString Get_Parameter() const { return childText("Parameter"); }
  int Get_Intparameter() const { return childInteger("Intparameter"); }
  WideString Get_Accent() const { return childText("Accent"); }
  WideString Get_Event() const { return childText("Event"); }
  WideString Get_AddressList() const { return childText("AddressList"); }
  WideString Get_CaptionGenerator() const { return childText("CaptionGenerator"); }
  TXMLColorSchemeType Get_ColorScheme() const
  {
    return TXMLColorSchemeType(FNode.child("ColorScheme"));
  }
  int Get_OverrideStateColors() const { return childInteger("OverrideStateColors"); }
  int Get_DwellFactor() const { return childInteger("DwellFactor"); }

  void Set_id(int Value) { FNode.setAttribute("id", Value); }
  void Set_Properties(int Value) { setChildInteger("Properties", Value); }
  void Set_Buttontype(const WideString& Value) { setChildText("Buttontype", Value); }
  void Set_idx(int Value) { setChildInteger("idx", Value); }
  void Set_Caption(const WideString& Value) { setChildText("Caption", Value); }
  void Set_NextState(int Value) { setChildInteger("NextState", Value); }
  void Set_NextStateOnEventFail(int Value) { setChildInteger("NextStateOnEventFail", Value); }
  void Set_Parameter(const WideString& Value) { setChildText("Parameter", Value); }
  void Set_Intparameter(int Value) { setChildInteger("Intparameter", Value); }
  void Set_Accent(const WideString& Value) { setChildText("Accent", Value); }
  void Set_Event(const WideString& Value) { setChildText("Event", Value); }
  void Set_AddressList(const WideString& Value) { setChildText("AddressList", Value); }
  void Set_CaptionGenerator(const WideString& Value) { setChildText("CaptionGenerator", Value); }
  void Set_OverrideStateColors(int Value) { setChildInteger("OverrideStateColors", Value); }
  void Set_DwellFactor(int Value) { setChildInteger("DwellFactor", Value); }
};

// "BUTTONS": the BUTTON items of a state.
class TXMLBUTTONSType : public lumivox::TypedNode {
public:
  using TypedNode::TypedNode;
  int Get_total() const { return FNode.intAttribute("total"); }
  TXMLBUTTONType Get_BUTTON(int Index) const { return TXMLBUTTONType(item("BUTTON", Index)); }
  int Count() const { return itemCount("BUTTON"); }
  void Set_total(int Value) { FNode.setAttribute("total", Value); }
  TXMLBUTTONType Add() { return TXMLBUTTONType(FNode.addChild("BUTTON")); }
  TXMLBUTTONType Insert(int Index) { return TXMLBUTTONType(insertItem("BUTTON", Index)); }
};

// "STATE": one screen of buttons.
class TXMLSTATEType : public lumivox::TypedNode {
public:
  using TypedNode::TypedNode;
  int Get_id() const { return FNode.intAttribute("id"); }
  WideString Get_Title() const { return childText("Title"); }
  TXMLColorSchemeType Get_ColorScheme() const
  {
    return TXMLColorSchemeType(FNode.child("ColorScheme"));
  }
  int Get_BorderWidth() const { return childInteger("BorderWidth"); }
  int Get_DwellFactor() const { return childInteger("DwellFactor"); }
  TXMLBUTTONSType Get_BUTTONS() const { return TXMLBUTTONSType(FNode.child("BUTTONS")); }

  void Set_id(int Value) { FNode.setAttribute("id", Value); }
  void Set_Title(const WideString& Value) { setChildText("Title", Value); }
  void Set_BorderWidth(int Value) { setChildInteger("BorderWidth", Value); }
  void Set_DwellFactor(int Value) { setChildInteger("DwellFactor", Value); }
};

// "STATES": the STATE items.
class TXMLSTATESType : public lumivox::TypedNode {
public:
  using TypedNode::TypedNode;
  int Get_total() const { return FNode.intAttribute("total"); }
  TXMLSTATEType Get_STATE(int Index) const { return TXMLSTATEType(item("STATE", Index)); }
  int Count() const { return itemCount("STATE"); }
  void Set_total(int Value) { FNode.setAttribute("total", Value); }
  TXMLSTATEType Add() { return TXMLSTATEType(FNode.addChild("STATE")); }
  TXMLSTATEType Insert(int Index) { return TXMLSTATEType(insertItem("STATE", Index)); }
};

// "LumiLayout", the root.
class TXMLLumiLayoutType : public lumivox::TypedNode {
public:
  using TypedNode::TypedNode;
  WideString Get_title() const { return FNode.attribute("title"); }
  int Get_FILEFORMATVERSION() const { return childInteger("FILEFORMATVERSION"); }
  int Get_STARTSTATE() const { return childInteger("STARTSTATE"); }
  WideString Get_PREDICTOR() const { return childText("PREDICTOR"); }
  WideString Get_MODE() const { return childText("MODE"); }
  WideString Get_LANGUAGE() const { return childText("LANGUAGE"); }
  TXMLLAYOUTSType Get_LAYOUTS() const { return TXMLLAYOUTSType(FNode.child("LAYOUTS")); }
  TXMLSTATESType Get_STATES() const { return TXMLSTATESType(FNode.child("STATES")); }

  void Set_title(const WideString& Value) { FNode.setAttribute("title", Value); }
  void Set_FILEFORMATVERSION(int Value) { setChildInteger("FILEFORMATVERSION", Value); }
  void Set_STARTSTATE(int Value) { setChildInteger("STARTSTATE", Value); }
  void Set_PREDICTOR(const WideString& Value) { setChildText("PREDICTOR", Value); }
  void Set_MODE(const WideString& Value) { setChildText("MODE", Value); }
  void Set_LANGUAGE(const WideString& Value) { setChildText("LANGUAGE", Value); }
};

// The typed root of a layout document. A document without a root gets the
// root "LumiLayout"; a document whose root has another name is no layout and
// gives an empty result. The root keeps its document alive.
std::shared_ptr<TXMLLumiLayoutType> GetLumiLayout(lumivox::xml::Document& Doc);
