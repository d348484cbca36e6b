// The services the main window's life cycle calls that belong to the work of
// other areas: the layout loading, the state change and the arrangement of
// the grid, the gaze dialogs, mail, lists and statistics. Each does the least
// its callers rely on; the areas that own them fill them in.
#include "qw5/QwUnit.h"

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
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/os/Mmsystem.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/CharPredictTable.h"
#include "qw5/ChineseInput.h"
#include "qw5/MailListView.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/Translation.h"

#include <filesystem>

// ---- Layout, state and presses ---------------------------------------------------

// ---- Grid services -----------------------------------------------------------------

void TMainForm::SetEditColors(bool Normal)
{
  const TColor Back = Normal ? clWindow : clWindowText;
  const TColor Text = Normal ? clWindowText : clWindow;
  for (TControl* C : std::initializer_list<TControl*>{
           Input, Editor, MailList, Addressbook, DestinationAddresses, ShowFile, FileList1,
           ConfigWindow, MP3ListWin, LayoutList, NearActivations, From, To, CC, BCC, Subject,
           FileList, MusicList, TntListBox1, MP3InfoWin}) {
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

void TMainForm::ClearOutgoingMail()
{
  DestinationAddresses->Addresses.clear();
  DestinationAddresses->updatefields();
}

void TMainForm::LoadRecentFiles() {}

void TMainForm::LoadFileListXml(const AnsiString&, std::vector<WideString>& List)
{
  List.clear();
}

// ---- Statistics -------------------------------------------------------------------------

void TMainForm::OpenStatisticsFiles()
{
  StatMainLogName = "Stats.txt";
  StatSummaryLogName = "Stats1.txt";
  StatBaseName.clear();
  if (AskForStat->Default) {
    StatBaseName = InputBox(lumivox::wideToAnsi(TheTranslation.Get(35, u"File name for reports")),
                            lumivox::wideToAnsi(TheTranslation.Get(36, u"File name:")), "Stats");
    StatMainLogName = StatBaseName + "_old.txt";
    StatSummaryLogName = StatBaseName + "1_old.txt";
  }
  const std::ios::openmode Mode =
      std::ios::out | std::ios::binary | (AppendStats->Default ? std::ios::app : std::ios::trunc);
  lumivox::qw5::UnitFiles& Files = lumivox::qw5::unitFiles();
  auto reopen = [Mode](std::ofstream& F, const AnsiString& Name) {
    F.close();
    F.clear();
    F.open(lumivox::mapPath(Name), Mode);
  };
  reopen(Files.MainLog, StatMainLogName);
  reopen(Files.SummaryLog, StatSummaryLogName);
  for (std::size_t n = 0; n < Files.Numbered.size(); ++n)
    reopen(Files.Numbered[n], StatBaseName + std::to_string(n + 1) + ".txt");
  static const char* const Columns[] = {
      "Index",     "TextFieldEvent", "AKNSperChar",      "WPM",
      "CPM",       "EffectiveTime",  "Net_WPM",          "KeyStrokePerChar",
      "AverageDurationOfUninterrupted", "numUninterrupted", "DeleteKey"};
  for (std::size_t n = 1; n < Files.Numbered.size(); ++n) {
    for (const char* C : Columns)
      Files.Numbered[n] << C << '\t';
    Files.Numbered[n] << "TextLength\n";
    Files.Numbered[n].flush();
  }
}

void TMainForm::LogTimerResolution() {}

void TMainForm::NextManuscriptSentence() {}

void TMainForm::SendStatisticsMail()
{
  // No recipient, no mail: the statistics stay in "_morestats.txt".
  if (MailStatsRecipient->Default.find_first_not_of(' ') == AnsiString::npos)
    return;
  // Mail is sent by the mail area; until it can send, the file is kept.
}
