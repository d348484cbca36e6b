#pragma once
#include "platform/vcl/ExtCtrls.h"

#include <memory>
#include <string>

// The PDF reader control of the main window (poppler): one document, one page
// on screen at a time, drawn white on a grey ground. Zoom is a percentage of
// the page's real size at the screen's 96 pixels per inch; 0 or less fits the
// whole page into the control. Until a zoom is set the page fills the
// control's width, so no line is cut off and the arrows scroll it. The keys a reader takes: Up and
// Down scroll a zoomed page, Page Up and Page Down scroll by a screen and then turn the page, Left
// and Right (with or without Shift) turn it, Home and End go to the first and the last page.
//
// A file that cannot be shown (missing, not a PDF, damaged beyond repair,
// password-protected, without pages, or larger than kMaxFileBytes) is refused
// with a reason, and the document shown before stays.
class TPdfView : public TPanel {
public:
  explicit TPdfView(TComponent* AOwner);
  ~TPdfView() override;

  static constexpr std::size_t kMaxFileBytes = 256u << 20;

  // There is no toolbar; the call is taken as the reader took it.
  void setShowToolbar(bool Show) { FShowToolbar = Show; }
  bool showToolbar() const { return FShowToolbar; }
  // Path is 8-bit in the code page in force, "\" or "/" separated. False with
  // lastError() set when it cannot be shown.
  bool LoadFile(const AnsiString& Path);
  // The path of the document shown (empty when none).
  AnsiString src() const { return FSrc; }
  const std::string& lastError() const { return FError; }

  void setZoom(int Percent);
  // The percentage set; 0 for the whole page, kFitWidth before any is set.
  int zoom() const { return FZoom; }
  static constexpr int kFitWidth = -1;
  void gotoFirstPage();
  void gotoLastPage();
  void gotoNextPage();
  void gotoPreviousPage();
  // 0 when no document is shown; pages count from 0.
  int pageCount() const;
  int currentPage() const { return FPage; }
  // How far the page is scrolled down, in screen pixels.
  int scrollTop() const { return FScrollY; }

protected:
  void Paint(TCanvas& Canvas) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  struct Document;
  // Screen pixels per PDF point for the page shown.
  double scale() const;
  // The page's height on screen, in pixels (0 without a document).
  int pageHeightPixels() const;
  void scrollBy(int Pixels);
  void showPage(int Page, bool AtBottom);

  std::unique_ptr<Document> FDocument;
  AnsiString FSrc;
  std::string FError;
  bool FShowToolbar = true;
  int FZoom = kFitWidth;
  int FPage = 0;
  int FScrollY = 0;
};
