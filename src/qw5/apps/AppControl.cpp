/*
 * Starts outside programs on working copies of template documents, finds their windows and works
 * them by commands. TAppControlList::Load makes the controls from the ini file's sections and Find
 * hands them out; OpenFile then copies the template if needed, starts the program and attaches to
 * its window. Execute sends a command as a key sequence in the base class and invokes a menu item
 * in TOfficeAppControl. Window is the state the rest depends on: Attach sets it, detach clears it,
 * and sending keys, pasting and closing return false while it is 0.
 */
#include "qw5/apps/AppControl.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/os/Process.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/IniFiles.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace lumivox::qw5 {

namespace {

// The key names of the virtual-key codes the events send.
AnsiString keyNameOf(int Key)
{
  switch (Key) {
  case 8:
    return "BackSpace";
  case 9:
    return "Tab";
  case 13:
    return "Return";
  case 27:
    return "Escape";
  case 32:
    return "space";
  case 33:
    return "Prior";
  case 34:
    return "Next";
  case 35:
    return "End";
  case 36:
    return "Home";
  case 37:
    return "Left";
  case 38:
    return "Up";
  case 39:
    return "Right";
  case 40:
    return "Down";
  case 46:
    return "Delete";
  default:
    break;
  }
  // Digits and capital letters have their own character codes as key codes. Letters are named in
  // lower case: 83 ('S') gives "s", which SendKeyEx makes "ctrl+s" when asked for Ctrl.
  if ((Key >= '0' && Key <= '9'))
    return AnsiString(1, static_cast<char>(Key));
  if (Key >= 'A' && Key <= 'Z')
    return AnsiString(1, static_cast<char>(Key - 'A' + 'a'));
  // The empty name tells SendKeyEx that the code is unknown, so nothing is sent.
  return {};
}

std::vector<AnsiString> commaItems(const AnsiString& List)
{
  TStringList Items;
  Items.SetCommaText(List);
  std::vector<AnsiString> Result;
  for (int I = 0; I < Items.Count(); ++I)
    Result.push_back(Items[I]);
  return Result;
}

bool sleepMs(int Ms)
{
  // Blocks the calling thread for the whole time.
  std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
  return true;
}

} // namespace

// ---- TAppControl ------------------------------------------------------------------------

TAppControl::TAppControl(AppDesktop Desktop, const AnsiString& WindowClassText)
    : OwnerWindow(Desktop.OwnerWindow), WindowClass(WindowClassText), m_desktop(Desktop)
{
}

bool TAppControl::readSectionKeys(const AnsiString& IniFile, const AnsiString& SectionName,
                                  std::vector<AnsiString>& Keys)
{
  TIniFile Ini(IniFile);
  TStringList Names;
  Ini.ReadSection(SectionName, Names);
  // Names are added to what Keys already holds, and the result looks at the whole list, so callers
  // pass an empty one.
  for (int I = 0; I < Names.Count(); ++I)
    Keys.push_back(Names[I]);
  return !Keys.empty();
}

bool TAppControl::isFileKey(const AnsiString& Key)
{
  // These names must match the ones readFileKey handles: a name listed only here would be stored
  // nowhere, as Load then keeps it out of the commands too.
  return Key == "Path" || Key == "TemporaryFile" || Key == "BaseFile" || Key == "Extension";
}

void TAppControl::readFileKey(const AnsiString& Key, const AnsiString& Value)
{
  if (Key == "Path")
    Path = Value;
  else if (Key == "TemporaryFile")
    TemporaryFile = Value;
  else if (Key == "BaseFile")
    BaseFile = Value;
  else if (Key == "Extension")
    Extension = Value;
}

bool TAppControl::Load(const AnsiString& IniFile, const AnsiString& SectionName)
{
  // Set before the section is read, so that OpenFile can name the section in its error even when
  // it held no key.
  Section = SectionName;
  Commands.clear();
  std::vector<AnsiString> Keys;
  if (!readSectionKeys(IniFile, SectionName, Keys))
    return false;
  TIniFile Ini(IniFile);
  for (const AnsiString& Key : Keys) {
    // The type is no command; TAppControlList::Load has used it to choose the class.
    if (Key == "Type")
      continue;
    const AnsiString Value = Ini.ReadString(SectionName, Key, "");
    if (isFileKey(Key))
      readFileKey(Key, Value);
    else
      Commands.emplace(Key, Value); // the first of a name counts
  }
  return true;
}

void TAppControl::Attach(WindowId NewWindow)
{
  // An attached control keeps its window until detach; a second window, or 0, is ignored.
  if (Window || !NewWindow)
    return;
  WindowCaption = Windows().name(NewWindow).substr(0, 127);
  WindowClass = Windows().className(NewWindow).substr(0, 127);
  Window = NewWindow;
  // The toolkit of the program keeps its own focused control inside its
  // window: the window is where keys go.
  FocusedControl = NewWindow;
  raiseOwner();
}

void TAppControl::raiseOwner()
{
  // Our own window shows only after the first layout load: looked up when
  // it is needed.
  const WindowId Owner = OwnerWindow ? OwnerWindow : Windows().ownWindow();
  if (Owner)
    Windows().raise(Owner);
}

bool TAppControl::sendToWindow(const AnsiString& Sequence)
{
  if (!Window) {
    m_lastError = "no program window to send keys to";
    return false;
  }
  // Noted before the keys go out, because sending them may move the focus.
  const WindowId Before = Windows().focused();
  const bool Sent = Windows().sendKeys(FocusedControl ? FocusedControl : Window, Sequence);
  // A switch user's key must reach the grid again: the keyboard goes back
  // unless the program is being worked.
  if (!Controlling)
    Windows().restoreFocus(Before == Window ? 0 : Before);
  if (!Sent)
    m_lastError = Windows().error();
  return Sent;
}

bool TAppControl::Paste()
{
  if (!Window)
    return false;
  sendToWindow("ctrl+v");
  return true;
}

void TAppControl::Execute(const AnsiString& CommandList)
{
  // Commands go out in the order of the list; a name the section does not define is skipped and
  // the rest still run.
  for (const AnsiString& Item : commaItems(CommandList))
    if (const auto At = Commands.find(Item); At != Commands.end())
      sendToWindow(At->second);
}

void TAppControl::detach()
{
  // Only the control's own record is cleared; the process itself is not touched.
  Window = 0;
  ProcessId = 0;
}

bool TAppControl::Close()
{
  if (!Window)
    return false;
  // Saving comes first so that the program has its document written before it is told to close.
  // The window is let go right after the keys, without waiting for it to vanish.
  Execute("Save,Close");
  detach();
  return true;
}

bool TAppControl::SendKey(int Key)
{
  return SendKeyEx(Key, false);
}

bool TAppControl::SendKeyEx(int Key, bool WithCtrl)
{
  const AnsiString Name = keyNameOf(Key);
  if (Name.empty()) {
    m_lastError = "no key for the code " + std::to_string(Key);
    return false;
  }
  // SendKeyEx(37, true) sends "ctrl+Left"; SendKey(37) sends plain "Left".
  return sendToWindow(WithCtrl ? "ctrl+" + Name : Name);
}

bool TAppControl::Launch()
{
  if (TemporaryFile.empty())
    return false;
  return OpenFile(TemporaryFile);
}

bool TAppControl::OpenFile(const AnsiString& FileName)
{
  // An error left from an earlier call must not be read as the result of this start.
  m_lastError.clear();
  if (Path.empty()) {
    m_lastError = "\"" + Section + "\" names no program (\"Path\")";
    return false;
  }
  const fs::path File = lumivox::mapPath(FileName);
  std::error_code Ec;
  // With the error code passed in, a failing check does not throw; it counts as a missing file,
  // and the template is then copied.
  if (fs::exists(File, Ec)) {
    // The template itself is never opened: it would be changed.
    if (!BaseFile.empty() && File == fs::path(lumivox::mapPath(BaseFile)))
      return false;
  } else {
    const fs::path Base = lumivox::mapPath(BaseFile);
    if (BaseFile.empty() || !fs::exists(Base, Ec)) {
      m_lastError = "neither \"" + FileName + "\" nor its template is there";
      return false;
    }
    std::string Bytes;
    if (!lumivox::readFile(Base, Bytes)) {
      m_lastError = "the template \"" + BaseFile + "\" cannot be read";
      return false;
    }
    // A failed write is reported by an exception; it is turned into false and a reason here,
    // before any program is started.
    try {
      lumivox::writeFileAtomic(File, Bytes);
    } catch (const std::exception& E) {
      m_lastError = E.what();
      return false;
    }
  }
  // Attach takes no second window, so the program still attached is closed before the new one
  // starts.
  if (Window)
    Close();
  std::vector<std::string> Argv = {lumivox::mapPath(Path)};
  if (!FileName.empty())
    Argv.push_back(File.string());
  std::string Error;
  const int Pid = lumivox::startProcess(Argv, fs::current_path(Ec).string(), Error);
  if (Pid <= 0) {
    m_lastError = "\"" + Path + "\" cannot be started: " + Error;
    return false;
  }
  ProcessId = Pid;
  std::optional<int> Ended;
  // The callback answers whether the program still runs, so the search can stop early when it
  // ends. It also keeps the exit status in Ended, which tells a program that ended from one that
  // is only slow.
  const WindowId Found = Windows().findWindowOfProcess(Pid, m_desktop.WindowWaitMs, [&] {
    return !(Ended = lumivox::processExitStatus(Pid)).has_value();
  });
  if (Ended) {
    ProcessId = 0;
    m_lastError = "\"" + Path + "\" ended at once (exit code " + std::to_string(*Ended) +
                  ") without showing a window";
    return false;
  }
  // Without a window in time ProcessId stays set, so FindAppWindow can look for the window later.
  if (Found)
    Attach(Found);
  // Needed here too: when no window was found, Attach has not brought our own window to the front.
  raiseOwner();
  return true;
}

bool TAppControl::StartControl()
{
  if (!Window)
    return false;
  // From now until EndControl, sendToWindow leaves the focus with the program after each key.
  Controlling = true;
  return true;
}

bool TAppControl::ForgetEndedProcess()
{
  // An id of 0 means no started program is known, which gives false.
  if (ProcessId <= 0 || !lumivox::processGone(ProcessId))
    return false;
  ProcessId = 0;
  return true;
}

// ---- TOfficeAppControl ------------------------------------------------------------------

TOfficeAppControl::TOfficeAppControl(AppDesktop Desktop) : TAppControl(Desktop, "") {}

bool TOfficeAppControl::Load(const AnsiString& IniFile, const AnsiString& SectionName)
{
  Section = SectionName;
  MenuItems.clear();
  std::vector<AnsiString> Keys;
  if (!readSectionKeys(IniFile, SectionName, Keys))
    return false;
  TIniFile Ini(IniFile);
  for (const AnsiString& Key : Keys) {
    if (Key == "Type")
      continue;
    // The map runs the other way from the base class's Commands: the value is the menu path and
    // the key the command name, so Save=.File.Save is stored as ".File.Save" -> "Save". If two
    // commands name the same path, the first stays.
    const AnsiString Value = Ini.ReadString(SectionName, Key, "");
    if (isFileKey(Key))
      readFileKey(Key, Value);
    else // accessible names are UTF-8
      MenuPaths.emplace(lumivox::ansiToUtf8(Value, lumivox::ansiCodePage()), Key);
  }
  return true;
}

void TOfficeAppControl::Attach(WindowId NewWindow)
{
  // The base class must set Window first, as BuildMenuMap returns at once without it.
  TAppControl::Attach(NewWindow);
  BuildMenuMap();
}

void TOfficeAppControl::BuildMenuMap()
{
  if (!Window)
    return;
  // A window attached without a start by this control has no ProcessId, so the process is asked of
  // the window.
  const int Pid = ProcessId ? ProcessId : Windows().processOf(Window);
  if (!MenuItems.build(Pid, MenuPaths, m_desktop.WindowWaitMs))
    m_lastError = MenuItems.error();
}

void TOfficeAppControl::Execute(const AnsiString& CommandList)
{
  for (const AnsiString& Item : commaItems(CommandList))
    MenuItems.invoke(Item);
}

bool TOfficeAppControl::Paste()
{
  if (!Window)
    return false;
  // Goes through the menu item the section calls "Paste", not through the base class's ctrl+v.
  Execute("Paste");
  return true;
}

bool TOfficeAppControl::Close()
{
  if (!Window)
    return false;
  Execute("Save");
  // The save gets its time before the close is invoked. With the default waits of 2000 ms each,
  // Close can hold the caller for about four seconds.
  sleepMs(SaveWaitMs);
  Execute("Close");
  // Still shown once the program had its time: it stays attached (it may
  // be asking the user something).
  const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(CloseWaitMs);
  // Looks every 50 ms, so a program that closes quickly does not cost the full wait. The steady
  // clock keeps the limit right when the system time is changed.
  while (Windows().visible(Window) && std::chrono::steady_clock::now() < Until)
    sleepMs(50);
  // The loop ends either way, window gone or time up, so the window is looked at once more to tell
  // which.
  if (Windows().visible(Window))
    return false;
  detach();
  return true;
}

// ---- Free functions ---------------------------------------------------------------------

void SplitAppParameter(const AnsiString& Parameter, AnsiString& Name, AnsiString& Rest)
{
  // "Notes-a-b" splits at position 5 into "Notes" and "a-b"; later minus signs stay in the rest.
  const std::size_t Minus = Parameter.find('-');
  if (Minus == AnsiString::npos) {
    Name = Parameter;
    Rest.clear();
    return;
  }
  Name = Parameter.substr(0, Minus);
  Rest = Parameter.substr(Minus + 1);
}

void FindAppWindow(TAppControl& Control)
{
  // A program that has ended will show no window, so its id is dropped and the search is left out.
  if (Control.ForgetEndedProcess())
    return;
  const WindowId Found = Control.Windows().findWindowOfProcess(Control.GetProcessId(), 100);
  if (Found)
    Control.Attach(Found);
  else
    sleepMs(100);
}

// ---- TAppControlList --------------------------------------------------------------------

bool TAppControlList::Load(const AnsiString& IniFile)
{
  // Cleared first, so that Damage() speaks of this load only.
  m_damage.clear();
  std::error_code Ec;
  if (!fs::exists(lumivox::mapPath(IniFile), Ec))
    return false;
  TIniFile Ini(IniFile);
  // A half-read description could start the wrong program: a damaged file
  // gives no controls, and says why.
  if (const AnsiString Damage = Ini.Damage(); !Damage.empty()) {
    m_damage = "\"" + IniFile + "\": " + Damage;
    return false;
  }
  TStringList Sections;
  Ini.ReadSections(Sections);
  if (Sections.Count() == 0)
    return false;
  for (int I = 0; I < Sections.Count(); ++I) {
    const AnsiString Name = Sections[I];
    // Loading again therefore adds new sections only; a control already made keeps its window and
    // settings.
    if (Controls.count(Name))
      continue; // the first control made stays
    std::unique_ptr<TAppControl> Control;
    if (Ini.ReadString(Name, "Type", "") == "Office")
      Control = std::make_unique<TOfficeAppControl>(m_desktop);
    else
      Control = std::make_unique<TAppControl>(m_desktop, "");
    // The result is not looked at: a section without keys still gets its control, whose OpenFile
    // then fails for want of a "Path".
    Control->Load(IniFile, Name);
    Controls.emplace(Name, std::move(Control));
  }
  return true;
}

TAppControl* TAppControlList::Find(const AnsiString& Name) const
{
  // The list keeps ownership. Load only adds controls, so the pointer stays good until the list is
  // destroyed.
  const auto At = Controls.find(Name);
  return At == Controls.end() ? nullptr : At->second.get();
}

} // namespace lumivox::qw5
