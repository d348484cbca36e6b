#pragma once
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

#include <array>

// The colour-copy dialog: picks the five colours of a state, or of one
// button of a state, of the layout the main window edits. It only reads the
// layout. Colors follow the choice while the dialog is open; callers use them
// after mrOk.
class TCopyColorForm : public TForm {
public:
  explicit TCopyColorForm(TComponent* AOwner);
  ~TCopyColorForm() override;

  // Font, button, highlight, bar and border colour, in that order.
  std::array<TColor, 5> Colors;

  // Takes Colors from the chosen state or button.
  void PickColors();

  TRadioGroup* RadioGroup1; // "State" (0) or "Button" (1); kept between showings
  TLabel* Label1;
  TListBox* StateIdx; // filled by the main window's RefreshStateLists
  TLabel* Label2;
  TListBox* Button; // "A1" .. "D3", item = button index
  TButton* Button1; // OK
  TButton* Button2; // Cancel

  void FormActivate(TObject* Sender);
  void RadioGroup1Click(TObject* Sender);
  void StateIdxClick(TObject* Sender);
  void ButtonClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

private:
  void showButtonList();
};

extern TCopyColorForm* CopyColorForm;
