#pragma once
#include "qw5/area/EventOperations.h"

class TWinControl;
class TWebBrowser;

namespace lumivox::qw5 {

// The web events: the browser, its link scan and the favourites. The browser
// fills the main window's browser area.
class WebArea : public EventOperations {
public:
  explicit WebArea(TWinControl& BrowserArea);
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  TWebBrowser& browser() { return *m_browser; }

private:
  TWebBrowser* m_browser; // owned by the browser area
};

} // namespace lumivox::qw5
