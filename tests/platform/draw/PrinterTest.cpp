/*
 * Checks a printer that writes its job to a PDF: pages are added between BeginDoc and EndDoc,
 * EndDoc leaves the file on disk, and Abort ends the job without one. Page counts and sizes are
 * read from the finished file with pdfinfo, which must be installed; the other checks ask the
 * printer or the file system. Each test that starts a job works in its own temporary folder.
 */
#include "platform/vcl/Printers.h"

#include "RunProgram.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// What pdfinfo says of a file: "Pages:", "Page size:", "Title:" ...
std::string pdfInfo(const std::string& path)
{
  // A failing pdfinfo fails the test but does not stop it.
  std::string out;
  EXPECT_EQ(lumivox::test::run({"pdfinfo", path}, lumivox::test::environment(), &out), 0);
  return out;
}

// Gives the text after "name:" up to the line's end, without leading blanks, or empty when the
// name is missing: "Pages:   2" gives "2".
std::string field(const std::string& info, const std::string& name)
{
  auto at = info.find(name + ":");
  if (at == std::string::npos)
    return {};
  auto start = info.find_first_not_of(' ', at + name.size() + 1);
  return info.substr(start, info.find('\n', start) - start);
}

} // namespace

TEST(TPrinter, WritesAPdfWithAPagePerNewPage)
{
  lumivox::test::TempDir dir;
  TPrinter printer;
  printer.outputPath = (dir / "layout.pdf").string();
  printer.BeginDoc();
  TCanvas* canvas = printer.Canvas();
  canvas->Font.Name = "MS Sans Serif";
  canvas->Font.SetSize(12);
  canvas->TextOut(0, 0, AnsiString("State 0"));
  EXPECT_EQ(printer.PageNumber(), 1);
  // The canvas fetched for page one goes on to draw on page two.
  printer.NewPage();
  EXPECT_EQ(printer.PageNumber(), 2);
  canvas->TextOut(0, 0, AnsiString("State 1"));
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());

  std::string info = pdfInfo(printer.outputPath);
  EXPECT_EQ(field(info, "Pages"), "2");
  // A4 in points: 210 / 25.4 * 72 = 595.276.
  EXPECT_NE(field(info, "Page size").find("595.276 x 841.89"), std::string::npos);
}

TEST(TPrinter, LandscapeSwapsThePageAndAnEmptyLastPageCounts)
{
  lumivox::test::TempDir dir;
  TPrinter printer;
  printer.outputPath = (dir / "wide.pdf").string();
  printer.SetOrientation(poLandscape);
  EXPECT_GT(printer.PageWidth(), printer.PageHeight());
  printer.BeginDoc();
  EXPECT_EQ(printer.Canvas()->targetSize(), (TSize{printer.PageWidth(), printer.PageHeight()}));
  // The orientation is fixed once a job has begun.
  EXPECT_THROW(printer.SetOrientation(poPortrait), EPrinter);
  // BeginDoc opens page one and these add two, so three pages count though nothing is drawn.
  printer.NewPage();
  printer.NewPage();
  printer.EndDoc();
  std::string info = pdfInfo(printer.outputPath);
  EXPECT_EQ(field(info, "Pages"), "3");
  EXPECT_NE(field(info, "Page size").find("841.89 x 595.276"), std::string::npos);
}

TEST(TPrinter, PageSizeIsInDevicePixels)
{
  TPrinter printer;
  // A4 at 300 pixels per inch, fractions dropped: 210 / 25.4 * 300 = 2480.3 and 297 / 25.4 * 300 =
  // 3507.9.
  EXPECT_EQ(printer.PageWidth(), 2480);
  EXPECT_EQ(printer.PageHeight(), 3507);
  printer.Canvas()->Font.SetSize(12);
  // 12 points at 300 pixels per inch: a line is well over 50 pixels.
  EXPECT_GE(printer.Canvas()->TextHeight(AnsiString("State 0")), 50);
}

TEST(TPrinter, TheDocumentIsNamedAfterItsTitleInTheCurrentFolder)
{
  struct Case {
    const char* what;
    AnsiString title;
    const char* file;
  };
  // Each slash or backslash becomes an underscore; an empty title or one of dots alone falls back
  // on "Document".
  const Case cases[] = {
      {"plain title", "Layout", "Layout.pdf"},
      {"no title", "", "Document.pdf"},
      {"separators stay in the folder", "../up/and\\away", ".._up_and_away.pdf"},
      {"dots only", "..", "Document.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumivox::test::TempDir dir;
    lumivox::test::CurrentDir here(dir.path());
    TPrinter printer;
    printer.Title = c.title;
    // outputPath stays unset here, so the name has to come from the title.
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_EQ(printer.documentPath(), c.file);
    EXPECT_TRUE(std::filesystem::exists(dir / c.file));
  }
}

TEST(TPrinter, JobsOutOfOrderAreRefusedAndAnAbortedJobWritesNothing)
{
  lumivox::test::TempDir dir;
  TPrinter printer;
  printer.outputPath = (dir / "never.pdf").string();
  // A refused call leaves the printer usable: BeginDoc still works after these two, and Abort
  // after the refused second BeginDoc.
  EXPECT_THROW(printer.NewPage(), EPrinter);
  EXPECT_THROW(printer.EndDoc(), EPrinter);
  printer.BeginDoc();
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  printer.Abort();
  EXPECT_TRUE(printer.Aborted());
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(std::filesystem::exists(dir / "never.pdf"));
}

TEST(TPrinter, AFileThatCannotBeWrittenIsReportedAndEndsTheJob)
{
  lumivox::test::TempDir dir;
  TPrinter printer;
  // The folder "no" is never created. BeginDoc does not notice; the error comes from EndDoc.
  printer.outputPath = (dir / "no" / "folder.pdf").string();
  printer.BeginDoc();
  EXPECT_THROW(printer.EndDoc(), EInOutError);
  EXPECT_FALSE(printer.Printing());
  // Repeated calls give the same shared printer.
  EXPECT_EQ(Printer(), Printer());
}

TEST(TPrinter, TextMeasuresTheSameBeforeAndDuringAJob)
{
  lumivox::test::TempDir dir;
  TPrinter printer;
  printer.outputPath = (dir / "measure.pdf").string();
  TCanvas* canvas = printer.Canvas();
  canvas->Font.Name = "MS Sans Serif";
  canvas->Font.SetSize(12);
  // Text laid out before the job must still fit once it runs, so the font and its measure have to
  // survive BeginDoc.
  const TSize before = canvas->TextExtent(AnsiString("State can reach: 1 success button A1"));
  printer.BeginDoc();
  EXPECT_EQ(canvas->TextExtent(AnsiString("State can reach: 1 success button A1")), before);
  printer.EndDoc();
}
