// Writes the shipped layouts into a folder (data/layouts in the checkout):
//   makelayouts <folder>
#include "tools/makelayouts/ShippedLayouts.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/SysUtils.h"

#include <filesystem>
#include <iostream>

// Exits with 0 when every layout was written, 2 for a wrong argument count and 1 when writing
// fails.
int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: makelayouts <folder>\n";
    return 2;
  }
  const std::filesystem::path Folder = argv[1];
  try {
    // Creates missing parent folders too, and accepts a folder that already exists.
    std::filesystem::create_directories(Folder);
    for (lumivox::tools::ShippedLayout& L : lumivox::tools::shippedLayouts()) {
      L.layout.SaveProgram(lumivox::fromUtf8((Folder / L.fileName).string()));
      // Printed only after the save returned, so after a failure the output still lists the
      // layouts that were finished.
      std::cout << (Folder / L.fileName).string() << "\n";
    }
  } catch (const Exception& E) {
    std::cerr << "makelayouts: " << E.Message << "\n";
    return 1;
  } catch (const std::exception& E) {
    std::cerr << "makelayouts: " << E.what() << "\n";
    return 1;
  }
  return 0;
}
