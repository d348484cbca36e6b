#pragma once
#include "platform/media/MediaPlayer.h"
#include "platform/vcl/Strings.h"
#include "qw5/area/EventOperations.h"

#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class TIntIniFileItem;
class TKqEditField;
class TTntListView;
class TTntMemo;
class TWinControl;

namespace lumivox::qw5 {

// What the music and video work on, handed by the main window.
struct MediaContext {
  TTntListView& MusicList;  // Artist, Title, FileName
  TTntListView& MP3ListWin; // the user's music list
  TTntMemo& MP3InfoWin;     // what plays now
  TKqEditField& Input;      // search text
  TTntListView& FileList;   // the listed movies
  TWinControl& PlayerHost;  // the player fills it
  TIntIniFileItem& Volume;  // 0 … 4
  // The folder the lists show (relative to the working folder), its
  // extension and the order of the list: shared with the file lists.
  AnsiString& CurrentFolder;
  AnsiString& CurrentExtension;
  int& ListOrder;
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<void(const WideString& Message)> ShowMessage; // dwelled away
  std::function<void()> ApplyVolume;                          // puts Volume on the device
};

// One file of the music folder.
struct MusicItem {
  double Date = 0; // nothing reads it
  WideString FileName;
  WideString Title;  // or the file name
  WideString Author; // or the file name
  std::filesystem::path Path;
};

// Music and video: the scan of the music folder with its lists, sorts and
// searches, the user's music list ("musiclist.xml") handed to the player,
// the play controls, the volume, the information pane, and the movies of the
// file list played in the video panel.
class MediaArea : public EventOperations {
public:
  explicit MediaArea(MediaContext Context);
  ~MediaArea() override;

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // The "MUSIC" branch of listing a folder: scans and shows the music.
  bool loadMusicFolder();
  // The music and movie branches of opening the selected entry.
  bool showSelectedMusicEntry();
  bool loadSelectedMovie();
  // Reads "musiclist.xml" (at start).
  void loadMusicFiles();

  lumivox::media::TMediaPlayer& player() { return *m_player; }
  const std::vector<WideString>& musicFiles() const { return m_musicFiles; }
  const std::vector<MusicItem>& shownMusic() const { return m_rows; }

  // Containment without regard to the capitals of a to z.
  static bool containsText(const WideString& Text, const WideString& Pattern);

private:
  void buildMusicList();
  void fillMusicList();
  void showMusicFiles(const WideString& Name);
  bool search(bool ByTitle);
  void modifyMusicFiles(bool Remove);
  void loadListIntoPlayer();
  void saveMusicFiles();
  std::filesystem::path musicFolder() const;
  void currentItemChanged();
  void mediaError(const WideString& Message);
  void infoLine(const WideString& Line);
  void volumeStep(int By);

  MediaContext m_context;
  lumivox::media::TMediaPlayer* m_player = nullptr;
  // The scan: the files, and their order by artist and by title (ties in
  // the order of the scan).
  std::vector<MusicItem> m_scanned;
  std::multimap<WideString, std::size_t> m_byArtist;
  std::multimap<WideString, std::size_t> m_byTitle;
  // What MusicList shows, row by row.
  std::vector<MusicItem> m_rows;
  std::vector<std::size_t> m_rowScanIndex;
  std::vector<WideString> m_musicFiles;
  lumivox::media::MediaItemPtr m_currentMedia;
};

} // namespace lumivox::qw5
