#pragma once
#include "platform/vcl/StdCtrls.h"

// A button that plays the wave file WawFile (relative to the current folder
// unless absolute) when the pointer enters it; the sound plays on while the
// program goes on, and a later sound replaces it. A missing or unplayable
// file is skipped.
class TWavButton : public TButton {
public:
  explicit TWavButton(TComponent* AOwner) : TButton(AOwner) {}
  AnsiString WawFile;

protected:
  void Dispatch(TMessage& Message) override;

private:
  void mouseEnter();
};
