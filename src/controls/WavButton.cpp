/*
 * Plays a button's sound by catching CM_MOUSEENTER in Dispatch; that message ends here, and the
 * others go on to TButton.
 */
#include "controls/WavButton.h"

#include "platform/os/Files.h"
#include "platform/os/Sound.h"

#include <filesystem>
#include <system_error>

void TWavButton::Dispatch(TMessage& Message)
{
  if (Message.Msg == CM_MOUSEENTER) {
    mouseEnter();
    return;
  }
  TButton::Dispatch(Message);
}

void TWavButton::mouseEnter()
{
  if (WawFile.empty())
    return;
  const std::filesystem::path Path = lumivox::resolveForReading(WawFile);
  std::error_code Error;
  // With an error_code a failed lookup gives false instead of an exception, so the sound is just
  // skipped.
  if (std::filesystem::is_regular_file(Path, Error))
    sndPlaySoundA(Path.string().c_str(), SND_ASYNC | SND_FILENAME);
}
