#pragma once
#include "layout/LayoutRecords.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntExtCtrls.h"
#include "platform/vcl/TntStdCtrls.h"

#include <array>

// The button dialog: one button of the state on screen, edited field by field.
// It never touches the layout itself. A caller fills it with SetButton, shows
// it modally and, only when it ends with mrOk, reads it back with GetButton.
// Between uses it keeps its controls as they were.
class TEditButtonForm : public TForm {
public:
  explicit TEditButtonForm(TComponent* AOwner);
  ~TEditButtonForm() override;

  // Fills every field from the button and sets which fields its type uses.
  void SetButton(Tqwbutton Button);
  // Writes the dialog into Button. A number field that holds no whole number
  // raises EConvertError naming the field, and Button is then untouched.
  void GetButton(Tqwbutton& Button);

  // The input-start types, whose event is chosen in the event box.
  static bool UsesEventBox(int Type);
  // The button type of the selected function item (bEVENT for an event item).
  int ButtonTypeAsInt() const;
  // Empty when every number field holds a whole number; else the message
  // that names the first field that does not.
  AnsiString numberProblem() const;

  // Function box items: the types (item = type, or type - 1 from type 11 on)
  // and, from item 22 on, one per event.
  static constexpr int firstEventItem = 22;
  static constexpr int functionItemCount = firstEventItem + lumivox::eventCount;

  TLabel* StateLabel;
  TLabel* ButtonLabel;
  TLabel* Label7;
  TTntMemo* Caption; // the button's caption (the form's own is SetCaption/TForm::Caption)
  TLabel* Label5;
  TComboBox* ButtonFunctionBox;
  TLabel* EventLabel;
  TComboBox* EventBox;
  TLabel* Label1;
  TEdit* NextState;
  TLabel* Label2;
  TEdit* NextStateOnEventFail;
  TLabel* Label3;
  TEdit* IntParameter;
  TLabel* Label4;
  TLabel* Label6;
  TTntEdit* Parameter;
  TLabel* Label9;
  TEdit* idx;
  TTntRadioGroup* Accent;
  TLabel* Label10;
  TListBox* AddressList;
  TLabel* Label12;
  TListBox* CaptionGenerator;
  TCheckBox* CheckBox1;            // "Override form colors"
  std::array<TShape*, 5> Shapes{}; // Shape1 .. Shape5
  TShape* Shape1;
  TShape* Shape2;
  TShape* Shape3;
  TShape* Shape4;
  TShape* Shape5;
  TButton* Button7;
  TButton* Button8;
  TButton* Button9;
  TButton* Button10;
  TButton* Button11;
  TButton* Button3;     // "Copy colors from..."
  TCheckBox* CheckBox2; // "Override form dwelltime"
  TLabel* Label20;
  TMaskEdit* DwellFactor;
  TButton* Button1; // "Done (OK)"
  TButton* Button2; // "Undo (reverse changes)"
  TColorDialog* ColorDialog1;

  void ButtonFunctionBoxChange(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void Button7Click(TObject* Sender);
  void Button8Click(TObject* Sender);
  void Button9Click(TObject* Sender);
  void Button10Click(TObject* Sender);
  void Button11Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);

private:
  void pickSwatchColor(int Swatch);
  void applyFieldStates(int Type);
};

extern TEditButtonForm* EditButtonForm;
