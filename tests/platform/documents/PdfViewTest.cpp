/*
 * Draws small PDF files with known colours, loads them into a TPdfView on a test desk and
 * recognises the page shown by the colour of single pixels. Viewing sets up the directory, the
 * desk and a view of 400 by 300 pixels, which the pixel positions and scroll distances rely on.
 * Pages are turned both by calls and by keys. Files that cannot be shown are tried while a good
 * one is open, to see that it stays.
 */
#include "platform/pdf/PdfView.h"

#include "Desk.h"
#include "TempDir.h"
#include "platform/vcl/Keys.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::TempDir;

namespace {

// Components run from 0 to 1, as cairo takes them.
struct Rgb {
  double r, g, b;
};

// A PDF of A4 pages, each filled with its colour in the top half and its
// second colour in the bottom half.
void writePdf(const std::filesystem::path& File, const std::vector<std::pair<Rgb, Rgb>>& Pages)
{
  // The size is in points, 1/72 inch, and y grows downwards, so the rectangle from 0 to 421 is the
  // upper half.
  cairo_surface_t* S = cairo_pdf_surface_create(File.c_str(), 595, 842);
  cairo_t* Cr = cairo_create(S);
  for (const auto& [Top, Bottom] : Pages) {
    cairo_set_source_rgb(Cr, Top.r, Top.g, Top.b);
    cairo_rectangle(Cr, 0, 0, 595, 421);
    cairo_fill(Cr);
    cairo_set_source_rgb(Cr, Bottom.r, Bottom.g, Bottom.b);
    cairo_rectangle(Cr, 0, 421, 595, 421);
    cairo_fill(Cr);
    // Ends the page; without it the next pair of colours would be painted over this one.
    cairo_show_page(Cr);
  }
  cairo_destroy(Cr);
  // The file is complete once the last reference to the surface is gone, so this has to happen
  // before a view loads it.
  cairo_surface_destroy(S);
}

// A one-page PDF locked by a user password (the standard security handler,
// with keys no empty password opens).
std::string passwordPdf()
{
  // Objects are numbered from 1 by their place here, and the references between them rely on it: 1
  // is the catalog and 4 the encryption dictionary that the trailer names. The O and U entries are
  // 64 hex digits, or 32 bytes each.
  const std::vector<std::string> Objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
      "<< /Filter /Standard /V 1 /R 2 /O <" + std::string(64, '1') + "> /U <" +
          std::string(64, '2') + "> /P -4 >>"};
  std::string Out = "%PDF-1.4\n";
  std::vector<std::size_t> Offsets;
  for (std::size_t i = 0; i < Objects.size(); ++i) {
    // The offset is taken before the object is appended, because the cross-reference table needs
    // the byte where "1 0 obj" begins.
    Offsets.push_back(Out.size());
    Out += std::to_string(i + 1) + " 0 obj\n" + Objects[i] + "\nendobj\n";
  }
  const std::size_t Xref = Out.size();
  Out += "xref\n0 " + std::to_string(Objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t Offset : Offsets) {
    char Line[32];
    // A table entry must be exactly 20 bytes: ten digits, a blank, five digits, a blank, the
    // letter, a blank and the newline.
    std::snprintf(Line, sizeof Line, "%010zu 00000 n \n", Offset);
    Out += Line;
  }
  const std::string Id = "<00112233445566778899aabbccddeeff>";
  Out += "trailer\n<< /Size " + std::to_string(Objects.size() + 1) +
         " /Root 1 0 R /Encrypt 4 0 R /ID [" + Id + Id + "] >>\nstartxref\n" +
         std::to_string(Xref) + "\n%%EOF\n";
  return Out;
}

constexpr Rgb Red{1, 0, 0};
constexpr Rgb Blue{0, 0, 1};
constexpr Rgb Green{0, 1, 0};
constexpr Rgb Black{0, 0, 0};

// The order of the members matters: here is built from the path of dir, so dir comes first.
// Destruction runs backwards, which takes down the desk before the directory.
struct Viewing {
  Viewing() : here(dir.path())
  {
    writePdf(dir / "three.pdf", {{Red, Red}, {Blue, Blue}, {Green, Black}});
    view = desk.place<TPdfView>(0, 0, 400, 300);
    desk.round();
  }
  // The colour in the middle of the view, and near its top and bottom.
  TColor middle() { return at(200, 150); }
  TColor at(int X, int Y)
  {
    // A round runs before each probe, so a colour can be asked for directly after a call or key
    // that changes the view.
    desk.round();
    return desk.render().at(X, Y);
  }
  TempDir dir;
  lumivox::test::CurrentDir here;
  Desk desk;
  TPdfView* view = nullptr;
};

} // namespace

TEST(TPdfView, ShowsThePagesAndTurnsThemByCallAndByKey)
{
  Viewing v;
  EXPECT_EQ(v.view->pageCount(), 0);
  EXPECT_EQ(v.middle(), clGray) << "no document: the grey ground";

  ASSERT_TRUE(v.view->LoadFile("three.pdf")) << v.view->lastError();
  EXPECT_EQ(v.view->src(), "three.pdf");
  EXPECT_EQ(v.view->pageCount(), 3);
  EXPECT_EQ(v.view->zoom(), TPdfView::kFitWidth);
  EXPECT_EQ(v.at(5, 150), clRed) << "at first the page fills the view's width";
  // Fitted to 300 pixels of height, the page is about 300 * 595 / 842 = 212 pixels wide, which
  // leaves 188 of the 400 to the grey ground.
  v.view->setZoom(0); // the whole page in the view
  EXPECT_EQ(v.middle(), clRed);
  EXPECT_EQ(v.at(5, 150), clGray) << "an A4 page fitted to a wide view leaves the sides";

  v.view->gotoLastPage();
  // Pages count from 0, so the last of three is 2.
  EXPECT_EQ(v.view->currentPage(), 2);
  // The halves of the page meet at y = 150, so 100 probes the upper and 200 the lower one. The
  // class library calls pure green clLime.
  EXPECT_EQ(v.at(200, 100), clLime);
  EXPECT_EQ(v.at(200, 200), clBlack);
  v.view->gotoFirstPage();
  EXPECT_EQ(v.middle(), clRed);

  v.view->SetFocus();
  v.desk.key(VK_RIGHT);
  EXPECT_EQ(v.middle(), clBlue);
  v.desk.key(VK_RIGHT, TShiftState() << ssShift);
  EXPECT_EQ(v.view->currentPage(), 2);
  v.desk.key(VK_RIGHT);
  EXPECT_EQ(v.view->currentPage(), 2) << "no page after the last";
  // Shift with the arrow goes back one page, from 2 to the blue page 1, not to the first page.
  v.desk.key(VK_LEFT, TShiftState() << ssShift);
  EXPECT_EQ(v.middle(), clBlue);
  v.desk.key(VK_HOME);
  EXPECT_EQ(v.view->currentPage(), 0);
  v.desk.key(VK_END);
  EXPECT_EQ(v.view->currentPage(), 2);
}

TEST(TPdfView, AZoomedPageScrollsWithTheArrowsAndPagesOnAtItsEnd)
{
  Viewing v;
  ASSERT_TRUE(v.view->LoadFile("three.pdf"));
  v.view->gotoLastPage();
  // At 96 pixels per inch, 595 points become 595 * 96 / 72 = 793.3 and 842 become 1122.7, both
  // rounded up.
  v.view->setZoom(100); // 794 x 1123 pixels: taller and wider than the view
  EXPECT_EQ(v.middle(), clLime) << "the top half shows first";
  v.view->SetFocus();
  // The halves meet near pixel 561 and the probe sits 150 below the view's top, so twelve presses
  // must scroll by more than about 411 pixels.
  for (int i = 0; i < 12; ++i)
    v.desk.key(VK_DOWN);
  EXPECT_GT(v.view->scrollTop(), 0);
  EXPECT_EQ(v.middle(), clBlack) << "scrolled down into the bottom half";

  v.view->gotoFirstPage();
  EXPECT_EQ(v.view->scrollTop(), 0);
  int Presses = 0;
  // The limit of 20 makes a view that never turns the page fail the test instead of hanging it.
  // The page reaches 1123 - 300 = 823 pixels below the view, so steps no taller than the view need
  // three presses to get to its end and one more to turn.
  while (v.view->currentPage() == 0 && Presses < 20) {
    v.desk.key(VK_NEXT);
    ++Presses;
  }
  EXPECT_EQ(v.view->currentPage(), 1) << "Page Down runs down the page, then turns it";
  EXPECT_GT(Presses, 2);
  EXPECT_EQ(v.view->scrollTop(), 0);
  v.desk.key(VK_PRIOR);
  EXPECT_EQ(v.view->currentPage(), 0);
  EXPECT_GT(v.view->scrollTop(), 0) << "back on the previous page's bottom";

  // A larger zoom shows a larger part of the same page: 400 % of the top left
  // corner of the first page is all red.
  v.view->setZoom(400);
  EXPECT_EQ(v.view->zoom(), 400);
  EXPECT_EQ(v.at(10, 10), clRed);
  EXPECT_EQ(v.at(390, 290), clRed);
  // Too large a value is cut to the ceiling, not refused; a refusal would have left 400.
  v.view->setZoom(100000);
  EXPECT_EQ(v.view->zoom(), 800) << "the zoom has a ceiling";
}

TEST(TPdfView, AFileThatCannotBeShownIsRefusedWithAReasonAndTheShownOneStays)
{
  Viewing v;
  ASSERT_TRUE(v.view->LoadFile("three.pdf"));
  // On the first page this call has nowhere to go, so the next one leads to page 1, not back to 0.
  v.view->gotoPreviousPage();
  v.view->gotoNextPage();
  ASSERT_EQ(v.view->currentPage(), 1);

  std::string Whole;
  {
    std::ifstream In(v.dir / "three.pdf", std::ios::binary);
    Whole.assign(std::istreambuf_iterator<char>(In), {});
  }
  // Forty bytes keep the start of the file but lose the cross-reference table and trailer at its
  // end.
  v.dir.write("cut.pdf", Whole.substr(0, 40));
  v.dir.write("words.pdf", "this is not a PDF");
  v.dir.write("empty.pdf", "");
  // A well-formed document whose page tree holds no page.
  v.dir.write("nopages.pdf", "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                             "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
                             "trailer<</Root 1 0 R/Size 3>>\n%%EOF\n");
  std::filesystem::create_directory(v.dir / "folder.pdf");
  v.dir.write("locked.pdf", passwordPdf());
  EXPECT_FALSE(v.view->LoadFile("locked.pdf"));
  EXPECT_EQ(v.view->lastError(), "The PDF file is protected by a password.");
  for (const char* Name :
       {"cut.pdf", "words.pdf", "empty.pdf", "nopages.pdf", "folder.pdf", "missing.pdf"}) {
    SCOPED_TRACE(Name);
    EXPECT_FALSE(v.view->LoadFile(Name));
    EXPECT_FALSE(v.view->lastError().empty());
    // A refused load must leave the name and the page count alone. The folder and the file that
    // was never created go through the same check as the damaged ones.
    EXPECT_EQ(v.view->src(), "three.pdf");
    EXPECT_EQ(v.view->pageCount(), 3);
  }
  v.view->setZoom(0);
  EXPECT_EQ(v.middle(), clBlue) << "the page shown before is still shown";
}
