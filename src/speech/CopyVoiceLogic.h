#pragma once
#include "platform/vcl/Strings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

class TVoice;
class TBoolIniFileItem;
class TIntIniFileItem;

namespace lumivox {
// The main window's texts and gaze dialogs, as the voice logic asks through
// them; the main window installs its own (the numbered text table, AskYesNo,
// ShowDwellMessageW) and gets the old ones back. Until then a text is its
// English default, a question is answered no and a message is not shown.
struct VoiceDialogs {
  std::function<WideString(int Number, const WideString& Default)> text;
  std::function<bool(const WideString& Question)> askYesNo;
  std::function<void(const WideString& Message)> showMessage;
};
VoiceDialogs setVoiceDialogs(VoiceDialogs Dialogs);

// A copy needs more free space than this on the destination.
constexpr std::uintmax_t kVoiceCopySpace = 512ull * 1024 * 1024;
} // namespace lumivox

class TCopyVoiceLogicVirtualBase {
public:
  virtual ~TCopyVoiceLogicVirtualBase() = default;
  virtual void Execute(const AnsiString& Language) = 0;
};

// Applies the voice settings to the voice, offers to copy a recorded voice
// found only on a CD into the folder the voice is looked for on disk, and
// loads the voice. Made for one run, by the language set-up and by the output
// device event; it keeps nothing between runs.
class TCopyVoiceLogicBase : public TCopyVoiceLogicVirtualBase {
public:
  TCopyVoiceLogicBase(TVoice* Voice, TBoolIniFileItem* AskToCopyVoice, TIntIniFileItem* ReadUnknown,
                      TIntIniFileItem* OutputDevice, TIntIniFileItem* ExternalVoiceType,
                      TIntIniFileItem* VoiceGender, TBoolIniFileItem* VoiceTryLoadFromNet);

  void Execute(const AnsiString& Language) override;

  virtual void ShowVoiceCopied() = 0;
  virtual bool AskInsertCD() = 0;
  virtual void ShowNotEnoughSpace() = 0;
  virtual bool AskInstallVoice() = 0;
  virtual bool AskRemindLater() = 0;
  virtual void BeforeCopy() {}
  virtual void AfterCopy() {}
  // After each file copied; false stops the copy. The default lets the
  // message loop run a round, so the screen stays alive.
  virtual bool CopyProgress(std::uintmax_t BytesDone, std::uintmax_t BytesTotal);
  // Free bytes on the volume of Folder; none when they cannot be read.
  virtual std::optional<std::uintmax_t> FreeSpace(const std::filesystem::path& Folder);

  void LoadSettings();
  void ApplySettings(const AnsiString& Language);
  bool ShouldOfferCopy();
  // Copies the folder Source into the folder Destination. A copy that fails or
  // is stopped removes what it made there, and only that; true when the whole
  // folder was copied.
  bool CopyFolder(const AnsiString& Source, const AnsiString& Destination);

protected:
  TBoolIniFileItem& FAskToCopyVoice;
  TBoolIniFileItem& FVoiceTryLoadFromNet;
  TIntIniFileItem& FReadUnknown;
  TIntIniFileItem& FOutputDevice;
  TIntIniFileItem& FExternalVoiceType;
  TIntIniFileItem& FVoiceGender;
  TVoice& FVoice;
};

// The voice logic with the main window's gaze dialogs and numbered texts.
class TLqVoiceLogic : public TCopyVoiceLogicBase {
public:
  using TCopyVoiceLogicBase::TCopyVoiceLogicBase;

  void ShowVoiceCopied() override;
  bool AskInsertCD() override;
  void ShowNotEnoughSpace() override;
  bool AskInstallVoice() override;
  bool AskRemindLater() override;
};
