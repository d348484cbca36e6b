/*
 * Keeps a form's caption as UTF-16 and serves the 8-bit text calls by converting from and to it.
 */
#pragma once
#include "platform/vcl/Form.h"

// A form with a wide caption.
class TTntForm : public TForm {
public:
  explicit TTntForm(TComponent* AOwner) : TForm(AOwner) {}
  WideString Caption() const { return FCaption; }
  void SetCaption(const WideString& Value);
  AnsiString GetText() const override;
  void SetText(const AnsiString& Value) override;

private:
  WideString FCaption;
};
