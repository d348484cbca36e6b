#include "language/PredictionLog.h"
#include "language/cmarkov.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool ready = (lumivox::setLanguageLogSink([](std::string_view) {}), true);
  (void)ready;
  static Tcmarkov model;
  model.Input(std::string_view(reinterpret_cast<const char*>(data), size));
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
