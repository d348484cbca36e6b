#pragma once
#include "controls/YNform.h"

// The gaze message: the message across the top and one answer below it, a
// third of the screen high, answered by resting the pointer on it (or a
// click) or Escape with mrOk; the close box gives mrCancel. The caller sets
// MessageText and the answer's caption before each showing. A long message
// wraps; its font is made smaller until the whole of it fits its row.
class TMessageForm : public TForm {
public:
  explicit TMessageForm(TComponent* AOwner);

  TUCLabelComponent* Question = nullptr;
  TUCLabelComponent* YesLabel = nullptr;
  WideString MessageText;

  void FormActivate(TObject* Sender);
  void FormCreate(TObject* Sender);
  // Escape answers as the answer button does.
  void FormKeyPress(TObject* Sender, char& Key);
  void YesLabelClick(TObject* Sender);
};

extern TMessageForm* MessageForm;

namespace lumivox {
// The text, wrapped at words and centred, stands whole in a box of Width x
// Height at the canvas font: no taller than the box and no word wider.
bool messageFits(TCanvas& Canvas, const WideString& Text, int Width, int Height);
// Lowers the message's font one point at a time, down to 1, until its
// caption fits the label's box.
void fitMessageFont(TUCLabelComponent& Message);
} // namespace lumivox
