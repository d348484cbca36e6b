/*
 * Fills a one-column list from a text file: each non-empty line becomes an entry of Addresses,
 * which is sorted and then copied into the rows, so row i shows Addresses[i].
 */
#include "qw5/MailListView.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <algorithm>

TMailListView::TMailListView(TComponent* AOwner) : TTntListView(AOwner)
{
  Columns()->Add();
}

void TMailListView::Load(const AnsiString& FileName)
{
  std::string Bytes;
  if (!lumivox::readFile(lumivox::resolveForReading(FileName), Bytes))
    return;
  const WideString Text = lumivox::decodeTextFile(Bytes, lumivox::ansiCodePage());
  WideString Line;
  auto take = [&] {
    if (!Line.empty())
      Addresses.push_back(Line);
    Line.clear();
  };
  for (char16_t C : Text) {
    if (C == u'\r' || C == u'\n')
      take();
    else
      Line.push_back(C);
  }
  // A last line without a line break is taken here.
  take();
  updatefields();
}

void TMailListView::updatefields()
{
  // Sorted before the rows are built, which keeps rows and entries in step.
  std::stable_sort(Addresses.begin(), Addresses.end());
  Items()->Clear();
  for (const WideString& A : Addresses)
    Items()->Add()->SetCaption(lumivox::wideToAnsi(A));
}
