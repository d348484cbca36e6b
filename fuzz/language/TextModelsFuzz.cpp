/*
 * Runs one text reader per input against the shared mdict, which each case sets up afresh because
 * case 0 reads the input into it. The user unigram, bigram and trigram cases also add an entry,
 * then write the table and read it back.
 */
#include "FuzzDictionary.h"
#include "language/BigWordPred.h"
#include "language/Markov1g.h"
#include "language/Markov2g.h"
#include "language/Markov3g.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The text model files: the first byte picks the reader, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  // Without a first byte there is no reader to pick, and size - 1 would wrap round.
  if (size == 0)
    return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A first byte of 7 gives 7 % 5 = 2, the user unigrams.
  switch (data[0] % 5) {
  case 0: {
    setUpFuzzDictionary(false);
    mdict.Input(text);
    break;
  }
  case 1: {
    setUpFuzzDictionary(true);
    T1gmarkov t;
    t.Input(text);
    mdict.freerank();
    break;
  }
  case 2: {
    setUpFuzzDictionary(false);
    T1gmarkov t;
    t.Inputuser(text);
    addunigram(t, "hus1", 1);
    T1gmarkov back;
    back.Inputuser(t.Output());
    break;
  }
  case 3: {
    setUpFuzzDictionary(false);
    T2gmarkov t;
    t.Input(text);
    // Both words are in the fuzz dictionary: i = 34 makes "the3" and i = 12 makes "hus1".
    addbigram(t, "the3", "hus1", 1);
    T2gmarkov back;
    back.Input(t.Output());
    if (back.atoms.size() != t.atoms.size())
      __builtin_trap(); // what is saved reads back whole
    break;
  }
  default: {
    setUpFuzzDictionary(false);
    T3gmarkov t;
    t.Input(text);
    addtrigram(t, ".0", "the3", "hus1", 1);
    T3gmarkov back;
    back.Input(t.Output());
    if (back.atoms.size() != t.atoms.size())
      __builtin_trap();
    break;
  }
  }
  return 0;
}
