// The archive's area, handed what it works on. Its pages show in the web
// area's browser and go through its link scan; the window hands the two over.
#include "qw5/QwUnit.h"

#include "controls/KqEditField.h"
#include "controls/StringIniFileItem.h"
#include "platform/os/Files.h"
#include "qw5/Translation.h"
#include "qw5/archive/ArchiveArea.h"
#include "qw5/web/WebArea.h"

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
  Context.ShowHtml = [this](const std::string& Html, const std::string& BaseUrl) {
    m_web->showHtml(Html, BaseUrl);
  };
  Context.Navigate = [this](const std::string& Url) { m_web->navigate(Url); };
  Context.MarkPageLoad = [this] { m_web->markPageLoad(); };
  Context.SetLinkScanStep = [this] { m_web->setLinkScanStep(); };
  Context.CurrentLinkName = [this] { return m_web->currentLinkName(); };
  Context.ReleaseCurrentLink = [this] { m_web->releaseCurrentLink(); };
  return std::make_unique<lumivox::qw5::ArchiveArea>(std::move(Context));
}
