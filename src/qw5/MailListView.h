#pragma once
#include "platform/vcl/ComCtrls.h"

#include <vector>

// A list of mail addresses, one address text per row: the address book and
// the recipients of the outgoing mail.
class TMailListView : public TTntListView {
public:
  explicit TMailListView(TComponent* AOwner);

  // Reads the address book, one address text per line (UTF-16 with its mark,
  // else 8-bit text); a missing file leaves the list empty.
  void Load(const AnsiString& FileName);
  // Sorts the addresses by name and rebuilds the rows.
  void updatefields();

  std::vector<WideString> Addresses;
};
