/*
 * Turns words into keys by lower-casing them and, for the reduced keyboards, mapping each byte
 * through a 256-entry table. A call runs from a broker to the shared transducer of its generator,
 * which forwards to a wrapper around a plain key function. Tables and transducers are
 * function-local statics, built on first use and shared by all brokers.
 */
#include "language/Transducer.h"

#include "language/Strfuncs.h"

#include "platform/vcl/Assert.h"

#include <array>

namespace {

using GroupTable = std::array<char, 256>;

// Starting from the identity lets bytes outside the letter groups pass through unchanged.
GroupTable identityTable()
{
  GroupTable t;
  for (int b = 0; b < 256; ++b)
    t[b] = static_cast<char>(b);
  return t;
}

const GroupTable& t9Table()
{
  static const GroupTable table = [] {
    GroupTable t = identityTable();
    // Each letter becomes the first letter of its group, so "hej" gets the key "faf".
    const char* groups[] = {"abcde", "fghij", "klmno", "pqrst", "uvwxy"};
    for (const char* g : groups) {
      for (const char* c = g; *c; ++c)
        t[static_cast<unsigned char>(*c)] = g[0];
    }
    // The sixth group gathers z and the letters beyond it under one byte. Writing int{'z'} gives
    // the braced list a single element type, which the loop needs to deduce it.
    for (int b : {int{'z'}, 0xE4, 0xE5, 0xE6, 0xF6, 0xF8})
      t[b] = static_cast<char>(0xE5); // å
    return t;
  }();
  return table;
}

const GroupTable& t9tkTable()
{
  static const GroupTable table = [] {
    GroupTable t = identityTable();
    for (int b = 'a'; b <= 'm'; ++b)
      t[b] = 'a';
    for (int b = 'n'; b <= 'z'; ++b)
      t[b] = 'n';
    for (int b : {0xE4, 0xE5, 0xE6, 0xF6, 0xF8})
      t[b] = 'n';
    return t;
  }();
  return table;
}

AnsiString regroup(const AnsiString& s, const GroupTable& table)
{
  AnsiString res(s);
  // Replacing bytes in place keeps the key as long as its word; the cast keeps bytes from 0x80 up
  // from becoming negative indices.
  for (char& c : res)
    c = table[static_cast<unsigned char>(c)];
  if (!(res.length() == s.length()))
    lumivox::assertionFailed("res.length()==s.length()", __FILE__, __LINE__);
  return res;
}

} // namespace

AnsiString Ttransduceptrbased::transduce(const AnsiString& word) const
{
  return FHeld->transduce(word);
}

TtransduceLumivox::TtransduceLumivox(Tkeygenerators k)
{
  FHeld = TtransduceLumivox::keygen2funptr(k);
}

const Ttransducebase* TtransduceLumivox::keygen2funptr(Tkeygenerators k) const
{
  // Static storage keeps these wrappers alive after the return, since FHeld only points at one of
  // them.
  static const Ttransducefromoldfun neutral(keyneutral);
  static const Ttransducefromoldfun t9(keyt9);
  static const Ttransducefromoldfun t9tk(keyt9tk);
  switch (k) {
  case mgNEUTRAL:
    return &neutral;
  case mgT9:
    return &t9;
  case mgT9tk:
    return &t9tk;
  }
  lumivox::assertionFailed("false", __FILE__, __LINE__);
  return nullptr;
}

TTransducerBroker::TTransducerBroker(Tkeygenerators k)
    : transducer(picktransducer(k)), FKeyGenerator(k)
{
}

AnsiString TTransducerBroker::Transduce(const AnsiString& word) const
{
  if (!(transducer != nullptr))
    lumivox::assertionFailed("transducer!=NULL", __FILE__, __LINE__);
  return transducer->transduce(word);
}

const Ttransducebase* TTransducerBroker::picktransducer(Tkeygenerators k)
{
  // One transducer per key generator, so that a layout with another
  // predictor gets its own letter groups; brokers point at them, never own.
  static const TtransduceLumivox neutral(mgNEUTRAL);
  static const TtransduceLumivox t9(mgT9);
  static const TtransduceLumivox t9tk(mgT9tk);
  switch (k) {
  case mgNEUTRAL:
    return &neutral;
  case mgT9:
    return &t9;
  case mgT9tk:
    return &t9tk;
  }
  // Reached only for a value outside the enumerators, as each case above returns.
  lumivox::assertionFailed("false", __FILE__, __LINE__);
  return nullptr;
}

AnsiString keyneutral(AnsiString word)
{
  return lowerstring(word);
}
AnsiString keyt9(AnsiString word)
{
  // Lower-casing must come first: the table leaves 'H' as it is, while 'h' becomes 'f'.
  return t9groups(lowerstring(word));
}
AnsiString keyt9tk(AnsiString word)
{
  return t9tkgroups(lowerstring(word));
}
AnsiString t9groups(const AnsiString& s)
{
  return regroup(s, t9Table());
}
AnsiString t9tkgroups(const AnsiString& s)
{
  return regroup(s, t9tkTable());
}
