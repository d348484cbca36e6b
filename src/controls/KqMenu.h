#pragma once
#include "platform/vcl/Classes.h"
#include "platform/vcl/Form.h"

class TStringGrid;
class TTimer;

// A numbered menu shown modally over a form: one row per item, "1 - first"
// to "9 - ninth", "0 - tenth", then the plain numbers 11, 12, ... The user
// picks with the mouse, the keys 1..9 and 0 or F1..F10, Enter or Space on the
// current row, or, with Scanning, by a timer that moves the current row every
// Pause ms while the switch key (UserKey; End, Home, Delete and F11 too) picks
// it. Afterwards Selected (1-based, 0 for none) and Cancel tell the choice;
// OnMenuSelect follows every showing.
//
// With File set, every showing first reads the menu file Path\File: tokens
// separated by white space, the caption first, then the items, closed by
// "#". A file that cannot be read leaves the caption and items as they were
// (the fault goes to "Errorlog.txt"); a file without "#" ends at its end.
class TKqMenu : public TComponent {
public:
  explicit TKqMenu(TComponent* AOwner);
  ~TKqMenu() override;

  AnsiString Caption;
  TStrings* Items() { return &FItems; }
  void SetItems(const TStrings& Value) { FItems.Assign(Value); }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value) { FFont.Assign(Value); }
  TNotifyEvent OnMenuSelect;
  int Selected() const { return FSelected; }
  AnsiString Path = ".";
  AnsiString File;
  int Pause = 1500; // ms per scanning step
  bool Cancel() const { return FCancel; }
  bool Scanning = false;
  TColor ColorForeground = clBlack;
  TColor ColorBackground = clBtnFace;
  bool CenterMouse = false;   // pointer to the centre of the form shown over
  TNotifyEvent OnChangeState; // at every scanning step
  WORD UserKey = 0;           // the switch key; 0 for none
  bool ClickOnRelease = false;

  // Reads the menu file into Caption and Items; false (nothing changed) when
  // Path or File is empty, the file cannot be read or opens with "#".
  bool load();
  TModalResult show(TForm* Form);
  virtual void MenuSelect();
  virtual void ChangeState();

  // While a showing runs: its window and item grid (null otherwise).
  TForm* menuWindow() const { return FWindow; }
  TStringGrid* grid() const { return FGrid; }

private:
  int currentItem() const;
  void pick(int Item);
  void MyKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void MyKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void MyMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MyMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void MyOnTimer(TObject* Sender);

  TStringList FItems;
  TFont FFont;
  int FSelected = 0;
  bool FCancel = false;
  TForm* FWindow = nullptr;
  TStringGrid* FGrid = nullptr;
  TTimer* FTimer = nullptr;
};
