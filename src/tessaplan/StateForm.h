#pragma once
#include "layout/LayoutRecords.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntStdCtrls.h"

#include <array>
#include <optional>

// The layout editor's main window. It owns the layout being edited and shows
// one state of it at a time: the twelve cells of its grid, its layout kind,
// colours, border width, dwell factor and title, the layout's language,
// predictor and mode, and the list of all states. Every change the user
// makes marks the layout modified; only a save that succeeded (or loading
// another layout) clears the mark, and closing or loading asks first while
// it is set.
class TStateForm : public TForm {
public:
  explicit TStateForm(TComponent* AOwner);
  ~TStateForm() override;

  int CurrentState = 0;    // the state on screen
  int PopupCell = 0;       // the cell last right-clicked; the cells' menu acts on it
  Tprogram Program;        // the whole layout
  AnsiString LastFileName; // the file of the last load that succeeded

  // Makes state Index the one on screen, creating it (twelve dead buttons,
  // "Untitled", wsEDITOR) when the layout lacks it, and shows all of it. The
  // title box's text is first stored into the state it belongs to.
  void ShowState(int Index);
  // Shows the current state again: cells, layout-kind and language choice,
  // swatches, border width and mode. Not the state lists, the title, the
  // dwell factor or which cells are visible.
  void RefreshGrid();
  // Sets the cell's caption to the description of the button.
  void ShowButton(Tqwbutton Button, TTntLabel* Cell);
  void AppendNextStateText(const Tqwbutton& Button, WideString& Description);
  void AppendFailStateText(const Tqwbutton& Button, WideString& Description);
  // Refills the state lists (here and in the colour-copy dialog) and selects
  // the current and the start state.
  void RefreshStateLists();
  void SetFontCharset(TControl* Control, int Charset);
  void SetAllCharsets(int Charset);
  // Button To of the current state becomes a copy of button From (texts
  // included, each its own). Missing states and buttons are created with
  // their defaults. Neither touches a control or the modified mark.
  void CopyButton(int From, int To);
  // Buttons A and B of the current state change places.
  void SwapButtons(int A, int B);

  // The cell of button index K (0..11, column + 4 x row).
  TTntLabel* cell(int K) const { return Cells[std::size_t(K)]; }
  // The state the title box belongs to; none at start, after a load and
  // after the state on screen was deleted.
  std::optional<int> titleOwner() const { return m_titleOwner; }

  // ---- Controls ---------------------------------------------------------------
  TTntLabel *A1label, *B1label, *C1label, *D1label;
  TTntLabel *A2label, *B2label, *C2label, *D2label;
  TTntLabel *A3label, *B3label, *C3label, *D3label;
  std::array<TTntLabel*, 12> Cells{}; // by button index
  TLabel* Label1;
  TListBox* StateIdx;
  TLabel* Label2;
  TListBox* StartState;
  TLabel* Label3;
  TListBox* Layout;
  TLabel* Label4;
  TListBox* LanguageCode;
  TLabel* Label5;
  TListBox* Predictor;
  TLabel* Label6;
  TTntEdit* StateTitle;
  TLabel* Label7;
  TMaskEdit* MaskEdit1; // border width
  TLabel* Label8;
  TMaskEdit* DwellFactor;
  TCheckBox* CheckBox1; // "Experiment mode"
  TShape *Shape1, *Shape2, *Shape3, *Shape4, *Shape5;
  TButton* Button1;  // "&New state"
  TButton* Button5;  // "&Copy this state to..."
  TButton* Button2;  // "&Delete this state"
  TButton* Button6;  // "Test for errors"
  TButton* Button7;  // "Font color"
  TButton* Button8;  // "Button color"
  TButton* Button9;  // "Highlight color"
  TButton* Button10; // "Bar color"
  TButton* Button11; // "Border col."
  TButton* Button12; // "Copy colors from..."
  TButton* Button3;  // "Save program"
  TButton* Button4;  // "Load program"
  TPopupMenu* ButtonPop;
  TMenuItem* Copyto1;
  TMenuItem* Swapwith1;
  TMenuItem* Clearbutton1;
  // The positions of "&Copy to...", then of "&Swap with...".
  TMenuItem *A1, *A21, *A31, *B11, *B21, *b31, *C11, *C21, *C31, *D11, *D21, *D31;
  TMenuItem *A11, *A22, *A32, *B12, *B22, *B32, *C12, *C22, *C32, *D12, *D22, *D32;
  TColorDialog* ColorDialog1;
  TSaveDialog* SaveDialog1;
  TOpenDialog* OpenDialog1;

  // ---- Handlers -----------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void StateIdxClick(TObject* Sender);
  void LayoutClick(TObject* Sender);
  void StateTitleChange(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button5Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button6Click(TObject* Sender);
  void StartStateClick(TObject* Sender);
  void LanguageCodeClick(TObject* Sender);
  void PredictorClick(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void MaskEdit1Change(TObject* Sender);
  void DwellFactorChange(TObject* Sender);
  void Button7Click(TObject* Sender);
  void Button8Click(TObject* Sender);
  void Button9Click(TObject* Sender);
  void Button10Click(TObject* Sender);
  void Button11Click(TObject* Sender);
  void Button12Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Button4Click(TObject* Sender);

  // A left click on a cell edits its button in the button dialog.
  void A1labelClick(TObject* Sender);
  void B1labelClick(TObject* Sender);
  void C1labelClick(TObject* Sender);
  void D1labelClick(TObject* Sender);
  void A2labelClick(TObject* Sender);
  void B2labelClick(TObject* Sender);
  void C2labelClick(TObject* Sender);
  void D2labelClick(TObject* Sender);
  void A3labelClick(TObject* Sender);
  void B3labelClick(TObject* Sender);
  void C3labelClick(TObject* Sender);
  void D3labelClick(TObject* Sender);
  // A right click on a cell remembers it in PopupCell and opens ButtonPop.
  void A1labelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Clearbutton1Click(TObject* Sender);
  // "&Copy to..." positions.
  void A1Click(TObject* Sender);
  void A21Click(TObject* Sender);
  void A31Click(TObject* Sender);
  void B11Click(TObject* Sender);
  void B21Click(TObject* Sender);
  void b31Click(TObject* Sender);
  void C11Click(TObject* Sender);
  void C21Click(TObject* Sender);
  void C31Click(TObject* Sender);
  void D11Click(TObject* Sender);
  void D21Click(TObject* Sender);
  void D31Click(TObject* Sender);
  // "&Swap with..." positions.
  void A11Click(TObject* Sender);
  void A22Click(TObject* Sender);
  void A32Click(TObject* Sender);
  void B12Click(TObject* Sender);
  void B22Click(TObject* Sender);
  void B32Click(TObject* Sender);
  void C12Click(TObject* Sender);
  void C22Click(TObject* Sender);
  void C32Click(TObject* Sender);
  void D12Click(TObject* Sender);
  void D22Click(TObject* Sender);
  void D32Click(TObject* Sender);

private:
  Tstate& current() { return Program.States[CurrentState]; }
  void pickStateColor(TColor Tcolorscheme::*Member);
  void setColors(const std::array<TColor, 5>& Colors);
  void showCells(Twindowstate Kind);
  int keyAtPosition(int Position) const;
  void editCell(int K, const char* PositionName);
  void copyToPosition(int K);
  void swapWithPosition(int K);
  void buildCellMenus();

  std::optional<int> m_titleOwner;
  // While the form itself puts the stored values into its boxes, their change
  // handlers store nothing: a box shows a value only as far as its mask lets
  // it (a border width of 150 shows as "15"), and showing must not change it.
  int m_showing = 0;
};

extern TStateForm* StateForm;
