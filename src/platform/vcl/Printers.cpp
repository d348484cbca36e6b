/*
 * Turns a print job into a PDF document. BeginDoc fixes the path, creates the document and binds
 * the one canvas to it; EndDoc or Abort sets the canvas back to measuring and lets the document
 * go. FDocument is the job's state: Printing() only tests that pointer, and the other calls use it
 * to keep their order.
 */
#include "platform/vcl/Printers.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <filesystem>

namespace {

constexpr double kA4WidthPoints = 595.276;
constexpr double kA4HeightPoints = 841.89;
constexpr int kPixelsPerInch = 300;

// A title is any text; as a file name it must stay one name in the current
// folder, so separators and control characters become "_" and a name of dots
// only is not taken.
std::string fileNameFor(const AnsiString& title)
{
  std::string name = lumivox::ansiToUtf8(title, lumivox::ansiCodePage());
  for (char& c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32)
      c = '_';
  // An empty title ends here too, since the search finds nothing in it.
  if (name.find_first_not_of(". ") == std::string::npos)
    name = "Document";
  return name + ".pdf";
}

} // namespace

TPrinter::TPrinter()
{
  FCanvas.measureForPrint(kPixelsPerInch);
}

TPrinter::~TPrinter() = default;

std::string TPrinter::documentPath() const
{
  return FPath;
}

void TPrinter::SetOrientation(TPrinterOrientation Value)
{
  if (Printing())
    throw EPrinter("Printing in progress");
  FOrientation = Value;
}

int TPrinter::PageWidth() const
{
  double points = FOrientation == poPortrait ? kA4WidthPoints : kA4HeightPoints;
  // A point is 1/72 inch, and the cast cuts the fraction: 595.276 * 300 / 72 is 2480.3, so a
  // portrait page is 2480 pixels wide.
  return static_cast<int>(points * kPixelsPerInch / 72.0);
}

int TPrinter::PageHeight() const
{
  double points = FOrientation == poPortrait ? kA4HeightPoints : kA4WidthPoints;
  return static_cast<int>(points * kPixelsPerInch / 72.0);
}

void TPrinter::BeginDoc()
{
  if (Printing())
    throw EPrinter("Printing in progress");
  // The path is settled here; changing Title or outputPath during the job does not move its file.
  FPath = outputPath.empty() ? fileNameFor(Title) : lumivox::mapPath(outputPath);
  const bool portrait = FOrientation == poPortrait;
  FDocument = std::make_unique<lumivox::PdfDocument>(portrait ? kA4WidthPoints : kA4HeightPoints,
                                                     portrait ? kA4HeightPoints : kA4WidthPoints);
  FCanvas.bind(*FDocument, kPixelsPerInch);
  FAborted = false;
  FPageNumber = 1;
}

void TPrinter::NewPage()
{
  if (!Printing())
    throw EPrinter("Printer is not currently printing");
  FDocument->newPage();
  ++FPageNumber;
}

void TPrinter::EndDoc()
{
  if (!Printing())
    throw EPrinter("Printer is not currently printing");
  FCanvas.measureForPrint(kPixelsPerInch);
  // The job ends before the write: if writing throws, Printing() is already false and a new
  // BeginDoc is accepted.
  std::unique_ptr<lumivox::PdfDocument> document = std::move(FDocument);
  FPageNumber = 0;
  lumivox::writeFileAtomic(FPath, document->finish());
}

void TPrinter::Abort()
{
  if (!Printing())
    return;
  FCanvas.measureForPrint(kPixelsPerInch);
  FDocument.reset();
  FPageNumber = 0;
  FAborted = true;
}

TPrinter* Printer()
{
  static TPrinter printer;
  return &printer;
}
