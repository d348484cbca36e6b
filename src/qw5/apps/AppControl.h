#pragma once
#include "platform/vcl/Strings.h"
#include "platform/x11/AccessibleMenus.h"
#include "platform/x11/WindowControl.h"

#include <map>
#include <memory>
#include <vector>

namespace lumivox::qw5 {

using lumivox::x11::WindowId;

// What every control of a program is handed: the display's windows, our
// own window (brought back to the front after a start; 0: this process's
// largest window, looked up then) and how long a started program may take
// to show its window.
struct AppDesktop {
  lumivox::x11::WindowControl& Windows;
  WindowId OwnerWindow = 0;
  int WindowWaitMs = 10000;
};

// One outside program described by a section of "./AppInfo.ini": started on
// a working copy of a template document, attached to its window, sent keys,
// its commands and the clipboard, made to save and close. A command is a key
// sequence ("ctrl+s"), typed into the program's window. Keys go only to an
// attached window, never to whatever window has the focus. The control does
// not own the program: destroying it leaves the program running.
class TAppControl {
public:
  TAppControl(AppDesktop Desktop, const AnsiString& WindowClass);
  virtual ~TAppControl() = default;
  TAppControl(const TAppControl&) = delete;
  TAppControl& operator=(const TAppControl&) = delete;

  // Reads the section; false when it holds no key.
  virtual bool Load(const AnsiString& IniFile, const AnsiString& SectionName);
  virtual void Attach(WindowId Window);
  virtual bool Paste();
  // The commands of a comma-separated list, each one the section defines.
  virtual void Execute(const AnsiString& CommandList);
  virtual bool Close();

  // Virtual-key codes (VK_UP 38, VK_RETURN 13 ...): false when no window is
  // attached or the key is not one we know.
  bool SendKey(int Key);
  bool SendKeyEx(int Key, bool WithCtrl);
  bool Launch();
  // Starts the program on the file (copied from the template when missing)
  // and attaches to its window. False, with the reason in LastError(), when
  // it cannot start or ends before showing a window; a program that shows
  // no window in time stays started.
  bool OpenFile(const AnsiString& FileName);
  bool StartControl();
  void EndControl() { Controlling = false; }
  bool IsControlling() const { return Controlling; }
  WindowId GetWindow() const { return Window; }
  int GetProcessId() const { return ProcessId; }
  bool IsAttached() const { return Window != 0; }

  const AnsiString& GetSection() const { return Section; }
  const AnsiString& GetExtension() const { return Extension; }
  const AnsiString& GetBaseFile() const { return BaseFile; }
  const AnsiString& GetWindowCaption() const { return WindowCaption; }
  const std::map<AnsiString, AnsiString>& GetCommands() const { return Commands; }
  // Why the last start failed; empty after one that worked.
  const AnsiString& LastError() const { return m_lastError; }
  // Forgets a started program that has ended meanwhile; true when it did.
  bool ForgetEndedProcess();
  lumivox::x11::WindowControl& Windows() { return m_desktop.Windows; }

protected:
  // Sends a key sequence to the attached window; the focus goes back where
  // it was unless the program is being controlled.
  bool sendToWindow(const AnsiString& Sequence);
  static bool readSectionKeys(const AnsiString& IniFile, const AnsiString& SectionName,
                              std::vector<AnsiString>& Keys);
  static bool isFileKey(const AnsiString& Key);
  void readFileKey(const AnsiString& Key, const AnsiString& Value);
  void detach();
  void raiseOwner();

  std::map<AnsiString, AnsiString> Commands; // command name -> key sequence
  WindowId OwnerWindow = 0;
  WindowId Window = 0;
  WindowId FocusedControl = 0;
  int ProcessId = 0;
  AnsiString Section;
  AnsiString Path;
  AnsiString TemporaryFile;
  AnsiString BaseFile;
  AnsiString Extension;
  bool Controlling = false;
  AnsiString WindowCaption;
  AnsiString WindowClass;
  AppDesktop m_desktop;
  AnsiString m_lastError;
};

// The control of a program whose commands are its menu items, named by
// their menu paths (".File.Save") and clicked through the program's
// accessibility objects, found at every attach.
class TOfficeAppControl : public TAppControl {
public:
  explicit TOfficeAppControl(AppDesktop Desktop);

  bool Load(const AnsiString& IniFile, const AnsiString& SectionName) override;
  void Attach(WindowId Window) override;
  bool Paste() override;
  void Execute(const AnsiString& CommandList) override;
  bool Close() override;

  void BuildMenuMap();
  const lumivox::x11::AccessibleMenus& GetMenuItems() const { return MenuItems; }
  const std::map<std::string, std::string>& GetMenuPaths() const { return MenuPaths; }
  // The program's closing is waited for this long before it counts as
  // still open (the save before it gets SaveWaitMs).
  int SaveWaitMs = 2000;
  int CloseWaitMs = 2000;

private:
  lumivox::x11::AccessibleMenus MenuItems;
  std::map<std::string, std::string> MenuPaths; // menu path -> command name
};

// Splits an event parameter at its first "-": the application name before
// it, the rest after it ("" without one).
void SplitAppParameter(const AnsiString& Parameter, AnsiString& Name, AnsiString& Rest);
// Looks again for the window of a started program and attaches to it.
void FindAppWindow(TAppControl& Control);

// The controls of "./AppInfo.ini", one per section, by the section's exact
// name; "Type=Office" makes a menu control. Destroying the list leaves the
// programs running.
class TAppControlList {
public:
  explicit TAppControlList(AppDesktop Desktop) : m_desktop(Desktop) {}

  // True when the file has at least one section. A file that is there but
  // damaged gives no controls and says what is wrong in Damage().
  bool Load(const AnsiString& IniFile);
  TAppControl* Find(const AnsiString& Name) const;
  const AnsiString& Damage() const { return m_damage; }
  std::size_t Count() const { return Controls.size(); }

private:
  AppDesktop m_desktop;
  std::map<AnsiString, std::unique_ptr<TAppControl>> Controls;
  AnsiString m_damage;
};

} // namespace lumivox::qw5
