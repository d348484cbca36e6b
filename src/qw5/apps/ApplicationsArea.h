#pragma once
#include "platform/vcl/Strings.h"
#include "platform/x11/WindowControl.h"
#include "qw5/apps/AppControl.h"
#include "qw5/area/EventOperations.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lumivox::qw5 {

// The folder, below the working folder, of the programs' documents.
inline const AnsiString AppDataFolder = "appdata";

// What the application events work on, handed by the main window.
struct ApplicationsContext {
  std::function<AnsiString()> EditorText; // the editor's whole text, 8-bit
  std::function<void()> ClearEditor;
  std::function<AnsiString()> InputText; // the input field as typed
  std::function<Twindowstate()> WindowType;
  // The caption of the file list's selected row; nothing without one.
  std::function<std::optional<AnsiString>()> SelectedFile;
  // Fills the file list with these names, in this order.
  std::function<void(const std::vector<AnsiString>&)> ShowFiles;
  // The first grid button's top-left corner on the screen, and its bounds
  // in its parent's client coordinates.
  std::function<lumivox::x11::WindowRect()> FirstButtonScreen;
  std::function<lumivox::x11::WindowRect()> FirstButtonBounds;
  std::function<void(const std::string& Utf8)> SetClipboardText;
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<void(const WideString& Message)> ShowMessage; // dwelled away
  std::function<void()> MainWindowToFront;
};

// The events that start, steer and close other programs from the grid
// (eAPPLAUNCH ... eAPPOPENINPUTFILE). The controls come from "./AppInfo.ini",
// made anew at every layout load; the programs need an X display.
class ApplicationsArea : public EventOperations {
public:
  // The display named (DISPLAY when empty), opened at the first load.
  explicit ApplicationsArea(ApplicationsContext Context, std::string DisplayName = {});
  ~ApplicationsArea() override;

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // A new list of controls from the file; the one before goes, and the
  // programs it started keep running.
  void loadControls(const AnsiString& IniFile);
  TAppControlList* controls() { return m_controls.get(); }
  // How long a started program may take to show its window.
  int WindowWaitMs = 10000;

private:
  bool performFor(TAppControl& Control, Tevent Event, const AnsiString& Rest, int IntParameter);
  bool openDocument(TAppControl& Control, const AnsiString& Name);
  bool showFileList(TAppControl& Control);
  bool controlStart(TAppControl& Control);
  void refocus(TAppControl& Control);
  void tell(const AnsiString& Message);

  ApplicationsContext m_context;
  std::string m_displayName;
  std::unique_ptr<lumivox::x11::WindowControl> m_windows;
  std::unique_ptr<TAppControlList> m_controls;
};

// A name typed for a document is a plain file name: no folder part, not
// "." or "..", not blank.
bool isPlainFileName(const AnsiString& Name);

} // namespace lumivox::qw5
