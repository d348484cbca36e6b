#include "controls/KqBitBtn.h"

#include "platform/os/Files.h"
#include "platform/os/Sound.h"

#include <filesystem>
#include <system_error>

void TKqBitBtn::Dispatch(TMessage& Message)
{
  if (Message.Msg == CM_MOUSEENTER) {
    mouseEnter();
    return;
  }
  TBitBtn::Dispatch(Message);
}

void TKqBitBtn::mouseEnter()
{
  // Only the stem counts: the folder and extension written in WawFile do not.
  const std::filesystem::path Named(lumivox::mapPath(WawFile));
  const std::string Stem = Named.stem().string();
  if (Stem.empty())
    return;
  // Recordings made on Windows mix letter case.
  const auto Speex = lumivox::findExisting(lumivox::programDir() / (Stem + ".spx"));
  std::error_code Error;
  if (Speex && std::filesystem::is_regular_file(*Speex, Error))
    lumivox::playSpeexFile(*Speex);
}
