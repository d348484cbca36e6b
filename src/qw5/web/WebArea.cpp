#include "qw5/web/WebArea.h"

#include "platform/os/Files.h"
#include "platform/web/WebBrowser.h"

#include <filesystem>

namespace lumivox::qw5 {

WebArea::WebArea(TWinControl& BrowserArea) : m_browser(new TWebBrowser(&BrowserArea))
{
  m_browser->SetParent(&BrowserArea);
  m_browser->SetAlign(alClient);
  // The program's files and the working folder it writes its pages into.
  std::error_code Ec;
  m_browser->setProgramFolders({programDir(), std::filesystem::current_path(Ec)});
}

bool WebArea::perform(Tevent Event, const AnsiString& Parameter, int, int)
{
  switch (Event) {
  case eWWWTOURL: {
    std::error_code Ec;
    m_browser->Navigate(Parameter == "HomePage"
                            ? "file://" + (std::filesystem::current_path(Ec) / "favor.xml").string()
                            : Parameter);
    return true;
  }
  case eWWWBACK:
    m_browser->GoBack();
    return true;
  case eWWWFORWARD:
    m_browser->GoForward();
    return true;
  default:
    return askNotImplemented();
  }
}

} // namespace lumivox::qw5
