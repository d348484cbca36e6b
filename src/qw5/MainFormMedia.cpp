// The media area made with the window, and the folder events it shares with
// the documents: listing the folder "MUSIC", and opening the selected entry
// of the music list or of a listed movie.
#include "qw5/QwUnit.h"

#include "platform/vcl/ExtCtrls.h"
#include "qw5/Translation.h"
#include "qw5/media/MediaArea.h"

#include <utility>

namespace {

using lumivox::qw5::EventOperations;

class DocumentsWithMedia : public EventOperations {
public:
  DocumentsWithMedia(std::unique_ptr<EventOperations> Documents, lumivox::qw5::MediaArea& Media)
      : m_documents(std::move(Documents)), m_media(Media)
  {
  }
  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override
  {
    if (Event == eLOADFILELIST && Parameter == "MUSIC")
      return m_media.loadMusicFolder();
    if (Event == eLOADSELECTEDTEXT && CurrentFolder == "MUSIC")
      return m_media.showSelectedMusicEntry();
    if (Event == eLOADSELECTEDTEXT && CurrentFolder == "MOVIE")
      return m_media.loadSelectedMovie();
    return m_documents->perform(Event, Parameter, IntParameter, Action);
  }

private:
  std::unique_ptr<EventOperations> m_documents;
  lumivox::qw5::MediaArea& m_media;
};

} // namespace

std::unique_ptr<lumivox::qw5::MediaArea> TMainForm::makeMediaArea()
{
  return std::make_unique<lumivox::qw5::MediaArea>(lumivox::qw5::MediaContext{
      *MusicList, *MP3ListWin, *MP3InfoWin, *Input, *FileList, *WindowsMediaPlayer1, *Volume,
      CurrentFolder, CurrentExtension, ListOrder,
      [](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
      [this](const WideString& Message) { ShowDwellMessageW(Message); },
      [this] { ApplyVolume(); }});
}

std::unique_ptr<EventOperations>
TMainForm::withMediaFolders(std::unique_ptr<EventOperations> Documents)
{
  return std::make_unique<DocumentsWithMedia>(std::move(Documents), *m_media);
}

void TMainForm::loadMusicFiles()
{
  m_media->loadMusicFiles();
}
