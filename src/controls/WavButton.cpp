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
  std::error_code Error;
  if (std::filesystem::is_regular_file(lumivox::mapPath(WawFile), Error))
    sndPlaySoundA(WawFile.c_str(), SND_ASYNC | SND_FILENAME);
}
