#pragma once
#include "platform/vcl/ComCtrls.h"
#include "qw5/mail/MailMessage.h"

#include <optional>

// A list of mail addresses, one entry per row in its single column: the
// address book and the recipients of the outgoing mail. The entries are kept
// in ascending order of their display names, compared byte by byte with case
// significant; equal names keep their order. Row i shows entry i.
class TMailListView : public TTntListView {
public:
  explicit TMailListView(TComponent* AOwner);

  TIdEMailAddressList Addresses;
  // Stored with the form; the view's operations do not use them.
  AnsiString CaptionNameCol;
  AnsiString CaptionAddrCol;

  // After the form's stored properties: the rows, and the column as wide as
  // the view.
  void Loaded() override;
  // Sorts the entries by name and rebuilds the rows.
  void updatefields();
  // Appends the entry parsed from an address text, then updatefields.
  void Add(const AnsiString& AddressText);
  void Add(const TIdEMailAddressItem& Entry);
  // Replaces the entries with the file's, one address text per line (8-bit,
  // or UTF-16 behind its mark); an empty line is an entry without name and
  // address. A missing file leaves the list empty and says nothing.
  void Load(const AnsiString& FileName);
  // Writes every entry's text form, one per line with CR LF, whole or not at
  // all; throws EInOutError.
  void Save(const AnsiString& FileName) const;
  // The entry of the selected row; none when no row is selected.
  std::optional<TIdEMailAddressItem> SelectedAddress() const;
};
