#pragma once
#include "platform/vcl/Form.h"

#include <vector>

class TButton;
class TLabel;
class TListBox;
class TTrackBar;

// The experimenter's dialog: the sentence to start at and how many items
// to run. Used with the mouse by the experimenter, not by gaze.
class TParametersForm : public TForm {
public:
  explicit TParametersForm(TComponent* AOwner);

  // Fills the list with the sentences, the track bar 1 .. their number, and
  // shows the dialog; true when closed with OK, with the selected row and
  // the track bar's position.
  bool Execute(const std::vector<AnsiString>& Sentences, int& Start, int& Count);
  void TBChange(TObject* Sender);

  TLabel* StartLabel = nullptr;
  TListBox* LB = nullptr;
  TLabel* TBlabel = nullptr;
  TTrackBar* TB = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;
};

extern TParametersForm* ParametersForm;
