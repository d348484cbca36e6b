#pragma once
// Buttons of the small layouts the end-to-end cases write for the real
// program to load.
#include "layout/LayoutRecords.h"

#include <string>

namespace lumivox::e2e {

// An event button: success leads to Next, failure to Fail (-1: stay).
inline Tqwbutton eventCell(Tevent Event, const WideString& Caption, int Next, int Fail,
                           const WideString& Parameter = u"", int IntParameter = 0)
{
  Tqwbutton b;
  b.Buttontype = bEVENT;
  b.Event = Event;
  b.Caption = Caption;
  b.NextState = Next;
  b.NextStateOnEventFail = Fail;
  b.Parameter = Parameter;
  b.Intparameter = IntParameter;
  return b;
}

// The same button as it stands in a layout file, for a case that writes the
// file's text itself: an event with its parameter that stays in its state.
inline std::string eventButtonXml(int Id, const std::string& Caption, const std::string& Event,
                                  const std::string& Parameter)
{
  return "<BUTTON id=\"" + std::to_string(Id) +
         "\"><Properties>14</Properties><Buttontype>bEVENT</Buttontype><idx>0</idx>"
         "<Caption>" +
         Caption +
         "</Caption><NextState>-1</NextState><NextStateOnEventFail>-1"
         "</NextStateOnEventFail><Parameter>" +
         Parameter + "</Parameter><Intparameter>0</Intparameter><Accent>jaBALL</Accent><Event>" +
         Event +
         "</Event><AddressList>alNONE</AddressList><CaptionGenerator>cgNONE</CaptionGenerator>"
         "<ColorScheme><Fontcolor>0</Fontcolor><Buttoncolor>15787740</Buttoncolor>"
         "<Highlightcolor>14745599</Highlightcolor><Barcolor>8388608</Barcolor><Bordercolor>0"
         "</Bordercolor></ColorScheme><OverrideStateColors>0</OverrideStateColors>"
         "<DwellFactor>100</DwellFactor></BUTTON>";
}

} // namespace lumivox::e2e
