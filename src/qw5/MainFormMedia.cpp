// The media area made with the window, and the folder events it shares with
// the documents: listing the folder "MUSIC", and opening the selected entry
// of the music list or of a listed movie. The documents own the folder shown
// and the list's order; the media work on them.
#include "qw5/QwUnit.h"

#include "platform/vcl/ExtCtrls.h"
#include "qw5/Translation.h"
#include "qw5/documents/DocumentsArea.h"
#include "qw5/media/MediaArea.h"

std::unique_ptr<lumivox::qw5::MediaArea> TMainForm::makeMediaArea()
{
  return std::make_unique<lumivox::qw5::MediaArea>(lumivox::qw5::MediaContext{
      *MusicList, *MP3ListWin, *MP3InfoWin, *Input, *FileList, *WindowsMediaPlayer1, *Volume,
      m_documents->CurrentFolder, m_documents->CurrentExtension, m_documents->ListOrder,
      [](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
      [this](const WideString& Message) { ShowDwellMessageW(Message); },
      [this] { ApplyVolume(); }});
}

bool TMainForm::mediaBranch(Tevent Event, const AnsiString& Folder)
{
  if (Event == eLOADFILELIST)
    return m_media->loadMusicFolder();
  return Folder == "MUSIC" ? m_media->showSelectedMusicEntry() : m_media->loadSelectedMovie();
}

void TMainForm::loadMusicFiles()
{
  m_media->loadMusicFiles();
}
