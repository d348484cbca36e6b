/*
 * Builds the whole-list work of a wide string list, such as appending, assigning, searching and
 * splitting text, on a few virtual primitives, then supplies those primitives over a vector of
 * text and object pairs. Loading decodes the bytes and goes through SetText, while saving encodes
 * what Text returns. The base functions change the list only through virtual members, so a derived
 * list sees each change.
 */
#include "platform/vcl/TntClasses.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

void* TTntStrings::GetObject(int Index) const
{
  checkIndex(Index, Count());
  return nullptr;
}

void TTntStrings::PutObject(int, void*) {}

int TTntStrings::AddObject(const WideString& S, void* AObject)
{
  const int Index = Count();
  Insert(Index, S);
  if (AObject)
    PutObject(Index, AObject);
  return Index;
}

void TTntStrings::AddStrings(const TTntStrings& Strings)
{
  for (int i = 0; i < Strings.Count(); ++i)
    AddObject(Strings.Get(i), Strings.GetObject(i));
}

void TTntStrings::Assign(const TTntStrings& Source)
{
  // Without this test, Clear would empty the source as well.
  if (&Source == this)
    return;
  Clear();
  AddStrings(Source);
}

void TTntStrings::Assign(const TStrings& Source)
{
  Clear();
  for (int i = 0; i < Source.Count(); ++i)
    AddObject(lumivox::ansiToWide(Source.Get(i)), Source.GetObject(i));
}

int TTntStrings::IndexOf(const WideString& S) const
{
  for (int i = 0; i < Count(); ++i)
    if (Get(i) == S)
      return i;
  return -1;
}

WideString TTntStrings::Text() const
{
  WideString Out;
  for (int i = 0; i < Count(); ++i) {
    Out += Get(i);
    Out += u"\r\n";
  }
  return Out;
}

void TTntStrings::SetText(const WideString& Value)
{
  Clear();
  std::size_t Start = 0;
  std::size_t i = 0;
  while (i < Value.size()) {
    if (Value[i] == u'\r' || Value[i] == u'\n') {
      Add(Value.substr(Start, i - Start));
      // CR LF counts as one break, so "a\r\n\r\nb" gives "a", an empty item and "b".
      if (Value[i] == u'\r' && i + 1 < Value.size() && Value[i + 1] == u'\n')
        ++i;
      Start = i + 1;
    }
    ++i;
  }
  // Adds a last line that has no break. A text that ends in a break gets no extra empty item:
  // "a\r\n" is one item.
  if (Start < Value.size())
    Add(Value.substr(Start));
}

void TTntStrings::LoadFromFile(const AnsiString& FileName)
{
  const auto Path = lumivox::resolveForReading(FileName);
  std::string Bytes;
  if (!lumivox::readFile(Path, Bytes))
    throw EFOpenError("Cannot open file \"" + Path.string() + "\"");
  // The list is cleared only here, so a file that cannot be read leaves the old items in place.
  SetText(lumivox::decodeTextFile(Bytes, lumivox::ansiCodePage()));
}

void TTntStrings::SaveToFile(const AnsiString& FileName) const
{
  lumivox::writeFileAtomic(lumivox::mapPath(FileName), lumivox::encodeUtf16LeWithBom(Text()));
}

void TTntStrings::checkIndex(int Index, int Limit) const
{
  if (Index < 0 || Index >= Limit)
    throw EStringListError("List index out of bounds (" + IntToStr(Index) + ")");
}

WideString TTntStringList::Get(int Index) const
{
  checkIndex(Index, Count());
  return FItems[std::size_t(Index)].S;
}

void TTntStringList::Put(int Index, const WideString& S)
{
  checkIndex(Index, Count());
  FItems[std::size_t(Index)].S = S;
}

void TTntStringList::Insert(int Index, const WideString& S)
{
  // The limit is one higher than elsewhere, because inserting at Count() appends.
  checkIndex(Index, Count() + 1);
  FItems.insert(FItems.begin() + Index, Item{S, nullptr});
}

void TTntStringList::Delete(int Index)
{
  checkIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
}

void* TTntStringList::GetObject(int Index) const
{
  checkIndex(Index, Count());
  return FItems[std::size_t(Index)].Object;
}

void TTntStringList::PutObject(int Index, void* AObject)
{
  checkIndex(Index, Count());
  FItems[std::size_t(Index)].Object = AObject;
}
