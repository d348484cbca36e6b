/*
 * Turns the application events into actions on other programs' windows. loadControls has to run
 * first: it makes the window connection once and fills the list in which perform looks up a
 * control by the name split from the parameter. perform does the checks that the events share, and
 * performFor then acts on the control found. The control list and the focus, placing and stacking
 * calls here work on the same window connection. Callbacks of the context may be empty, so each is
 * tested before use.
 */
#include "qw5/apps/ApplicationsArea.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace lumivox::qw5 {

namespace {

// The Windows virtual-key codes, which are the numbers given to SendKey and SendKeyEx below.
constexpr int VK_BACK = 8, VK_RETURN = 13, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;

bool isApplicationEvent(Tevent Event)
{
  // Relies on the application events standing together in Tevent. One added between these two
  // passes here and, without a case in performFor, ends in its default.
  return Event >= eAPPLAUNCH && Event <= eAPPOPENINPUTFILE;
}

} // namespace

bool isPlainFileName(const AnsiString& Name)
{
  // An empty name is caught here too, since the search finds nothing in it.
  if (Name.find_first_not_of(" \t") == AnsiString::npos)
    return false;
  if (Name == "." || Name == "..")
    return false;
  return Name.find_first_of("/\\") == AnsiString::npos && Name.find('\0') == AnsiString::npos;
}

ApplicationsArea::ApplicationsArea(ApplicationsContext Context, std::string DisplayName)
    : m_context(std::move(Context)), m_displayName(std::move(DisplayName))
{
}

// Members are destroyed in reverse order of declaration, so the control list goes before the
// window connection it was built on.
ApplicationsArea::~ApplicationsArea() = default;

void ApplicationsArea::loadControls(const AnsiString& IniFile)
{
  if (!m_windows)
    m_windows = std::make_unique<lumivox::x11::WindowControl>(m_displayName);
  // The new list is filled before it takes the old one's place, so a Load that throws leaves the
  // old list in use. A pointer got earlier from controls() is dead after the move.
  auto Controls = std::make_unique<TAppControlList>(AppDesktop{*m_windows, 0, WindowWaitMs});
  Controls->Load(IniFile);
  m_controls = std::move(Controls);
}

void ApplicationsArea::tell(const AnsiString& Message)
{
  if (m_context.ShowMessage)
    m_context.ShowMessage(lumivox::fromUtf8(lumivox::ansiToUtf8(Message, lumivox::ansiCodePage())));
}

bool ApplicationsArea::perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int)
{
  if (!isApplicationEvent(Event))
    return askNotImplemented();
  AnsiString Name, Rest;
  SplitAppParameter(Parameter, Name, Rest);
  TAppControl* Control = m_controls ? m_controls->Find(Name) : nullptr;
  if (!Control) {
    // A damaged file is told at every press: nothing can run until it is
    // mended. A name the file does not hold fails quietly.
    if (m_controls && !m_controls->Damage().empty())
      tell("Application control is off: " + m_controls->Damage());
    return false;
  }
  // m_windows cannot be null here: a control was found, and loadControls makes the connection
  // before it stores a list.
  if (!m_windows->connected()) {
    tell(m_windows->error());
    return false;
  }
  // A process without a known window is looked for again at each event, so a window that appears
  // late is still found.
  if (!Control->GetWindow() && Control->GetProcessId() != 0)
    FindAppWindow(*Control);
  return performFor(*Control, Event, Rest, IntParameter);
}

void ApplicationsArea::refocus(TAppControl& Control)
{
  if (Control.IsControlling() && Control.GetWindow())
    m_windows->focus(Control.GetWindow());
}

bool ApplicationsArea::performFor(TAppControl& Control, Tevent Event, const AnsiString& Rest,
                                  int IntParameter)
{
  switch (Event) {
  case eAPPLAUNCH: {
    if (Control.IsAttached())
      return false;
    const bool Started = Control.Launch();
    if (!Started && !Control.LastError().empty())
      tell(Control.LastError());
    return Started;
  }
  case eAPPSAVEEXIT:
    Control.Close();
    return true;
  case eAPPMENUITEM:
    Control.Execute(Rest);
    return true;
  case eAPPCONTROLSTART:
    return controlStart(Control);
  case eAPPCONTROLEND:
    Control.EndControl();
    // Takes back the keepAbove of controlStart; otherwise the program would go on covering the
    // grid.
    if (Control.GetWindow())
      m_windows->keepAbove(Control.GetWindow(), false);
    // Our window in front again, with the keyboard.
    if (const WindowId Own = m_windows->ownWindow()) {
      m_windows->raise(Own);
      m_windows->restoreFocus(Own);
    } else
      m_windows->restoreFocus(0);
    if (m_context.MainWindowToFront)
      m_context.MainWindowToFront();
    return true;
  case eAPPCURSORUP:
  case eAPPCURSORDOWN:
  case eAPPCURSORLEFT:
  case eAPPCURSORRIGHT: {
    const int Key = Event == eAPPCURSORUP     ? VK_UP
                    : Event == eAPPCURSORDOWN ? VK_DOWN
                    : Event == eAPPCURSORLEFT ? VK_LEFT
                                              : VK_RIGHT;
    Control.SendKey(Key);
    refocus(Control);
    return true;
  }
  case eAPPKEYENTER:
  case eAPPKEYBACKSPACE:
    Control.SendKeyEx(Event == eAPPKEYENTER ? VK_RETURN : VK_BACK, false);
    refocus(Control);
    return true;
  case eAPPSENDTEXT: {
    // The clipboard is filled before Paste, which has the program take the text from there.
    if (m_context.SetClipboardText && m_context.EditorText)
      m_context.SetClipboardText(
          lumivox::toLf(lumivox::ansiToUtf8(m_context.EditorText(), lumivox::ansiCodePage())));
    const bool Pasted = Control.Paste();
    refocus(Control);
    // With no program to take it the text stays: the user may not be able
    // to write it again.
    if (IntParameter == 0 && Pasted && m_context.ClearEditor)
      m_context.ClearEditor();
    return true;
  }
  case eAPPSHOWFILELIST:
    return showFileList(Control);
  case eAPPOPENSELECTEDFILE: {
    if (!m_context.WindowType || m_context.WindowType() != wsSHOWFILELISTWITHOUTDATA)
      return false;
    const std::optional<AnsiString> Selected =
        m_context.SelectedFile ? m_context.SelectedFile() : std::nullopt;
    if (!Selected)
      return false;
    return openDocument(Control, *Selected);
  }
  case eAPPOPENINPUTFILE:
    if (!m_context.WindowType || m_context.WindowType() != wsINPUT)
      return false;
    // Without an input callback the name is empty, and openDocument refuses it with a message.
    return openDocument(Control, m_context.InputText ? m_context.InputText() : AnsiString());
  default:
    return false;
  }
}

bool ApplicationsArea::openDocument(TAppControl& Control, const AnsiString& Name)
{
  if (!isPlainFileName(Name)) {
    tell("\"" + Name + "\" is not a document name: a name without \"/\" or \"\\\" is needed");
    return false;
  }
  const bool Opened = Control.OpenFile(AppDataFolder + "/" + Name);
  if (!Opened && !Control.LastError().empty())
    tell(Control.LastError());
  return Opened;
}

bool ApplicationsArea::showFileList(TAppControl& Control)
{
  std::vector<AnsiString> Names;
  std::error_code Ec;
  const AnsiString Extension = Control.GetExtension();
  // With the error code a missing folder gives an empty range instead of an exception, and so ends
  // in the "not found" message below.
  for (const auto& Entry : fs::directory_iterator(fs::path(AppDataFolder), Ec)) {
    if (!Entry.is_regular_file(Ec))
      continue;
    const std::string Ext = Entry.path().extension().string();
    // The path's extension carries its dot, the control's does not: ".txt" is cut to "txt" before
    // comparing. A control without an extension lists every regular file.
    if (Extension.empty() || (Ext.size() > 1 && Ext.substr(1) == Extension))
      Names.push_back(Entry.path().filename().string());
  }
  if (Names.empty()) {
    if (m_context.ShowMessage)
      m_context.ShowMessage(m_context.Translate
                                ? m_context.Translate(76, u"file not found for the application")
                                : WideString(u"file not found for the application"));
    return false;
  }
  std::sort(Names.begin(), Names.end()); // by name, A to Z
  if (m_context.ShowFiles)
    m_context.ShowFiles(Names);
  return true;
}

bool ApplicationsArea::controlStart(TAppControl& Control)
{
  if (!Control.StartControl())
    return false;
  const WindowId Window = Control.GetWindow();
  // Over the grid: from the first button's corner, twice as far as that
  // button's far corner lies from the window's.
  lumivox::x11::WindowRect Where{0, 0, 0, 0};
  if (m_context.FirstButtonScreen && m_context.FirstButtonBounds) {
    const lumivox::x11::WindowRect Corner = m_context.FirstButtonScreen();
    const lumivox::x11::WindowRect Bounds = m_context.FirstButtonBounds();
    // A button at 10, 20 that is 90 wide and 40 high gives a window of 2 * (10 + 90) = 200 by 2 *
    // (20 + 40) = 120.
    Where = {Corner.X, Corner.Y, 2 * (Bounds.X + Bounds.W), 2 * (Bounds.Y + Bounds.H)};
  }
  m_windows->place(Window, Where);
  m_windows->keepAbove(Window, true);
  m_windows->focus(Window);
  return true;
}

} // namespace lumivox::qw5
