#pragma once
#include "platform/vcl/Buttons.h"

// A button that sounds when the pointer enters it: the recorded Speex file of
// the program folder named after WawFile's stem ("x\hello.wav" plays
// "<program folder>/hello.spx"). A missing or unplayable sound is skipped.
class TKqBitBtn : public TBitBtn {
public:
  explicit TKqBitBtn(TComponent* AOwner) : TBitBtn(AOwner) {}
  AnsiString WawFile;

protected:
  void Dispatch(TMessage& Message) override;

private:
  void mouseEnter();
};
