/*
 * Keeps mail addresses sorted by name and shows them as report rows, one per entry. Loading or
 * adding changes Addresses first and then runs updatefields, which sorts the entries and rebuilds
 * the rows, so that a row's index can stand for an entry's index. Code that changes Addresses
 * directly has to call updatefields itself.
 */
#include "qw5/mail/MailListView.h"

#include "controls/MyAssert.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <map>

TMailListView::TMailListView(TComponent* AOwner) : TTntListView(AOwner)
{
  ViewStyle = vsReport;
  Columns()->Add()->Caption = "Name";
}

void TMailListView::Loaded()
{
  TTntListView::Loaded();
  updatefields();
  Columns()->Items(0)->Width = ClientWidth();
}

void TMailListView::updatefields()
{
  // By name, bytes unsigned (std::string compares as unsigned char); a
  // multimap keeps equal names in the order they came.
  std::multimap<AnsiString, TIdEMailAddressItem> ByName;
  for (const TIdEMailAddressItem& Entry : Addresses)
    ByName.emplace(Entry.Name, Entry);
  // ByName holds copies, so the list can be emptied and refilled from it in sorted order.
  Items()->Clear();
  Addresses.Clear();
  for (const auto& [Name, Entry] : ByName) {
    Addresses.Add(Entry);
    MyAssert(Columns()->Count() == 1, "Columns->Count==1");
    Items()->Add()->SetCaption(Entry.Text());
  }
}

void TMailListView::Add(const AnsiString& AddressText)
{
  Addresses.Add().SetText(AddressText);
  updatefields();
}

void TMailListView::Add(const TIdEMailAddressItem& Entry)
{
  // The entry goes through its text form and is parsed again like typed text.
  Add(Entry.Text());
}

void TMailListView::Load(const AnsiString& FileName)
{
  Addresses.Clear();
  std::string Bytes;
  if (lumivox::readFile(lumivox::resolveForReading(FileName), Bytes)) {
    const AnsiString Text =
        lumivox::wideToAnsi(lumivox::decodeTextFile(Bytes, lumivox::ansiCodePage()));
    lumivox::forEachLine(Text, [this](std::string_view Line) {
      if (Line.empty())
        Addresses.Add(TIdEMailAddressItem());
      else
        Addresses.Add().SetText(AnsiString(Line));
    });
  }
  updatefields();
  Invalidate();
}

void TMailListView::Save(const AnsiString& FileName) const
{
  std::string Text;
  for (const TIdEMailAddressItem& Entry : Addresses)
    Text += Entry.Text() + "\r\n";
  lumivox::writeFileAtomic(lumivox::mapPath(FileName), Text);
}

std::optional<TIdEMailAddressItem> TMailListView::SelectedAddress() const
{
  const TListItem* Row = Selected();
  // Addresses is public and may have shrunk since the rows were built, so the index is checked
  // before use.
  if (!Row || Row->Index() < 0 || Row->Index() >= Addresses.Count())
    return std::nullopt;
  return Addresses[Row->Index()];
}
