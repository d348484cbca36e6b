// The PDF page in the real program: chosen, opened, paged and zoomed with the
// real pointer resting on the buttons, the page read back from the screen.
#include "E2eLayouts.h"
#include "Qw5E2e.h"
#include "layout/LayoutRecords.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <fstream>

using lumivox::e2e::E2eSession;
using lumivox::e2e::eventCell;
using lumivox::e2e::Qw5Run;
using lumivox::e2e::Rgb;
using lumivox::e2e::Screen;
using lumivox::e2e::useShortDwell;

namespace {

// The writing state lists the PDFs (A2); the list opens the chosen one (C1)
// into the PDF page, whose free column goes to the last page (D1), zooms
// (D2) and pages down (D3).
std::string pdfLayout()
{
  Tprogram p;
  p.Language = English;
  p.Layouts[0] = wsEDITOR;
  p.States[0][4] = eventCell(eLOADFILELIST, u"PDF files", 1, -1, u"PDF");
  p.Layouts[1] = wsFILELIST;
  p.States[1][2] = eventCell(eLOADSELECTEDTEXT, u"Open", 2, 1);
  p.Layouts[2] = wsPDFREADER;
  p.States[2][3] = eventCell(ePDFGOTOEND, u"Last page", -1, -1);
  p.States[2][7] = eventCell(ePDFSCALE, u"Zoom", -1, -1, u"", 400);
  p.States[2][11] = eventCell(ePAGEDOWN, u"Page down", -1, -1);
  return p.saveToBytes();
}

// Three A4 pages: red; blue; green over black.
void writeBook(const std::filesystem::path& File)
{
  cairo_surface_t* S = cairo_pdf_surface_create(File.c_str(), 595, 842);
  cairo_t* Cr = cairo_create(S);
  const double Colours[3][2][3] = {
      {{1, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 0}}};
  for (const auto& Page : Colours) {
    for (int Half = 0; Half < 2; ++Half) {
      cairo_set_source_rgb(Cr, Page[Half][0], Page[Half][1], Page[Half][2]);
      cairo_rectangle(Cr, 0, 421 * Half, 595, 421);
      cairo_fill(Cr);
    }
    cairo_show_page(Cr);
  }
  cairo_destroy(Cr);
  cairo_surface_destroy(S);
}

constexpr Rgb Red{255, 0, 0};
constexpr Rgb Green{0, 255, 0};
constexpr Rgb Black{0, 0, 0};

} // namespace

TEST(Qw5PdfPage, APdfIsOpenedPagedAndZoomedByDwellOnTheRealScreen)
{
  LUMIVOX_E2E_NEEDS_XVFB();
  E2eSession S;
  useShortDwell(S);
  std::ofstream(S.data() / "docs.qwl", std::ios::binary) << pdfLayout();
  S.setSetting("Path", "DefaultLayout", "docs.qwl");
  std::filesystem::create_directories(S.data() / "PDF");
  writeBook(S.data() / "PDF/book.pdf");
  Qw5Run Q(S);
  ASSERT_TRUE(Q.start()) << S.programOutput();

  ASSERT_TRUE(Q.press({0, 1}, {1, 1})) << "no list: " << S.shot("list");
  ASSERT_TRUE(Q.press({2, 0}, {1, 1})) << "no PDF page: " << S.shot("open");
  // The page fills the three columns' width, its top first.
  const lumivox::e2e::Rect Page{Q.client().X, Q.client().Y, Q.cell({2, 0}).right() - Q.client().X,
                                Q.client().H};
  const lumivox::e2e::Rect Top = Q.cell({1, 0}).inset(10);
  const lumivox::e2e::Rect Middle = Q.cell({1, 1}).inset(10);
  EXPECT_TRUE(lumivox::e2e::near(S.grab().dominant(Top), Red)) << S.shot("first-page");
  EXPECT_TRUE(lumivox::e2e::near(S.grab().dominant(Page.inset(20)), Red));

  ASSERT_TRUE(Q.press({3, 0}, {1, 0})) << "not on the last page: " << S.shot("last");
  EXPECT_TRUE(lumivox::e2e::near(S.grab().dominant(Top), Green)) << S.shot("last-page");

  // Page Down goes to the page as a key: down into its black half.
  ASSERT_TRUE(Q.pressWatching({3, 2}, Page.inset(20))) << S.shot("page-down");
  EXPECT_TRUE(lumivox::e2e::near(S.grab().dominant(Middle), Black)) << S.shot("scrolled");

  // 400 %: one colour of the page fills the whole view.
  ASSERT_TRUE(Q.pressWatching({3, 1}, Page.inset(20))) << S.shot("zoom");
  const Screen Zoomed = S.grab();
  const Rgb All = Zoomed.dominant(Page.inset(20));
  EXPECT_TRUE(lumivox::e2e::near(All, Black) || near(All, Green)) << S.shot("zoomed");
  EXPECT_GT(Zoomed.countColour(Page.inset(20), All), Page.inset(20).W * Page.inset(20).H * 9 / 10);
}
