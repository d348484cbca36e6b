/*
 * Implements string-list behaviour in two layers. The base layer builds adding, searching,
 * whole-text, comma-text, name=value and file operations on the virtual primitives, so a derived
 * list with other storage inherits them. The second layer stores the strings with their object
 * pointers in a vector and can keep them sorted. Both compare through the virtual CompareStrings,
 * so the case setting also governs name lookups. While a list is sorted, its vector must stay in
 * CompareStrings order, because searches are then binary.
 */
#include "platform/vcl/Classes.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <algorithm>

// ---- TStrings --------------------------------------------------------------

void* TStrings::GetObject(int Index) const
{
  checkIndex(Index, Count());
  return nullptr;
}

// Storage without objects drops the pointer silently, which lets AddStrings and InsertObject run
// over it unchanged.
void TStrings::PutObject(int, void*) {}

int TStrings::AddObject(const AnsiString& S, void* AObject)
{
  // Taken before the insertion: the old count is the index the appended item gets.
  int index = Count();
  InsertObject(index, S, AObject);
  return index;
}

void TStrings::InsertObject(int Index, const AnsiString& S, void* AObject)
{
  Insert(Index, S);
  if (AObject)
    PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings& Strings)
{
  for (int i = 0; i < Strings.Count(); ++i)
    AddObject(Strings.Get(i), Strings.GetObject(i));
}

void TStrings::Assign(const TStrings& Source)
{
  // Without this check, Clear would empty the source before it is copied.
  if (&Source == this)
    return;
  Clear();
  AddStrings(Source);
}

int TStrings::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
  return AnsiCompareText(S1, S2);
}

int TStrings::IndexOf(const AnsiString& S) const
{
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), S) == 0)
      return i;
  return -1;
}

int TStrings::IndexOfObject(const void* AObject) const
{
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == AObject)
      return i;
  return -1;
}

// Limit is exclusive. Insertion passes Count() + 1, so an index equal to the count is accepted and
// appends.
void TStrings::checkIndex(int Index, int Limit) const
{
  if (Index < 0 || Index >= Limit)
    throw EStringListError("List index out of bounds (" + IntToStr(Index) + ")");
}

AnsiString TStrings::Text() const
{
  AnsiString out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    out += "\r\n";
  }
  return out;
}

// Goes through Add, so a sorted list places each line itself. "a\r\nb\n" gives "a" and "b": after
// the last break start equals the size and the loop ends, while "a\n\nb" keeps its empty middle
// line.
void TStrings::SetText(const AnsiString& Value)
{
  Clear();
  std::size_t start = 0;
  while (start < Value.size()) {
    std::size_t end = Value.find_first_of("\r\n", start);
    if (end == AnsiString::npos) {
      Add(Value.substr(start));
      break;
    }
    Add(Value.substr(start, end - start));
    start = end + 1;
    // CR LF is one break; without skipping the LF it would yield an extra empty line.
    if (Value[end] == '\r' && start < Value.size() && Value[start] == '\n')
      ++start;
  }
}

AnsiString TStrings::CommaText() const
{
  if (Count() == 1 && Get(0).empty())
    return "\"\""; // else it reads back as no item at all
  AnsiString out;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0)
      out += ',';
    AnsiString s = Get(i);
    bool quote = std::any_of(s.begin(), s.end(), [](char c) {
      // The cast keeps bytes from 0x80 up above the blank; as a signed char they would be negative
      // and force quotes.
      return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
    });
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    // Quotes inside are doubled, so the item a "b is written as "a ""b".
    for (char c : s) {
      if (c == '"')
        out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

// A comma is optional between items: "a b,c" gives a, b and c. An opening quote with no closing
// one takes the rest of the text as its item.
void TStrings::SetCommaText(const AnsiString& Value)
{
  Clear();
  auto blank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
  std::size_t p = 0;
  const std::size_t n = Value.size();
  while (p < n && blank(Value[p]))
    ++p;
  while (p < n) {
    AnsiString item;
    if (Value[p] == '"') {
      ++p;
      while (p < n) {
        if (Value[p] == '"') {
          // Two quotes in a row stand for one quote in the item; a single one closes it.
          if (p + 1 < n && Value[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += Value[p++];
      }
    } else {
      std::size_t b = p;
      while (p<n&& static_cast<unsigned char>(Value[p])> ' ' && Value[p] != ',')
        ++p;
      item = Value.substr(b, p - b);
    }
    Add(item);
    while (p < n && blank(Value[p]))
      ++p;
    if (p < n && Value[p] == ',') {
      if (p + 1 == n)
        Add(""); // "a," holds two items
      ++p;
      while (p < n && blank(Value[p]))
        ++p;
    }
  }
}

// A line without "=" has an empty name.
AnsiString TStrings::Names(int Index) const
{
  AnsiString s = Get(Index);
  auto eq = s.find('=');
  return eq == AnsiString::npos ? AnsiString() : s.substr(0, eq);
}

int TStrings::IndexOfName(const AnsiString& Name) const
{
  for (int i = 0; i < Count(); ++i) {
    AnsiString s = Get(i);
    auto eq = s.find('=');
    if (eq != AnsiString::npos && CompareStrings(s.substr(0, eq), Name) == 0)
      return i;
  }
  return -1;
}

AnsiString TStrings::Values(const AnsiString& Name) const
{
  int i = IndexOfName(Name);
  if (i < 0)
    return AnsiString();
  AnsiString s = Get(i);
  // IndexOfName returns only lines that contain "=", so find succeeds here. Cutting at the first
  // one makes "a=b=c" yield "b=c".
  return s.substr(s.find('=') + 1);
}

// Only the first line with the name is changed or deleted. Replacing goes through Put, which a
// sorted TStringList refuses.
void TStrings::SetValues(const AnsiString& Name, const AnsiString& Value)
{
  int i = IndexOfName(Name);
  if (Value.empty()) {
    if (i >= 0)
      Delete(i);
    return;
  }
  if (i < 0)
    Add(Name + "=" + Value);
  else
    Put(i, Name + "=" + Value);
}

void TStrings::LoadFromFile(const AnsiString& FileName)
{
  auto path = lumivox::resolveForReading(FileName);
  std::string bytes;
  // Thrown before SetText clears anything, so a failed read leaves the items as they were.
  if (!lumivox::readFile(path, bytes))
    throw EFOpenError("Cannot open file \"" + path.string() + "\"");
  int cp = lumivox::ansiCodePage();
  SetText(lumivox::hasByteOrderMark(bytes)
              ? lumivox::fromWide(lumivox::decodeTextFile(bytes, cp), cp)
              : bytes);
}

void TStrings::SaveToFile(const AnsiString& FileName, lumivox::TextEncoding Encoding) const
{
  AnsiString text = Text();
  if (Encoding == lumivox::TextEncoding::utf16)
    lumivox::writeFileAtomic(lumivox::mapPath(FileName),
                             lumivox::encodeUtf16LeWithBom(lumivox::ansiToWide(text)));
  else
    lumivox::writeFileAtomic(lumivox::mapPath(FileName), text);
}

// ---- TStringList -----------------------------------------------------------

AnsiString TStringList::Get(int Index) const
{
  checkIndex(Index, Count());
  return FItems[static_cast<std::size_t>(Index)].S;
}

void TStringList::Put(int Index, const AnsiString& S)
{
  if (FSorted)
    throw EStringListError("Operation not allowed on sorted list");
  checkIndex(Index, Count());
  FItems[static_cast<std::size_t>(Index)].S = S;
}

void TStringList::Insert(int Index, const AnsiString& S)
{
  if (FSorted)
    throw EStringListError("Operation not allowed on sorted list");
  checkIndex(Index, Count() + 1);
  FItems.insert(FItems.begin() + Index, Item{S, nullptr});
}

void TStringList::Delete(int Index)
{
  checkIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
}

void TStringList::Clear()
{
  FItems.clear();
}

void* TStringList::GetObject(int Index) const
{
  checkIndex(Index, Count());
  return FItems[static_cast<std::size_t>(Index)].Object;
}

void TStringList::PutObject(int Index, void* AObject)
{
  checkIndex(Index, Count());
  FItems[static_cast<std::size_t>(Index)].Object = AObject;
}

// Appends to the vector directly instead of through Insert, which refuses sorted lists. Duplicates
// is consulted only when the list is sorted.
int TStringList::AddObject(const AnsiString& S, void* AObject)
{
  if (FSorted)
    return addSorted(S, AObject);
  FItems.push_back(Item{S, AObject});
  return Count() - 1;
}

int TStringList::addSorted(const AnsiString& S, void* AObject)
{
  int index = 0;
  if (Find(S, index)) {
    // The existing item keeps its own object; AObject is not stored.
    if (Duplicates == dupIgnore)
      return index;
    if (Duplicates == dupError)
      throw EStringListError("String list does not allow duplicates");
    // Find gives the first equal item: adding b to a, b, b, c starts at 1, stops at 3 and inserts
    // before c.
    while (index < Count() && CompareStrings(FItems[static_cast<std::size_t>(index)].S, S) == 0)
      ++index; // after its equals: equal items stay in the order they came
  }
  FItems.insert(FItems.begin() + index, Item{S, AObject});
  return index;
}

int TStringList::IndexOf(const AnsiString& S) const
{
  if (!FSorted)
    return TStrings::IndexOf(S);
  int index = 0;
  return Find(S, index) ? index : -1;
}

void TStringList::Exchange(int Index1, int Index2)
{
  checkIndex(Index1, Count());
  checkIndex(Index2, Count());
  std::swap(FItems[static_cast<std::size_t>(Index1)], FItems[static_cast<std::size_t>(Index2)]);
}

// Requires items already in CompareStrings order. Looking for "b" in "a", "c" returns false with
// Index 1; an empty list gives 0.
bool TStringList::Find(const AnsiString& S, int& Index) const
{
  auto it =
      std::lower_bound(FItems.begin(), FItems.end(), S, [this](const Item& a, const AnsiString& b) {
        return CompareStrings(a.S, b) < 0;
      });
  Index = static_cast<int>(it - FItems.begin());
  return it != FItems.end() && CompareStrings(it->S, S) == 0;
}

void TStringList::Sort()
{
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.S, b.S) < 0; });
}

// Sorts only when switching on; equal items already present stay, whatever Duplicates says.
// Switching off leaves the current order.
void TStringList::SetSorted(bool Value)
{
  if (Value && !FSorted)
    Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
  if (Value == FCaseSensitive)
    return;
  // Set before sorting, because CompareStrings reads it. The order really differs: by bytes "B"
  // comes before "a", ignoring case after it, and a stale order would mislead Find.
  FCaseSensitive = Value;
  if (FSorted)
    Sort();
}

int TStringList::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
  return FCaseSensitive ? S1.compare(S2) : AnsiCompareText(S1, S2);
}
