/*
 * Checks the PDF page on a test desk by resting on layout buttons and reading back the colours
 * drawn. A small book with pages of known colours is written through cairo, so a pixel tells which
 * page, and which half of it, is in view. PdfPage switches the form to dwell control and loads a
 * layout of two states: the file list and the reader. The search test needs no dwelling and sends
 * its events straight to the form.
 */
#include "DocumentsTestSupport.h"
#include "controls/IntIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "platform/pdf/PdfView.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Timer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <fstream>

using lumivox::test::Desk;
using lumivox::test::Documents;
using lumivox::test::eventButton;

namespace {

// A PDF of three A4 pages: red, blue, and green over black.
void writeBook(const std::filesystem::path& File)
{
  // The size is in points, 595 by 842 for A4. The two halves below are 421 high each and together
  // cover the page.
  cairo_surface_t* S = cairo_pdf_surface_create(File.c_str(), 595, 842);
  cairo_t* Cr = cairo_create(S);
  const double Colours[3][2][3] = {
      {{1, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 0}}};
  for (const auto& Page : Colours) {
    // Cairo's y axis runs downwards, so half 0 is the top. On the third page that makes green the
    // upper half and black the lower.
    for (int Half = 0; Half < 2; ++Half) {
      cairo_set_source_rgb(Cr, Page[Half][0], Page[Half][1], Page[Half][2]);
      cairo_rectangle(Cr, 0, 421 * Half, 595, 421);
      cairo_fill(Cr);
    }
    // Ends the current page; what is drawn next goes on a new one.
    cairo_show_page(Cr);
  }
  cairo_destroy(Cr);
  // Releasing the last reference finishes the PDF and writes its end. The context holds a
  // reference too, so both must go before the file can be opened.
  cairo_surface_destroy(S);
}

// State 0 lists the folder "PDF" (C1) and opens the chosen row (D1) into
// state 1, the PDF page, whose free column D goes to the last page (D1),
// zooms to 400 % (D2) and pages down (D3).
void pdfLayout()
{
  // The layout tables are globals, so anything left from an earlier test is removed first.
  states.clear();
  layouts.clear();
  layouts[0] = wsFILELIST;
  states[0][2] = eventButton(ePDFSEARCHFILE, -1, -1, 0, u"Search");
  // Replaces the event given to eventButton, so this button lists a folder and does not search.
  states[0][2].Event = eLOADFILELIST;
  states[0][2].Parameter = u"PDF";
  states[0][3] = eventButton(eLOADSELECTEDTEXT, 1, 0, 0, u"Open");
  states[0][6] = eventButton(eNEXTITEMCURRENTLIST, -1, -1, 0, u"Next");
  layouts[1] = wsPDFREADER;
  // Cells are counted along rows of four, so column D is 3, 7 and 11: cell 7 is row 1 * 4 + column
  // 3.
  states[1][3] = eventButton(ePDFGOTOEND, -1, -1, 0, u"Last");
  states[1][7] = eventButton(ePDFSCALE, -1, -1, 400, u"Zoom");
  states[1][11] = eventButton(ePAGEDOWN, -1, -1, 0, u"Down");
}

// A Documents form set up for dwelling. The control type and dwell time are put into the settings
// before the event that applies them, and the layout is filled before show(0) needs it.
struct PdfPage : Documents {
  explicit PdfPage(Desk& D) : Documents(D)
  {
    form->ControlType->SetValue(1);
    form->DwellTime->SetValue(300);
    EXPECT_TRUE(event(eCONTROLTYPE, "", 1));
    pdfLayout();
    show(0);
  }
  // The colour on screen at a point of the PDF view.
  TColor pdfAt(int X, int Y)
  {
    desk.round();
    // X and Y count from the corner of the view, but the picture is of the whole screen, so the
    // point is converted first.
    const TPoint P = form->PDFBrowser->ClientToScreen(Point(X, Y));
    return desk.render().at(P.X, P.Y);
  }
  // A cast to a reference throws if the control is of another class, so a test stops here instead
  // of going on with a null pointer.
  TPdfView& view() { return dynamic_cast<TPdfView&>(*form->PDFBrowser); }
};

} // namespace

TEST(PdfPage, APdfIsChosenShownPagedAndZoomedByDwell)
{
  Desk desk;
  PdfPage p(desk);
  std::filesystem::create_directories(p.folders.work() / "PDF");
  writeBook(p.folders.work() / "PDF/book.pdf");
  p.folders.writeWorkFile("PDF/notes.txt", "not a PDF, not listed");

  p.dwellOn(2);
  ASSERT_EQ(p.form->FileList->Items()->Count(), 1);
  EXPECT_EQ(p.form->FileList->Selected()->Caption(), "book.pdf");
  p.dwellOn(3);
  ASSERT_EQ(CurrentStateId, 1);
  ASSERT_TRUE(p.form->PDFBrowser->Visible());
  EXPECT_TRUE(p.form->EyeNavigateTimer->Enabled()) << "the eye navigation is on";
  EXPECT_EQ(p.view().src(), "PDF\\book.pdf");
  EXPECT_FALSE(p.view().showToolbar());
  EXPECT_NE(p.file("navi_log.txt").find("PDF\\book.pdf\r\nGaze Navigate function on\r\n"),
            std::string::npos)
      << p.file("navi_log.txt");

  const int W = p.form->PDFBrowser->ClientWidth();
  const int H = p.form->PDFBrowser->ClientHeight();
  EXPECT_EQ(p.pdfAt(W / 2, 20), clRed) << "the first page, from its top";

  p.dwellOn(3); // the last page
  // Pages count from 0, so 2 is the third and last page.
  EXPECT_EQ(p.view().currentPage(), 2);
  EXPECT_EQ(p.pdfAt(W / 2, 20), clLime);

  p.dwellOn(7); // 400 %
  EXPECT_EQ(p.view().zoom(), 400);
  EXPECT_EQ(p.pdfAt(5, 5), clLime);
  EXPECT_EQ(p.pdfAt(W - 5, H - 5), clLime) << "a quarter of a page fills the view";

  // Page Down goes to the reader as a key, a screen at a time, down the page
  // into its black half.
  int Presses = 0;
  // The number of steps depends on the height of the view, so the loop looks at the pixel instead
  // of counting. The limit of 30 ends it if the page does not move, and the check below then
  // fails.
  while (p.pdfAt(W / 2, H / 2) != clBlack && Presses < 30) {
    p.dwellOn(11);
    ++Presses;
  }
  EXPECT_EQ(p.pdfAt(W / 2, H / 2), clBlack);
  EXPECT_GT(p.view().scrollTop(), 0);
  EXPECT_EQ(desk.modalsShown(), 0);
}

TEST(PdfPage, ADamagedOrProtectedPdfIsToldAndThePageIsNotOpened)
{
  Desk desk;
  PdfPage p(desk);
  // It has the header of a PDF but no content, so it is listed and fails only when it is opened.
  p.folders.writeWorkFile("PDF/broken.pdf", "%PDF-1.4\nnothing else");
  p.dwellOn(2);
  ASSERT_EQ(p.form->FileList->Items()->Count(), 1);
  p.expectMessage();
  p.dwellOn(3);
  ASSERT_EQ(p.told.size(), 1u);
  EXPECT_EQ(p.told[0], "The PDF file is damaged or is not a PDF file.");
  // Open was given state 1 for success and state 0 for failure in pdfLayout.
  EXPECT_EQ(CurrentStateId, 0) << "the button's failure state: the list again";
  EXPECT_FALSE(p.form->EyeNavigateTimer->Enabled());
}

TEST(PdfPage, TheSearchSelectsTheFirstNameHoldingTheTypedText)
{
  Desk desk;
  Documents d(desk);
  // All three are listed, so the extension matches in either letter case.
  for (const char* Name : {"Atlas.PDF", "Birds of Denmark.pdf", "birds2.pdf"})
    d.folders.writeWorkFile(std::string("PDF/") + Name, "x");
  ASSERT_TRUE(d.event(eLOADFILELIST, "PDF"));
  ASSERT_EQ(d.form->FileList->Items()->Count(), 3);
  // Two names hold this text when letter case is ignored, and the first row wins. A hit also
  // empties the input field.
  d.form->Input->SetText("BIRDS");
  EXPECT_TRUE(d.event(ePDFSEARCHFILE));
  EXPECT_EQ(d.form->FileList->Selected()->Caption(), "Birds of Denmark.pdf");
  EXPECT_EQ(d.form->Input->GetText(), "");
  // Found in the middle of "birds2.pdf": a name need not begin with the typed text.
  d.form->Input->SetText("s2");
  EXPECT_TRUE(d.event(ePDFSEARCHFILE));
  EXPECT_EQ(d.form->FileList->Selected()->Caption(), "birds2.pdf");
  // Without a match the event still succeeds, silently, and the selection stays where it was.
  d.form->Input->SetText("none");
  EXPECT_TRUE(d.event(ePDFSEARCHFILE));
  EXPECT_EQ(d.form->FileList->Selected()->Caption(), "birds2.pdf");
  EXPECT_EQ(desk.modalsShown(), 0);
}
