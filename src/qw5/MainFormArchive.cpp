// The archive's area, handed what it works on. The browser control is not
// part of the window yet: the archive's pages are written to their files
// ("temp.htm", "temp.xml") and the showing functions stay empty until the
// browser takes them.
#include "qw5/QwUnit.h"

#include "controls/KqEditField.h"
#include "controls/StringIniFileItem.h"
#include "platform/os/Files.h"
#include "qw5/Translation.h"
#include "qw5/archive/ArchiveArea.h"

#include <filesystem>

std::unique_ptr<lumivox::qw5::EventOperations> TMainForm::makeArchiveArea()
{
  lumivox::qw5::ArchiveContext Context;
  Context.WorkingFolder = std::filesystem::current_path();
  Context.ProgramFolder = lumivox::programDir();
  Context.Translate = [](int Number, const WideString& Default) {
    return TheTranslation.Get(Number, Default);
  };
  Context.ShowMessage = [this](const WideString& Message) { ShowDwellMessageW(Message); };
  Context.InputText = [this] { return Input->GetText(); };
  Context.ServiceAddress = [this] {
    LibraryServiceAddress->Load(); // read at each connection: a changed address is taken
    return LibraryServiceAddress->Default;
  };
  return std::make_unique<lumivox::qw5::ArchiveArea>(std::move(Context));
}
