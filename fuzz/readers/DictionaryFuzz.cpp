#include "language/PredictionLog.h"
#include "language/Transducer.h"
#include "language/dict.h"

#include <string_view>

// The dictionaries ("data2.kq", "data6.kq"): read, looked up, written and
// read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  static const bool Ready = (lumivox::setLanguageLogSink([](std::string_view) {}), true);
  (void)Ready;
  static TTransducerBroker Broker(mgNEUTRAL);
  Tdict D;
  D.settransducerbroker(&Broker);
  D.Input(std::string_view(reinterpret_cast<const char*>(Data), Size));
  std::vector<AnsiString> Found;
  D.getmatching("a", Found, 8);
  D.getpartialmatchingbykey("th", Found, 8);
  Tdict Back;
  Back.settransducerbroker(&Broker);
  if (!Back.Input(D.Output()))
    __builtin_trap(); // what is written is read without a fault
  return 0;
}
