// Any bytes given to the layout reader end in a layout or in a clear error:
// no crash, no hang, and a failed load leaves the record as it was.
#include "layout/LayoutRecords.h"
#include "platform/vcl/MessageBox.h"
#include "platform/xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static const bool quiet = [] {
    lumivox::setMessageBoxPresenter([](const WideString&, const WideString&, int) { return IDOK; });
    return true;
  }();
  (void)quiet;

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Tprogram program;
  program.States[5].Title = u"kept";
  try {
    program.LoadProgram(lumivox::xml::Document::loadFromBytes(bytes, "fuzz.qwl"));
  } catch (const Exception&) {
    if (program.States.size() != 1 || program.States[5].Title != u"kept")
      std::abort(); // a failed load changed the record
    return 0;
  }
  // What was read can be written, unless a text cannot go into a file, and
  // what is written reads back the same.
  std::string saved;
  try {
    saved = program.saveToBytes();
  } catch (const Exception&) {
    return 0;
  }
  Tprogram again;
  again.LoadProgram(lumivox::xml::Document::loadFromBytes(saved, "again.qwl"));
  if (!again.sameLayout(program))
    std::abort();
  return 0;
}
