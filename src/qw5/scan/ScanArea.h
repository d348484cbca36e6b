#pragma once
#include <functional>

class TIntIniFileItem;
class TTimer;
class TUCLabelComponent;

namespace lumivox::qw5 {

// The BrainFinger levels: from the start level the switch holds the scan on
// a button, at the full level it presses it; the bar grows in steps between.
constexpr int BrainFingerStartLevel = 300;
constexpr int BrainFingerFullLevel = 4000;
constexpr int BrainFingerSteps = BrainFingerFullLevel / 100;

// What the scan works on, handed by the main window: its grid, its timers,
// its settings and the BrainFinger level.
struct ScanContext {
  // Grid button k (0..11).
  std::function<TUCLabelComponent*(int)> Button;
  // The pointer to the middle of grid button k.
  std::function<void(int)> MoveCursorToButton;
  // The grid button under the pointer, -1 for none; hidden ones count.
  std::function<int()> ButtonAtPointer;
  // The grid takes the scan: its window is the active one and takes input.
  std::function<bool()> GridTakesScan;
  // The main window is active and takes input: a press goes to the grid.
  std::function<bool()> GridTakesPress;
  std::function<void()> PlayClickSound;
  // A press of a grid button, as a dwell makes it.
  std::function<void(TUCLabelComponent*)> Press;
  std::function<bool()> DasherShown;
  // Dwell off, for the automatic change to scan.
  std::function<void()> DwellOff;
  // The level the BrainFinger program writes.
  std::function<int()> ReadLevel;
  TTimer*& LayoutScanTimer;
  TTimer*& BfTimer;
  TTimer*& ClickPauseTimer;
  TIntIniFileItem*& ControlType;
  TIntIniFileItem*& ChangeToScanTime;
  TIntIniFileItem*& UseBrainFinger;
  TIntIniFileItem*& LayoutScanReverseKey;
  // The one button of the window shrunk from scan control.
  TUCLabelComponent*& RestoreLabel;
  const bool& MinimizedWindow;
  const int& ControlTypeBeforeMinimize;
};

struct ScanState {
  // Ticks of the automatic change to scan; any press or event sets it to 0.
  int IdleTicks = 0;
  // The direction (true: increasing button index).
  bool Forward = true;
  // The BrainFinger switch holding the scan on one button.
  bool BrainFingerHolding = false;
  int BrainFingerLevel = 0; // the last level read
};

// Scan control: the scan walks the pointer over the visible buttons (and over
// the answers of a gaze dialog), a switch presses where it stands; the
// automatic change to scan after a quiet spell; the BrainFinger switch. It
// owns no event; the main window's timers and keys call it.
class ScanArea {
public:
  explicit ScanArea(ScanContext Context) : m_context(Context) {}

  ScanState& state() { return m_state; }

  void step();
  void layoutScanTick();
  void changeToScanTick();
  void brainFingerTick();
  // The scan goes on, unless scan control has ended or a click pause runs.
  void resume();
  // Scan control ends: the scan and the switch stop.
  void stop();
  // A key in scan control: the reverse key turns the scan round.
  void keyDown(int Key);
  // The answer of the gaze dialog on screen under the pointer; null for none.
  static TUCLabelComponent* gazeDialogAnswerAtPointer();

private:
  ScanContext m_context;
  ScanState m_state;
};

} // namespace lumivox::qw5
