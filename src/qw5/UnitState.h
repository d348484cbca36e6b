#pragma once
#include "layout/LayoutRecords.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Strings.h"

#include <vector>

// What the main window's unit keeps program-wide: one record, so a test puts
// all of it back to how a new process finds it with one assignment
// (Unit = UnitState{}). The names the program uses are references into it.
struct UnitState {
  // ---- The loaded layout and what is on screen
  Tstates states;
  Tlayouts layouts;
  int CurrentStateId = 0;
  Twindowstate CurrentWindowType = wsEDITOR;
  bool DwellControlActive = false;
  bool ExperimentActive = false;
  bool FirstActivationDone = false;
  bool ChineseImeLanguage = false;
  // The editor holds an outgoing mail's text (from its start button to its
  // OK or cancel).
  bool MailTextEditing = false;
  // The process id of the Dasher the Dasher events started; 0 when none runs.
  // The close handler and eEXIT end it.
  int DasherProcess = 0;
  // Presses since the program started; never reset.
  int ClickCount = 0;
  // Eye navigation of the PDF page: the button cell under the pointer at the
  // last look (-1 for none) and the ticks since a zone was entered.
  int NaviPrevButton = 0;
  int NaviDwellTicks = 0;
  // The window shrunk to its restore button, and what it was before.
  bool MinimizedWindow = false;
  int StateBeforeMinimize = 0;
  int ControlTypeBeforeMinimize = 0;
  TPoint BoundsBeforeMinimize;
  // The setting the two step events change ("DWELL", "VOICE", ...).
  AnsiString CurrentSetting;
  // The recent-file list, newest first.
  std::vector<WideString> RecentFiles;

  // The input modes, kept from the press that opens a mode to the one that
  // closes it: the closing button runs the event its opening button named.
  struct InputModes {
    Tevent PendingInputEvent = eINVALID;
    int InputOkState = 0;
    int InputCancelState = 0;
    Tevent PendingAddressEvent = eINVALID;
    Taddresslist PendingAddressList = alNONE;
    int AddressOkState = 0;
    int AddressCancelState = 0;
    Tevent PendingTextEvent = eINVALID;
    int TextOkState = 0;
    int TextCancelState = 0;
    AnsiString SavedEditorText;
    int SavedEditorCaret = 0;
    bool SavedEditorModified = false;
  } Modes;
};

extern UnitState Unit;

inline Tstates& states = Unit.states;
inline Tlayouts& layouts = Unit.layouts;
inline int& CurrentStateId = Unit.CurrentStateId;
inline Twindowstate& CurrentWindowType = Unit.CurrentWindowType;
inline bool& DwellControlActive = Unit.DwellControlActive;
inline bool& ExperimentActive = Unit.ExperimentActive;
inline bool& FirstActivationDone = Unit.FirstActivationDone;
inline bool& ChineseImeLanguage = Unit.ChineseImeLanguage;
inline bool& MailTextEditing = Unit.MailTextEditing;
inline int& DasherProcess = Unit.DasherProcess;
inline int& ClickCount = Unit.ClickCount;
inline int& NaviPrevButton = Unit.NaviPrevButton;
inline int& NaviDwellTicks = Unit.NaviDwellTicks;
inline bool& MinimizedWindow = Unit.MinimizedWindow;
inline int& StateBeforeMinimize = Unit.StateBeforeMinimize;
inline int& ControlTypeBeforeMinimize = Unit.ControlTypeBeforeMinimize;
inline TPoint& BoundsBeforeMinimize = Unit.BoundsBeforeMinimize;
inline AnsiString& CurrentSetting = Unit.CurrentSetting;
inline std::vector<WideString>& RecentFiles = Unit.RecentFiles;
