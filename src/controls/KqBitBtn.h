#pragma once
#include "platform/vcl/StdCtrls.h"

// A button that sounds when the pointer enters it: the recorded Speex file of
// the program folder named after WawFile's stem ("x\hello.wav" plays
// "<program folder>/hello.spx"). A missing or unplayable sound is skipped.
// FIXME: the bitmap button is not in the layer yet; this stands on the push
// button until it is, which changes only the base named here.
class TKqBitBtn : public TButton {
public:
  explicit TKqBitBtn(TComponent* AOwner) : TButton(AOwner) {}
  AnsiString WawFile;

protected:
  void Dispatch(TMessage& Message) override;

private:
  void mouseEnter();
};
