/*
 * Scans the music folder into m_scanned and two maps sorted by artist and by title, which hold
 * positions in that vector. The visible list is drawn from one of the maps, and m_rows and
 * m_rowScanIndex run parallel to its rows, so a selected row leads to its file and a search hit to
 * its row. The user's own list is kept apart, as full paths in m_musicFiles, and is written to XML
 * and copied into the player's playlist. Events reach these steps through perform, while the
 * player reports back through two handlers. A rescan must be followed by a refill of the list,
 * because the row indexes refer to the scan.
 */
#include "qw5/media/MediaArea.h"

#include "controls/IntIniFileItem.h"
#include "controls/KqEditField.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/TntStdCtrls.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <system_error>

namespace lumivox::qw5 {

namespace {

constexpr const char* MusicListFile = "musiclist.xml";
constexpr int TopVolume = 4;

WideString fileNameOf(const std::filesystem::path& Path)
{
  return lumivox::fromUtf8(Path.filename().string());
}

// The text behind the last separator of a stored path.
WideString fileNamePart(const WideString& Path)
{
  // Backslash, slash and colon all count as separators, so "C:\Songs\a.mp3" and
  // "/home/Music/a.mp3" both give "a.mp3". A text with none of them comes back whole.
  const std::size_t Cut = Path.find_last_of(u"\\/:");
  return Cut == WideString::npos ? Path : Path.substr(Cut + 1);
}

bool isMp3(const std::filesystem::path& File)
{
  std::string Ext = File.extension().string();
  // The lambda takes unsigned char because toupper is undefined for negative values, which a plain
  // char of a non-ASCII name can have.
  std::transform(Ext.begin(), Ext.end(), Ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return Ext == ".MP3";
}

} // namespace

MediaArea::MediaArea(MediaContext Context) : m_context(std::move(Context))
{
  // Context has been moved from by now, so the body must use m_context.
  m_player = new lumivox::media::TMediaPlayer(&m_context.PlayerHost);
  m_player->Name = "MediaPlayer";
  m_player->SetParent(&m_context.PlayerHost);
  m_player->SetAlign(alClient);
  // Both handlers capture this, so the player must not outlive the area.
  m_player->OnCurrentItemChange = [this](TObject*, lumivox::media::MediaItemPtr) {
    currentItemChanged();
  };
  m_player->OnMediaError = [this](TObject*, const WideString& Message) { mediaError(Message); };
}

MediaArea::~MediaArea()
{
  // The window's controls outlive its areas: the player goes with the area,
  // before its host.
  m_player->Free();
}

// Events handled here return true even when the player's state leaves nothing to do, such as a
// pause while stopped. Unlisted events get the answer of askNotImplemented.
bool MediaArea::perform(Tevent Event, const AnsiString&, int, int)
{
  using lumivox::media::PlayState;
  auto& P = *m_player;
  const PlayState State = P.playState();
  switch (Event) {
  case eMUSICPLAY:
    // A paused song goes on with play, while a stopped or ready player starts its current item
    // through playItem. While a song is playing the event changes nothing.
    if (State == PlayState::Paused) {
      P.play();
    } else if (State == PlayState::Stopped || State == PlayState::Ready) {
      m_currentMedia = P.currentMedia();
      P.playItem(m_currentMedia);
    }
    return true;
  case eMUSICPAUSE:
    if (State == PlayState::Playing)
      P.pause();
    return true;
  case eMUSICSTOP:
    if (State == PlayState::Playing || State == PlayState::Paused)
      P.stop();
    return true;
  case eMUSICNEXT:
  case eMUSICPREVIOUS: {
    const bool Next = Event == eMUSICNEXT;
    // The stop comes before the availability check: when the player offers no such move, the song
    // that was playing stays stopped.
    if (State == PlayState::Playing)
      P.stop();
    if (P.isAvailable(Next ? "Next" : "Previous")) {
      Next ? P.next() : P.previous();
      m_currentMedia = P.currentMedia();
      P.setCurrentItem(m_currentMedia);
    }
    return true;
  }
  case eMUSICLOADLIST:
    loadListIntoPlayer();
    return true;
  case eMUSICVOLUMEUP:
    volumeStep(+1);
    return true;
  case eMUSICVOLUMEDOWN:
    volumeStep(-1);
    return true;
  case eMUSICMODIFYLIST:
  case eMUSICMODIFYLISTREMOVE:
    modifyMusicFiles(Event == eMUSICMODIFYLISTREMOVE);
    return true;
  case eMUSICSEARCHBYTITLE:
  case eMUSICSEARCHBYARTIST:
    search(Event == eMUSICSEARCHBYTITLE);
    return true;
  case eSORTMUSICARTISTATOZ:
  case eSORTMUSICARTISTZTOA:
  case eSORTMUSICTITLEATOZ:
  case eSORTMUSICTITLEZTOA:
    // This needs the four sort events to be consecutive in Tevent, in the order of these cases.
    // Artist A to Z then gives 6, Z to A 7, title A to Z 8 and Z to A 9, the numbers fillMusicList
    // tests.
    m_context.ListOrder = 6 + (Event - eSORTMUSICARTISTATOZ);
    fillMusicList();
    return true;
  // Unlike the music events, the video ones go straight to the player without looking at its
  // state.
  case eVIDEOPLAY:
    P.play();
    return true;
  case eVIDEOSTOP:
    P.stop();
    return true;
  case eVIDEOPAUSE:
    P.pause();
    return true;
  case eMUSICSHOWLIST:
  case eVIDEONEXT:
  case eVIDEOPREVIOUS:
    return true; // these succeed and do nothing
  default:
    return askNotImplemented();
  }
}

// ---- The music folder ---------------------------------------------------------------

std::filesystem::path MediaArea::musicFolder() const
{
  const std::filesystem::path Wanted = std::filesystem::current_path() / "Music";
  // If nothing is found the wanted path is returned all the same; opening it in buildMusicList
  // then sets the error code and the scan ends up empty.
  return lumivox::findExisting(Wanted).value_or(Wanted);
}

bool MediaArea::loadMusicFolder()
{
  buildMusicList();
  if (m_byArtist.empty()) {
    m_context.ShowMessage(m_context.Translate(69, u"No file found"));
    return false;
  }
  m_context.ListOrder = 6;
  fillMusicList();
  showMusicFiles(WideString());
  return true;
}

void MediaArea::buildMusicList()
{
  // The maps hold positions in m_scanned, so the three must be emptied and refilled together.
  m_scanned.clear();
  m_byArtist.clear();
  m_byTitle.clear();
  m_context.CurrentFolder = "MUSIC";
  m_context.CurrentExtension = "MP3";
  // Ordinary files ending in .mp3 in any capitals, not hidden; by name, so
  // that every scan finds them in one order.
  std::vector<std::filesystem::path> Files;
  std::error_code Ec;
  // The error code forms do not throw: a missing folder yields no files, and an error midway ends
  // the scan with the files found so far.
  for (std::filesystem::directory_iterator It(musicFolder(), Ec), End; !Ec && It != End;
       It.increment(Ec)) {
    const std::filesystem::path& File = It->path();
    const std::string Name = File.filename().string();
    // A separate error code, so that a failed type check skips this one file and does not end the
    // loop through Ec.
    std::error_code TypeEc;
    if (!Name.empty() && Name[0] != '.' && isMp3(File) && It->is_regular_file(TypeEc))
      Files.push_back(File);
  }
  std::sort(Files.begin(), Files.end());
  for (const auto& File : Files) {
    // A file whose tags cannot be read is listed by its name.
    const auto Item = m_player->mediaCollection().add(File);
    MusicItem M;
    M.FileName = fileNameOf(File);
    M.Author = Item->getItemInfo("Author");
    M.Title = Item->getItemInfo("Title");
    // An untagged "a.mp3" therefore shows that name as both artist and title, and is sorted and
    // searched under it.
    if (M.Author.empty())
      M.Author = M.FileName;
    if (M.Title.empty())
      M.Title = M.FileName;
    M.Path = File;
    m_scanned.push_back(M);
    // The maps store a position and not a pointer, because m_scanned may move its items as it
    // grows. size() - 1 is the item just added.
    m_byArtist.emplace(M.Author, m_scanned.size() - 1);
    m_byTitle.emplace(M.Title, m_scanned.size() - 1);
  }
}

void MediaArea::fillMusicList()
{
  TListItems& Items = *m_context.MusicList.Items();
  Items.BeginUpdate();
  Items.Clear();
  m_rows.clear();
  m_rowScanIndex.clear();
  if (!m_byArtist.empty()) {
    const int Order = m_context.ListOrder;
    const auto& Map = Order == 6 || Order == 7 ? m_byArtist : m_byTitle;
    const bool Reversed = Order == 7 || Order == 9;
    for (const auto& [Key, Index] : Map) {
      const MusicItem& M = m_scanned[Index];
      // Putting each row at the top turns the map's order round: A, B, C arrive in turn and end as
      // C, B, A. Equal keys are reversed as well.
      TListItem* Row = Reversed ? Items.Insert(0) : Items.Add();
      Row->SetCaption(lumivox::wideToAnsi(M.Author));
      Row->SubItems()->Add(lumivox::wideToAnsi(M.Title));
      Row->SubItems()->Add(lumivox::wideToAnsi(M.FileName));
      if (Reversed) {
        // m_rows and m_rowScanIndex must be filled at the same end as the control, since
        // modifyMusicFiles and search rely on row k being entry k in both.
        m_rows.insert(m_rows.begin(), M);
        m_rowScanIndex.insert(m_rowScanIndex.begin(), Index);
      } else {
        m_rows.push_back(M);
        m_rowScanIndex.push_back(Index);
      }
    }
  }
  Items.EndUpdate();
  // With the first row selected, adding or removing a song works at once; modifyMusicFiles does
  // nothing without a selection.
  if (Items.Count() > 0)
    m_context.MusicList.SetSelected(Items.Item(0));
}

bool MediaArea::containsText(const WideString& Text, const WideString& Pattern)
{
  if (Text.size() < Pattern.size())
    return false;
  // The copy taken by value leaves the caller's text alone. "Abba Gold" and "bba g" become "ABBA
  // GOLD" and "BBA G", found at position 1; letters outside a to z must match exactly.
  auto upper = [](WideString S) {
    for (char16_t& c : S)
      if (c >= u'a' && c <= u'z')
        c = static_cast<char16_t>(c - u'a' + u'A');
    return S;
  };
  return upper(Text).find(upper(Pattern)) != WideString::npos;
}

bool MediaArea::search(bool ByTitle)
{
  const AnsiString Typed = m_context.Input.GetText();
  // True for an empty input too. Such input must be kept out, because an empty pattern is
  // contained in any text and a single space in any text with a space.
  const bool Blank = Typed.find_first_not_of(' ') == AnsiString::npos;
  bool Found = false;
  if (m_context.CurrentFolder == "MUSIC" && !Blank) {
    const WideString Pattern = lumivox::ansiToWide(Typed);
    const auto& Map = ByTitle ? m_byTitle : m_byArtist;
    // The walk follows the map from A to Z and stops at the first match, so the same item is
    // chosen even when the list is shown from Z to A.
    for (const auto& [Key, Index] : Map) {
      const MusicItem& M = m_scanned[Index];
      if (!containsText(ByTitle ? M.Title : M.Author, Pattern))
        continue;
      // The row that shows this file, whatever order the list is in.
      const auto Row = std::find(m_rowScanIndex.begin(), m_rowScanIndex.end(), Index);
      if (Row != m_rowScanIndex.end()) {
        const int k = static_cast<int>(Row - m_rowScanIndex.begin());
        if (k < m_context.MusicList.Items()->Count()) {
          m_context.MusicList.SetSelected(m_context.MusicList.Items()->Item(k));
          Found = true;
        }
      }
      break;
    }
  }
  // The input is emptied whether or not something was found.
  m_context.Input.SetText(AnsiString());
  return Found;
}

bool MediaArea::showSelectedMusicEntry()
{
  // Cleared before the selection is looked at, so with no row selected the pane stays empty. A
  // MusicList caption is the artist, and that is the text shown.
  m_context.MP3InfoWin.Lines()->Clear();
  if (const TListItem* Row = m_context.MusicList.Selected())
    m_context.MP3InfoWin.Lines()->Add(lumivox::ansiToWide(Row->Caption()));
  return true;
}

// ---- The user's music list ----------------------------------------------------------

void MediaArea::showMusicFiles(const WideString& Name)
{
  TListItems& Items = *m_context.MP3ListWin.Items();
  Items.BeginUpdate();
  Items.Clear();
  TListItem* Chosen = nullptr;
  for (const WideString& Entry : m_musicFiles) {
    TListItem* Row = Items.Add();
    const WideString Caption = fileNamePart(Entry);
    Row->SetCaption(lumivox::wideToAnsi(Caption));
    // If two entries share a file name the later one wins, which is the right one after an
    // addition, as new entries go to the end. An empty Name selects nothing.
    if (!Name.empty() && Caption == Name)
      Chosen = Row;
  }
  Items.EndUpdate();
  if (Chosen) {
    m_context.MP3ListWin.SetSelected(Chosen);
    Chosen->MakeVisible(false);
  }
}

void MediaArea::infoLine(const WideString& Line)
{
  m_context.MP3InfoWin.Lines()->Add(Line);
}

void MediaArea::modifyMusicFiles(bool Remove)
{
  const TListItem* Selected = m_context.MusicList.Selected();
  if (!Selected)
    return; // nothing chosen: nothing to add or remove
  const int k = m_context.MusicList.Items()->IndexOf(Selected);
  // IndexOf may give -1, and k must be a valid position in m_rows before it is used below.
  if (k < 0 || k >= static_cast<int>(m_rows.size()))
    return;
  if (m_context.CurrentFolder != "MUSIC") {
    m_context.CurrentFolder = "MUSIC";
    m_context.CurrentExtension = "MP3";
  }
  const MusicItem& Row = m_rows[static_cast<std::size_t>(k)];
  // The full path is the identity of an entry. It is compared as text, so the same file stored
  // under a differently written folder counts as another entry.
  const WideString Path = lumivox::fromUtf8((musicFolder() / Row.Path.filename()).string());
  const auto Found = std::find(m_musicFiles.begin(), m_musicFiles.end(), Path);
  // Adding a song already listed or removing one that is not leaves m_musicFiles unchanged, but
  // the pane, the playlist and the file are still rewritten below.
  if (Remove && Found != m_musicFiles.end()) {
    m_musicFiles.erase(Found);
    showMusicFiles(WideString());
  } else if (!Remove && Found == m_musicFiles.end()) {
    m_musicFiles.push_back(Path);
    showMusicFiles(Row.FileName);
  }
  m_context.MP3InfoWin.Lines()->Clear();
  if (m_musicFiles.empty()) {
    infoLine(u"The music list is empty!");
    // The list was emptied: the file says so too, or the last entry would
    // come back at the next start.
    saveMusicFiles();
    return;
  }
  auto& Playlist = m_player->currentPlaylist();
  Playlist.clear();
  for (const WideString& Entry : m_musicFiles) {
    // After the loop m_currentMedia is the last entry; eMUSICPLAY takes it afresh from the player
    // before starting.
    m_currentMedia = m_player->mediaCollection().add(lumivox::toUtf8(Entry));
    Playlist.appendItem(m_currentMedia);
    infoLine(fileNamePart(Entry));
  }
  saveMusicFiles();
}

void MediaArea::loadListIntoPlayer()
{
  m_context.MP3InfoWin.Lines()->Clear();
  if (m_musicFiles.empty()) {
    infoLine(m_context.Translate(87, u"Music list is empty!"));
    return;
  }
  // Each load replaces the player's list: pressed twice, it plays every
  // song once.
  auto& Playlist = m_player->currentPlaylist();
  Playlist.clear();
  for (const WideString& Entry : m_musicFiles) {
    Playlist.appendItem(m_player->mediaCollection().add(lumivox::toUtf8(Entry)));
    infoLine(fileNamePart(Entry));
  }
  using lumivox::media::PlayState;
  const PlayState State = m_player->playState();
  // A playing or paused song is left alone. Otherwise the first entry becomes current, and item(0)
  // exists because an empty list has already returned.
  if (State == PlayState::Stopped || State == PlayState::Ready) {
    m_currentMedia = Playlist.item(0);
    m_player->setCurrentItem(m_currentMedia);
  }
}

void MediaArea::saveMusicFiles()
{
  lumivox::xml::Document Doc;
  // The root FILES gets one FILE child per entry, holding its full path. An empty list writes the
  // root alone, which loadMusicFiles reads back as an empty list.
  auto Root = Doc.createRoot("FILES");
  for (const WideString& Entry : m_musicFiles)
    Root.addChild("FILE").setText(Entry);
  // A failed save is reported and goes no further: the list in memory stays as it is and the
  // caller carries on.
  try {
    Doc.saveToFile(std::filesystem::current_path() / MusicListFile);
  } catch (const std::exception& E) {
    m_context.ShowMessage(u"The music list could not be saved: " + lumivox::fromUtf8(E.what()));
  }
}

void MediaArea::loadMusicFiles()
{
  // This fills m_musicFiles only. The names appear through showMusicFiles, and the player gets the
  // songs on eMUSICLOADLIST or after a change to the list.
  m_musicFiles.clear();
  std::error_code Ec;
  const auto File = std::filesystem::current_path() / MusicListFile;
  if (!std::filesystem::exists(File, Ec))
    return;
  try {
    const auto Doc = lumivox::xml::Document::loadFromFile(File.string());
    const auto Root = Doc.root();
    // Another root name counts as an empty list, without a message.
    if (!Root || Root.name() != "FILES")
      return;
    for (const auto& Child : Root.children()) {
      if (!Child.isElement())
        continue;
      const WideString Path = Child.text();
      // Entries whose file no longer exists are dropped here, and so vanish from the XML at the
      // next save. The error code form keeps one unreachable path from throwing and losing the
      // whole list.
      if (Path.size() > 1 && std::filesystem::is_regular_file(lumivox::toUtf8(Path), Ec))
        m_musicFiles.push_back(Path);
    }
  } catch (const std::exception& E) {
    // A damaged list is left as it is on the disk, for the user to see.
    m_musicFiles.clear();
    m_context.ShowMessage(u"The music list \"musiclist.xml\" cannot be read: " +
                          lumivox::fromUtf8(E.what()));
  }
}

// ---- The player ---------------------------------------------------------------------

void MediaArea::volumeStep(int By)
{
  const int Level = m_context.Volume.Default;
  // Each direction checks its own end, so 3 goes up to 4 and a further step up does nothing, while
  // a value above the top can still be stepped down.
  if ((By > 0 && Level >= TopVolume) || (By < 0 && Level <= 0))
    return;
  // The value must be set first, as ApplyVolume puts the stored Volume on the device.
  m_context.Volume.SetValue(Level + By);
  m_context.ApplyVolume();
}

void MediaArea::currentItemChanged()
{
  // A hidden pane or a missing item returns before the clear, so the old text stays. Otherwise the
  // details replace what stood there, such as the song names written by loadListIntoPlayer.
  if (!m_context.MP3InfoWin.Visible())
    return;
  const auto Item = m_player->currentMedia();
  if (!Item)
    return;
  m_context.MP3InfoWin.Lines()->Clear();
  for (const WideString& Line : {Item->name(), Item->getItemInfo("Author"),
                                 Item->getItemInfo("Title"), Item->durationString()})
    if (!Line.empty())
      infoLine(Line);
}

void MediaArea::mediaError(const WideString& Message)
{
  m_context.ShowMessage(u"This cannot be played: " + Message);
}

// ---- Video ----------------------------------------------------------------------------

bool MediaArea::loadSelectedMovie()
{
  const TListItem* Row = m_context.FileList.Selected();
  if (!Row)
    return true; // nothing chosen: nothing to load
  // CurrentFolder is relative to the working folder; if no existing match is found, the path is
  // used as written.
  const std::filesystem::path Folder =
      lumivox::findExisting(std::filesystem::current_path() / m_context.CurrentFolder)
          .value_or(std::filesystem::current_path() / m_context.CurrentFolder);
  m_currentMedia = m_player->mediaCollection().add(Folder / lumivox::mapPath(Row->Caption()));
  m_player->SetURL(m_currentMedia->sourceURL());
  // Stopping after SetURL leaves the movie loaded but not running, until eVIDEOPLAY starts it.
  m_player->stop();
  return true;
}

} // namespace lumivox::qw5
