// pinyintable: makes the Chinese input's "frequency.txt" from Rime's table of
// readings with their use counts, the traditional characters made simplified
// by OpenCC.
//
//   pinyintable --rime TABLE --opencc CONFIG --out FILE
#include "platform/os/Files.h"
#include "tools/pinyintable/PinyinTable.h"

#include <opencc.h>

#include <iostream>
#include <map>
#include <string>

namespace {

int usage()
{
  std::cerr << "usage: pinyintable --rime TABLE --opencc CONFIG --out FILE\n";
  return 2;
}

} // namespace

int main(int argc, char** argv)
{
  std::string table, config, out;
  // Takes a flag and its value together, and stops before a last flag that has no value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--rime")
      table = argv[i + 1];
    else if (a == "--opencc")
      config = argv[i + 1];
    else if (a == "--out")
      out = argv[i + 1];
    else
      return usage();
  }
  // argv[0] plus whole pairs makes argc odd: three pairs give 7. An even argc means a flag was
  // left without its value, which the loop passes over silently.
  if (argc % 2 == 0 || table.empty() || config.empty() || out.empty())
    return usage();

  std::string bytes;
  if (!lumivox::readFile(table, bytes)) {
    std::cerr << "pinyintable: cannot read " << table << "\n";
    return 2;
  }
  opencc_t cc = opencc_open(config.c_str());
  // OpenCC reports a failed open as -1 cast to the handle type, so a null test would miss it.
  if (cc == reinterpret_cast<opencc_t>(-1)) {
    std::cerr << "pinyintable: OpenCC cannot open " << config << ": " << opencc_error() << "\n";
    return 2;
  }
  // Remembers each conversion, so a repeated string goes to OpenCC once.
  std::map<std::string, std::string> seen;
  auto convert = [&](const std::string& c) -> std::string {
    auto it = seen.find(c);
    if (it != seen.end())
      return it->second;
    char* s = opencc_convert_utf8(cc, c.data(), c.size());
    // A string OpenCC fails to convert stays as it was. The result is copied before its buffer is
    // freed.
    std::string r = s ? std::string(s) : c;
    if (s)
      opencc_convert_utf8_free(s);
    return seen.emplace(c, r).first->second;
  };
  const auto readings = lumivox::simplifiedReadings(lumivox::rimeReadings(bytes), convert);
  // convert uses cc, so the handle must stay open until simplifiedReadings returns.
  opencc_close(cc);
  // Stops before the write, so an existing output file is not replaced by an empty table.
  if (readings.empty()) {
    std::cerr << "pinyintable: " << table << " holds no reading of a GB2312 character\n";
    return 1;
  }
  try {
    lumivox::writeFileAtomic(out, lumivox::frequencyFile(readings));
  } catch (const std::exception& e) {
    std::cerr << "pinyintable: " << e.what() << "\n";
    return 1;
  }
  std::cout << "pinyintable: " << out << ": " << readings.size() << " readings\n";
  return 0;
}
