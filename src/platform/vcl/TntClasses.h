#pragma once
#include "platform/vcl/Classes.h"
#include "platform/vcl/Strings.h"

#include <algorithm>
#include <functional>
#include <vector>

// An ordered list of wide strings, each with an optional object pointer (not
// owned): the Unicode twin of TStrings. A control's wide item list derives
// from it and supplies the primitives.
class TTntStrings {
public:
  virtual ~TTntStrings() = default;

  // ---- Primitives ------------------------------------------------------------
  virtual int Count() const = 0;
  virtual WideString Get(int Index) const = 0;
  virtual void Put(int Index, const WideString& S) = 0;
  virtual void Insert(int Index, const WideString& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual void* GetObject(int Index) const;
  virtual void PutObject(int Index, void* AObject);

  // ---- Items ---------------------------------------------------------------
  int Add(const WideString& S) { return AddObject(S, nullptr); }
  virtual int AddObject(const WideString& S, void* AObject);
  void AddStrings(const TTntStrings& Strings);
  void Assign(const TTntStrings& Source);
  // 8-bit items are taken through the ANSI code page in force.
  void Assign(const TStrings& Source);
  virtual int IndexOf(const WideString& S) const;
  WideString Strings(int Index) const { return Get(Index); }
  WideString operator[](int Index) const { return Get(Index); }
  void* Objects(int Index) const { return GetObject(Index); }

  // ---- Whole text ----------------------------------------------------------
  // Every line followed by CR LF; setting splits at CR LF, LF or a lone CR.
  WideString Text() const;
  void SetText(const WideString& Value);

  // ---- Files ---------------------------------------------------------------
  // Reads by the byte-order mark (UTF-16 LE or BE, UTF-8), else as bytes of
  // the ANSI code page. Throws EFOpenError.
  void LoadFromFile(const AnsiString& FileName);
  // UTF-16 little-endian behind a byte-order mark, each line followed by
  // CR LF; written whole or not at all (throws EInOutError).
  void SaveToFile(const AnsiString& FileName) const;

protected:
  void checkIndex(int Index, int Limit) const;
};

// The wide list that holds its strings itself.
class TTntStringList : public TTntStrings {
public:
  int Count() const override { return static_cast<int>(FItems.size()); }
  WideString Get(int Index) const override;
  void Put(int Index, const WideString& S) override;
  void Insert(int Index, const WideString& S) override;
  void Delete(int Index) override;
  void Clear() override { FItems.clear(); }
  void* GetObject(int Index) const override;
  void PutObject(int Index, void* AObject) override;

private:
  struct Item {
    WideString S;
    void* Object = nullptr;
  };
  std::vector<Item> FItems;
};

namespace lumivox {

// The item list of a list control: a string list that tells its control after
// every change (the control repaints, keeps its selection in range, refits).
// Sorted lists place each added item in order, ignoring case.
template <class Base, class S> class ItemList : public Base {
public:
  std::function<void()> changed;     // after the items changed
  std::function<void(int)> deleted;  // an item at this index is about to go
  std::function<void(int)> inserted; // an item came in at this index

  int Count() const override { return static_cast<int>(m_items.size()); }
  S Get(int Index) const override
  {
    this->checkIndex(Index, Count());
    return m_items[std::size_t(Index)].s;
  }
  void Put(int Index, const S& Value) override
  {
    this->checkIndex(Index, Count());
    m_items[std::size_t(Index)].s = Value;
    notify();
  }
  void Insert(int Index, const S& Value) override
  {
    this->checkIndex(Index, Count() + 1);
    m_items.insert(m_items.begin() + Index, Entry{Value, nullptr});
    if (inserted)
      inserted(Index);
    notify();
  }
  int AddObject(const S& Value, void* AObject) override
  {
    int Index = Count();
    if (m_sorted)
      while (Index > 0 && lessNoCase(Value, m_items[std::size_t(Index - 1)].s))
        --Index;
    m_items.insert(m_items.begin() + Index, Entry{Value, AObject});
    if (inserted)
      inserted(Index);
    notify();
    return Index;
  }
  void Delete(int Index) override
  {
    this->checkIndex(Index, Count());
    if (deleted)
      deleted(Index);
    m_items.erase(m_items.begin() + Index);
    notify();
  }
  void Clear() override
  {
    if (m_items.empty())
      return;
    m_items.clear();
    notify();
  }
  void* GetObject(int Index) const override
  {
    this->checkIndex(Index, Count());
    return m_items[std::size_t(Index)].object;
  }
  void PutObject(int Index, void* AObject) override
  {
    this->checkIndex(Index, Count());
    m_items[std::size_t(Index)].object = AObject;
  }

  bool sorted() const { return m_sorted; }
  void setSorted(bool Value)
  {
    m_sorted = Value;
    if (!Value)
      return;
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Entry& A, const Entry& B) { return lessNoCase(A.s, B.s); });
    notify();
  }

private:
  struct Entry {
    S s;
    void* object = nullptr;
  };
  static bool lessNoCase(const S& A, const S& B)
  {
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](auto X, auto Y) {
      auto lower = [](auto C) { return (C >= 'A' && C <= 'Z') ? C - 'A' + 'a' : int(C); };
      return lower(X) < lower(Y);
    });
  }
  void notify()
  {
    if (changed)
      changed();
  }
  std::vector<Entry> m_items;
  bool m_sorted = false;
};

using AnsiItemList = ItemList<TStrings, AnsiString>;
using WideItemList = ItemList<TTntStrings, WideString>;

} // namespace lumivox
