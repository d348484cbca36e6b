/*
 * Carries the editor's text to and from files and onto the printer. Both file directions pass
 * through wide text: the rtf functions work on that, while the editor holds 8-bit text in the code
 * page in force.
 */
#include "controls/RichEditLines.h"

#include "controls/KqRichEdit.h"
#include "controls/RichText.h"
#include "platform/os/CodePage.h"
#include "platform/os/Exception.h"
#include "platform/os/Files.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Printers.h"

namespace {

// The 8-bit name as the file system spells it.
std::filesystem::path diskPath(const AnsiString& FileName)
{
  return lumivox::mapPath(lumivox::ansiToUtf8(FileName, lumivox::ansiCodePage()));
}

} // namespace

void TRichEditLines::Clear()
{
  m_edit.SetText(AnsiString());
}

void TRichEditLines::LoadFromFile(const AnsiString& FileName)
{
  const std::filesystem::path Path = lumivox::resolveForReading(diskPath(FileName).string());
  std::error_code Ec;
  std::string Bytes;
  // The bytes are complete before SetText runs, so a failed read throws with the editor untouched.
  if (std::filesystem::is_directory(Path, Ec) || !lumivox::readFile(Path, Bytes))
    throw EFOpenError("Cannot open file \"" + FileName + "\"");
  m_edit.SetText(lumivox::wideToAnsi(lumivox::rtf::read(Bytes, lumivox::ansiCodePage())));
}

void TRichEditLines::SaveToFile(const AnsiString& FileName) const
{
  lumivox::writeFileAtomic(diskPath(FileName),
                           lumivox::rtf::write(lumivox::ansiToWide(m_edit.GetText()),
                                               m_edit.Font().Name, m_edit.Font().Size()));
}

void TKqRichEdit::Print(const AnsiString& Title)
{
  TPrinter* P = Printer();
  P->Title = Title;
  P->BeginDoc();
  try {
    TCanvas& C = *P->Canvas();
    C.Font = Font();
    C.Font.Color = clBlack;
    C.Brush.Style = bsClear;
    TRect R = PageRect;
    if (R.Right <= R.Left || R.Bottom <= R.Top)
      R = TRect(0, 0, P->PageWidth(), P->PageHeight());
    int Y = R.Top;
    for (const lumivox::TextLine& Line : C.breakLines(
             lumivox::ansiToWide(GetText()), R.Right - R.Left, DT_WORDBREAK | DT_NOPREFIX)) {
      // An empty line may report no height; a blank's height keeps its row on the paper.
      const int H = Line.height > 0 ? Line.height : C.TextHeight(WideString(u" "));
      if (Y > R.Top && Y + H > R.Bottom) {
        P->NewPage();
        Y = R.Top;
      }
      C.TextOut(R.Left, Y, Line.text);
      Y += H;
    }
  } catch (...) {
    // The job is dropped before the exception goes on, so EndDoc is reached only when every line
    // was drawn.
    P->Abort();
    throw;
  }
  P->EndDoc();
}
