#include "language/PredictionLog.h"
#include "language/cmarkov.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool ready = (lumivox::setLanguageLogSink([](std::string_view) {}), true);
  (void)ready;
  static Tcmarkov model;
  // The file's count tables are 800 KB, mostly zeros: the input says which
  // counts are set (a count of patches, then index and value, 4 bytes each)
  // and the rest is what follows the tables (the atoms). Small inputs, many
  // runs a second.
  static const std::size_t tableBytes = Tcmarkov::filesize - 4;
  std::string file(tableBytes, '\0');
  std::size_t at = 0;
  if (size > 0) {
    std::size_t patches = data[0];
    at = 1;
    while (patches-- > 0 && size - at >= 8) {
      std::uint32_t index = 0, value = 0;
      std::memcpy(&index, data + at, 4);
      std::memcpy(&value, data + at + 4, 4);
      std::memcpy(&file[(index % (tableBytes / 4)) * 4], &value, 4);
      at += 8;
    }
  }
  file.append(reinterpret_cast<const char*>(data) + at, size - at);
  model.Input(file);
  // An alphabet longer than the tables, so letters past them are asked too.
  model.setcharset(size % 2 ? AnsiString(DefaultLetterAlphabet)
                            : AnsiString(DefaultLetterAlphabet) + "0123456789");
  for (const Tcqgatom& a : model.quadgrams)
    model.quadgram(a.c1, a.c2, a.c3);
  model.unigram();
  for (char c : {' ', 'a', '9', '\xF8'}) {
    model.bigram(c);
    model.trigram(c, 'e');
  }
  return 0;
}
