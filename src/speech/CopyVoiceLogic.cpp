/*
 * Sets up the voice from the stored settings and, when a voice is found on a CD, offers to copy it
 * to the hard disk. Execute runs the whole sequence: load the settings, apply them, look for the
 * voice, perhaps copy it, then load it. The base class holds the logic and calls out for each
 * question and message; TLqVoiceLogic answers these with numbered texts shown through a
 * replaceable set of dialogs shared by the program.
 */
#include "speech/CopyVoiceLogic.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/Application.h"
#include "speech/Voice.h"

#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so it is ready even for a call made during
// program start.
lumivox::VoiceDialogs& dialogs()
{
  static lumivox::VoiceDialogs D;
  return D;
}

// The English text is both the fallback when no lookup is set and the default handed to the
// lookup.
WideString text(int Number, const char* English)
{
  const WideString Default = lumivox::ansiToWide(English);
  return dialogs().text ? dialogs().text(Number, Default) : Default;
}

// Without a dialog the answer is No, so nothing is installed unasked.
bool ask(int Number, const char* English)
{
  return dialogs().askYesNo ? dialogs().askYesNo(text(Number, English)) : false;
}

void tell(int Number, const char* English)
{
  if (dialogs().showMessage)
    dialogs().showMessage(text(Number, English));
}

} // namespace

namespace lumivox {
// Hands back the previous dialogs, so a caller can put them in for a while and restore the old
// ones.
VoiceDialogs setVoiceDialogs(VoiceDialogs Dialogs)
{
  return std::exchange(dialogs(), std::move(Dialogs));
}
} // namespace lumivox

// The pointers are dereferenced at once, so none may be null.
TCopyVoiceLogicBase::TCopyVoiceLogicBase(TVoice* Voice, TBoolIniFileItem* AskToCopyVoice,
                                         TIntIniFileItem* ReadUnknown,
                                         TIntIniFileItem* OutputDevice,
                                         TIntIniFileItem* ExternalVoiceType,
                                         TIntIniFileItem* VoiceGender,
                                         TBoolIniFileItem* VoiceTryLoadFromNet)
    : FAskToCopyVoice(*AskToCopyVoice), FVoiceTryLoadFromNet(*VoiceTryLoadFromNet),
      FReadUnknown(*ReadUnknown), FOutputDevice(*OutputDevice),
      FExternalVoiceType(*ExternalVoiceType), FVoiceGender(*VoiceGender), FVoice(*Voice)
{
}

// Must run before ApplySettings and ShouldOfferCopy, which read the items' values.
void TCopyVoiceLogicBase::LoadSettings()
{
  FAskToCopyVoice.Load();
  FReadUnknown.Load();
  FOutputDevice.Load();
  FExternalVoiceType.Load();
  FVoiceGender.Load();
  FVoiceTryLoadFromNet.Load();
}

void TCopyVoiceLogicBase::ApplySettings(const AnsiString& Language)
{
  // In the numbered choices a value outside the known ones leaves the voice's present setting
  // alone.
  switch (FReadUnknown.Default) {
  case 0:
    FVoice.SayUnknown = sayIspell;
    break;
  case 1:
    FVoice.SayUnknown = saySpell;
    break;
  case 2:
    FVoice.SayUnknown = sayBeep;
    break;
  case 3:
    FVoice.SayUnknown = sayPause;
    break;
  default:
    break;
  }
  AnsiString Lower = Language;
  for (char& C : Lower)
    if (C >= 'A' && C <= 'Z')
      C = static_cast<char>(C - 'A' + 'a');
  if (Lower == "da" || Lower == "no") {
    switch (FOutputDevice.Default) {
    case 0:
      FVoice.Output = sayAllDigitized;
      break;
    case 1:
      FVoice.Output = sayAllExternal;
      break;
    case 2:
      FVoice.Output = sayUnknownExternal;
      break;
    default:
      break;
    }
  } else {
    FVoice.Output = sayAllExternal; // recorded voices speak Danish only
  }
  switch (FExternalVoiceType.Default) {
  case 0:
    FVoice.ExternalVoiceIF = soCLIPBOARD;
    break;
  case 1:
    FVoice.ExternalVoiceIF = soSAPI5;
    break;
  case 2:
    FVoice.ExternalVoiceIF = soSAPI4;
    break;
  default:
    break;
  }
  // Any value but 1 selects the male voice.
  FVoice.VoiceGender = FVoiceGender.Default == 1 ? vgFEMALE : vgMALE;
  FVoice.TryLoadFromNet = FVoiceTryLoadFromNet.Default;
}

// No value means the space could not be read, which is not the same as 0 bytes free.
std::optional<std::uintmax_t> TCopyVoiceLogicBase::FreeSpace(const fs::path& Folder)
{
  std::error_code Error;
  const fs::space_info Space = fs::space(Folder, Error);
  if (Error)
    return std::nullopt;
  return Space.available;
}

bool TCopyVoiceLogicBase::ShouldOfferCopy()
{
  // No offer when recorded speech is not used, the user has turned the question off, or the voice
  // already lies on the hard disk or the network.
  if (FVoice.Output == sayAllExternal || !FAskToCopyVoice.Default || FVoice.VoiceIsOnHD() ||
      !FVoice.VoiceIsOnNet().empty())
    return false;
  // The space that counts is where the voice will lie.
  const auto Free = FreeSpace(lumivox::mapPath(FVoice.HomePath()));
  // Exactly kVoiceCopySpace is not enough, and unknown space is treated like too little.
  if (Free && *Free > lumivox::kVoiceCopySpace)
    return true;
  ShowNotEnoughSpace();
  return false;
}

// Handles waiting window messages between files so the program keeps responding. An override that
// returns false stops the copy, and CopyFolder then takes back what it made.
bool TCopyVoiceLogicBase::CopyProgress(std::uintmax_t, std::uintmax_t)
{
  if (Application)
    Application->ProcessMessages();
  return true;
}

bool TCopyVoiceLogicBase::CopyFolder(const AnsiString& Source, const AnsiString& Destination)
{
  fs::path From = lumivox::resolveForReading(Source);
  // A path ending in a separator has an empty file name; without this step the folder's own name
  // would be lost from Target. "D:/voice/" and "D:/voice" both end up in a folder "voice".
  if (From.filename().empty())
    From = From.parent_path();
  const fs::path Target = fs::path(lumivox::mapPath(Destination)) / From.filename();

  // Everything this copy made, in the order made; a failed copy takes back
  // exactly these, so a voice or files that were there before stay.
  std::vector<fs::path> Made;
  bool Ok = true;
  std::error_code Error;
  try {
    if (!fs::is_directory(From))
      throw fs::filesystem_error("no folder", From,
                                 std::make_error_code(std::errc::not_a_directory));
    // The tree is listed before anything is copied, so the total is known at the first progress
    // call. A folder is listed before its contents, so it exists by the time its files are copied.
    std::vector<fs::directory_entry> Entries;
    std::uintmax_t Total = 0;
    for (const fs::directory_entry& E : fs::recursive_directory_iterator(From)) {
      Entries.push_back(E);
      if (E.is_regular_file())
        Total += E.file_size();
    }
    if (!fs::exists(Target)) {
      fs::create_directories(Target);
      Made.push_back(Target);
    }
    std::uintmax_t Done = 0;
    for (const fs::directory_entry& E : Entries) {
      const fs::path To = Target / fs::relative(E.path(), From);
      const bool Existed = fs::exists(To);
      if (E.is_directory()) {
        if (!Existed) {
          fs::create_directory(To);
          Made.push_back(To);
        }
        continue;
      }
      if (!E.is_regular_file())
        continue;
      // Noted before the copy starts, so a file left half written by a failure is removed too.
      if (!Existed)
        Made.push_back(To);
      fs::copy_file(E.path(), To, fs::copy_options::overwrite_existing);
      Done += E.file_size();
      if (!CopyProgress(Done, Total)) {
        Ok = false;
        break;
      }
    }
  } catch (const fs::filesystem_error&) {
    Ok = false;
  }
  if (!Ok) {
    // Goes backwards so that contents go before their folder. The error_code form does not throw,
    // so one item that cannot be removed does not stop the rest.
    for (auto It = Made.rbegin(); It != Made.rend(); ++It)
      fs::remove_all(*It, Error);
    return false;
  }
  ShowVoiceCopied();
  return true;
}

void TCopyVoiceLogicBase::Execute(const AnsiString& Language)
{
  LoadSettings();
  ApplySettings(Language);
  // Looked up once; the copy below uses this same path even if the user changes the CD at the
  // prompt.
  const AnsiString Cd = FVoice.VoiceIsOnCD();
  if (FVoice.Output != sayAllExternal && Cd.empty() && !FVoice.VoiceIsOnHD() &&
      FVoice.VoiceIsOnNet().empty())
    AskInsertCD(); // the answer is not needed: Load looks at the CDs again
  if (!Cd.empty() && ShouldOfferCopy()) {
    if (AskInstallVoice()) {
      BeforeCopy();
      // The result is not needed: after a failed copy AfterCopy and the load below still run.
      CopyFolder(Cd + "/voice", FVoice.HomePath());
      AfterCopy();
    } else if (!AskRemindLater()) {
      // Only No to both installing and being reminded turns the offer off for good, which is why
      // it is saved at once.
      FAskToCopyVoice.SetValue(false);
      FAskToCopyVoice.Save();
    }
  }
  // Comes last so that a voice just copied can be found, and runs whatever was answered.
  FVoice.Load();
}

// Called by CopyFolder only after a complete copy. The number picks the translated text and the
// English stands in when there is none.
void TLqVoiceLogic::ShowVoiceCopied()
{
  tell(25, "The voice is now copied to the harddisk, please remove the CD.");
}

bool TLqVoiceLogic::AskInsertCD()
{
  return ask(26, "Lumivox is setup to use digitized voice but cant find the voice. The voice is on "
                 "the Lumivox CD. Please insert the CD and click Yes if you want to install a "
                 "digitized voice");
}

void TLqVoiceLogic::ShowNotEnoughSpace()
{
  tell(29, "There is not enough space on the harddisk. At least 512 MB is required for "
           "installation. Release more space on the harddisk and try again.");
}

bool TLqVoiceLogic::AskInstallVoice()
{
  return ask(27, "Install digitized voice to harddisk? The installation requires a minimum of "
                 "512MB free space on the harddrive. Installation is about 10 - 20 minutes "
                 "depending on you computer.");
}

bool TLqVoiceLogic::AskRemindLater()
{
  return ask(28, "Please remind me later to copy voice.");
}
