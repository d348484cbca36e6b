#pragma once
#include "platform/vcl/Strings.h"
#include "platform/vcl/SysUtils.h"

#include <vector>

// Raised by a string list for an index out of range, a duplicate it may not
// hold, or an insertion at a place a sorted list decides itself.
class EStringListError : public Exception {
public:
  using Exception::Exception;
};

// Raised when a file cannot be opened for reading.
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

namespace lumivox {

// How SaveToFile writes: bytes of the ANSI code page in force, or UTF-16 LE
// behind a byte-order mark.
enum class TextEncoding { ansi, utf16 };

} // namespace lumivox

// An ordered list of 8-bit strings, each with an optional object pointer (not
// owned). A control's line list derives from it and supplies the five
// primitives; everything else is built on them, so it behaves the same over
// any storage. Names and values: a line "name=value" has the name before the
// first "=". Lookups ignore case unless CaseSensitive says otherwise.
class TStrings {
public:
  virtual ~TStrings() = default;

  // ---- Primitives ------------------------------------------------------------
  virtual int Count() const = 0;
  virtual AnsiString Get(int Index) const = 0;
  virtual void Put(int Index, const AnsiString& S) = 0;
  virtual void Insert(int Index, const AnsiString& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual void* GetObject(int Index) const;
  virtual void PutObject(int Index, void* AObject);

  // ---- Items ---------------------------------------------------------------
  // Appends (a sorted list puts it in its place) and returns the index.
  int Add(const AnsiString& S) { return AddObject(S, nullptr); }
  virtual int AddObject(const AnsiString& S, void* AObject);
  void InsertObject(int Index, const AnsiString& S, void* AObject);
  void AddStrings(const TStrings& Strings);
  // Replaces the items with a copy of Source's (objects too).
  void Assign(const TStrings& Source);
  virtual int IndexOf(const AnsiString& S) const;
  int IndexOfObject(const void* AObject) const;

  AnsiString Strings(int Index) const { return Get(Index); }
  void SetStrings(int Index, const AnsiString& S) { Put(Index, S); }
  AnsiString operator[](int Index) const { return Get(Index); }
  void* Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, void* AObject) { PutObject(Index, AObject); }

  // ---- Whole text ----------------------------------------------------------
  // Every line followed by CR LF. Setting splits at CR LF, LF or a lone CR; a
  // line end at the very end makes no empty line.
  AnsiString Text() const;
  void SetText(const AnsiString& Value);
  // Items separated by commas; an item holding a blank, a comma, a quote or a
  // control character is quoted with " and its quotes doubled. Setting splits
  // at commas and at blanks outside quotes.
  AnsiString CommaText() const;
  void SetCommaText(const AnsiString& Value);

  // ---- Names and values ----------------------------------------------------
  AnsiString Names(int Index) const;
  AnsiString Values(const AnsiString& Name) const;
  // An empty Value deletes the line; a missing name is added.
  void SetValues(const AnsiString& Name, const AnsiString& Value);
  int IndexOfName(const AnsiString& Name) const;

  // ---- Files ---------------------------------------------------------------
  // Reads by the byte-order mark (UTF-16 LE or BE, UTF-8), else as bytes of the
  // ANSI code page; wide text becomes 8-bit text in the ANSI code page. The
  // path passes through lumivox::resolveForReading. Throws EFOpenError.
  void LoadFromFile(const AnsiString& FileName);
  // Writes Text whole or not at all (lumivox::writeFileAtomic); throws
  // EInOutError "Unable to write to ...".
  void SaveToFile(const AnsiString& FileName,
                  lumivox::TextEncoding Encoding = lumivox::TextEncoding::ansi) const;

protected:
  // Equality and order of two strings for IndexOf, IndexOfName and sorting.
  virtual int CompareStrings(const AnsiString& S1, const AnsiString& S2) const;
  void checkIndex(int Index, int Limit) const;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

// The list that holds its strings itself. Sorted keeps the items in order of
// CompareStrings (bytes, or ignoring case when CaseSensitive is false, the
// default); Add then places an item and Duplicates decides about an equal one.
class TStringList : public TStrings {
public:
  int Count() const override { return static_cast<int>(FItems.size()); }
  AnsiString Get(int Index) const override;
  // Raises EStringListError on a sorted list: the list decides positions.
  void Put(int Index, const AnsiString& S) override;
  void Insert(int Index, const AnsiString& S) override;
  void Delete(int Index) override;
  void Clear() override;
  void* GetObject(int Index) const override;
  void PutObject(int Index, void* AObject) override;

  int AddObject(const AnsiString& S, void* AObject) override;
  int IndexOf(const AnsiString& S) const override;
  void Exchange(int Index1, int Index2);

  // Binary search of a sorted list: true when S is there; Index is then the
  // first equal item, else the place S would go.
  bool Find(const AnsiString& S, int& Index) const;
  // A stable sort: equal items keep their order.
  virtual void Sort();

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  TDuplicates Duplicates = dupIgnore;

protected:
  int CompareStrings(const AnsiString& S1, const AnsiString& S2) const override;

private:
  struct Item {
    AnsiString S;
    void* Object = nullptr;
  };
  int addSorted(const AnsiString& S, void* AObject);
  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
};
