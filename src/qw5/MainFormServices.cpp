// The services the main window's life cycle calls that belong to the work of
// other areas: the layout loading, the state change and the arrangement of
// the grid, the gaze dialogs, mail, lists and statistics. Each does the least
// its callers rely on; the areas that own them fill them in.
#include "qw5/QwUnit.h"

#include "qw5/experiment/ExperimentArea.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/KqLabel.h"
#include "controls/MessageForm.h"
#include "controls/MyAssert.h"
#include "controls/StringIniFileItem.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"
#include "platform/ime/Imm.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/os/Mmsystem.h"
#include "platform/pdf/PdfView.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/CharPredictTable.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/Translation.h"
#include "qw5/documents/DocumentsArea.h"
#include "qw5/mail/MailListView.h"
#include "qw5/textentry/ChineseInput.h"
#include "qw5/textentry/TextEntryValues.h"

#include <filesystem>

// ---- Layout, state and presses ---------------------------------------------------

// ---- Grid services -----------------------------------------------------------------

void TMainForm::SetEditColors(bool Normal)
{
  const TColor Back = Normal ? clWindow : clWindowText;
  const TColor Text = Normal ? clWindowText : clWindow;
  for (TControl* C : std::initializer_list<TControl*>{
           Input,           Editor,    MailList,     Addressbook, DestinationAddresses,
           ShowFile,        FileList1, ConfigWindow, MP3ListWin,  LayoutList,
           NearActivations, From,      To,           CC,          BCC,
           Subject,         FileList,  MusicList,    TntListBox1, MP3InfoWin}) {
    C->SetColor(Back);
    TFont F = C->Font();
    F.Color = Text;
    C->SetFont(F);
  }
}

void TMainForm::SetTextReadOnly(bool ReadOnly)
{
  Editor->SetReadOnly(ReadOnly);
  for (TKqEditField* F : {Input, From, To, CC, BCC, Subject})
    F->SetReadOnly(ReadOnly);
}

void TMainForm::SetZoomOnEnter(bool Value)
{
  for (TUCLabelComponent* B : UCLabel)
    B->ZoomOnEnter = Value;
}

void TMainForm::ApplyVolume()
{
  // The 0..4 setting on the wave mapper, both channels alike; a value edited
  // out of range by hand takes the nearest level.
  static constexpr std::uint32_t kLevels[] = {0, 0x44444444, 0x88888888, 0xDDDDDDDD, 0xFFFFFFFF};
  int Level = Volume ? Volume->Default : 0;
  Level = Level < 0 ? 0 : (Level > 4 ? 4 : Level);
  waveOutSetVolume(WAVE_MAPPER, kLevels[Level]);
}

// ---- Mail, favourites and lists ------------------------------------------------------

void TMainForm::LoadRecentFiles()
{
  m_documents->LoadRecentFiles();
}

void TMainForm::LoadFileListXml(const AnsiString& FileName, std::vector<WideString>& List)
{
  m_documents->LoadFileListXml(lumivox::ansiToWide(FileName), List);
}

std::unique_ptr<lumivox::qw5::DocumentsArea> TMainForm::makeDocumentsArea()
{
  auto* Pdf = dynamic_cast<TPdfView*>(PDFBrowser);
  MyAssert(Pdf != nullptr, "TMainForm::makeDocumentsArea - the PDF view is missing");
  auto Area = std::make_unique<lumivox::qw5::DocumentsArea>(lumivox::qw5::DocumentsContext{
      *Editor,
      *Input,
      *InputCaption,
      *FileList,
      *ShowFile,
      *Pdf,
      *EyeNavigateTimer,
      *EyeNaviDwellTimer,
      s,
      *PrinterLeft,
      *PrinterRight,
      *PrinterTop,
      *PrinterBottom,
      RecentFiles,
      [] { return CurrentWindowType; },
      [](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
      [this](const WideString& Question) { return AskYesNo(Question); },
      [this](const WideString& Message) { ShowDwellMessageW(Message); },
      [](const AnsiString& Line) { NaviLog(Line); },
      [this] { TextEntry.TextChanged = true; },
      [this](unsigned short Key) { SendKeyToEdit(Editor, Key); },
      [](unsigned short Key) {
        INPUT In{};
        In.type = INPUT_KEYBOARD;
        In.ki.wVk = Key;
        In.ki.wScan = 1;
        SendInput(1, &In, sizeof In);
        WaitMs(50);
        In.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &In, sizeof In);
      },
      [this](Tevent Event, const AnsiString& Folder) { return mediaBranch(Event, Folder); }});
  lumivox::qw5::DocumentsArea* Documents = Area.get();
  FileList->OnSelectItem = [Documents](TObject*, TListItem* Item, bool) {
    Documents->FileListSelectItem(Item);
  };
  return Area;
}

// ---- Experiments ----------------------------------------------------------------------

void TMainForm::NextManuscriptSentence()
{
  // The statistics' new sentence starts in every mode; in experiment mode
  // the next manuscript item follows.
  if (m_experiment)
    m_experiment->NextManuscriptSentence();
  else
    ResetSentenceStatistics();
}
