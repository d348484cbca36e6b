#pragma once
#include "platform/vcl/Canvas.h"
#include "platform/vcl/SysUtils.h"

#include <memory>

// Raised for a print job used out of order (a second BeginDoc, a page
// outside a job).
class EPrinter : public Exception {
public:
  using Exception::Exception;
};

enum TPrinterOrientation { poPortrait, poLandscape };

// The printer: here a PDF writer. A job is BeginDoc, drawing on Canvas,
// NewPage between pages, EndDoc; pages are A4 at 300 pixels per inch, so
// PageWidth and PageHeight are device pixels as a real printer's would be.
// The document goes to outputPath, by default the Title with ".pdf" in the
// current folder ("Document.pdf" without a title); EndDoc writes it whole or
// not at all, and Abort drops it.
class TPrinter {
public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  AnsiString Title;
  // Where EndDoc writes; empty: from the Title, as above.
  std::string outputPath;
  // The file the last job went to (or goes to, while printing).
  std::string documentPath() const;

  TPrinterOrientation Orientation() const { return FOrientation; }
  // Throws EPrinter while a job runs.
  void SetOrientation(TPrinterOrientation Value);
  int PageWidth() const;
  int PageHeight() const;
  // 1 on the first page of a job.
  int PageNumber() const { return FPageNumber; }
  bool Printing() const { return FDocument != nullptr; }
  bool Aborted() const { return FAborted; }

  // Drawing goes to the current page while a job runs; outside one the
  // canvas only measures.
  TCanvas* Canvas() { return &FCanvas; }

  void BeginDoc();
  void NewPage();
  // Throws EInOutError when the file cannot be written; the job is over then.
  void EndDoc();
  void Abort();

private:
  TPrinterOrientation FOrientation = poPortrait;
  int FPageNumber = 0;
  bool FAborted = false;
  std::string FPath;
  std::unique_ptr<lumivox::PdfDocument> FDocument;
  TCanvas FCanvas;
};

// The one printer of the process.
TPrinter* Printer();
