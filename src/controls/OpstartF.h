#pragma once
#include "platform/vcl/Form.h"
#include "platform/vcl/TntStdCtrls.h"

// The splash shown while a language folder loads. Its caller sets the screen
// cursor to the hour-glass, creates it, brings it to the front, sets Label1's
// caption, shows and repaints it; after loading it hides and frees it.
class TOpstartF : public TForm {
public:
  explicit TOpstartF(TComponent* AOwner);

  TTntLabel* Label1 = nullptr;

  void FormCreate(TObject* Sender);
};
