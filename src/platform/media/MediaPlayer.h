#pragma once
#include "platform/media/MediaTags.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/WinControl.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TTimer;

// The media player control: a media collection that hands out items with
// their tags, the current playlist, play controls and the picture of a
// video. GStreamer's playbin plays; its sound comes back to this control and
// leaves through the program's own audio stream, so the volume level in
// force (and a test's recording driver) applies to it; video frames come
// back as pictures the control paints. GStreamer's threads touch nothing
// but GStreamer: the control takes what they made from a timer on the GUI
// thread, and its events are posted into the message loop.
namespace lumivox::media {

enum class PlayState {
  Undefined = 0, // nothing to play
  Stopped = 1,
  Paused = 2,
  Playing = 3,
  Ready = 10, // an item is current and has not been played
};

// One media file. Its tags are read when the collection hands it out.
class MediaItem {
public:
  MediaItem(std::filesystem::path File, MediaTags Tags);

  // The title, or the file name without its extension when there is none.
  WideString name() const;
  WideString durationString() const { return durationText(m_tags.seconds); }
  // The full path.
  WideString sourceURL() const;
  // "Title", "Author", "Album", "Genre"; empty for an attribute the file
  // lacks or one of another name.
  WideString getItemInfo(std::string_view Attribute) const;
  const std::filesystem::path& file() const { return m_file; }

private:
  std::filesystem::path m_file;
  MediaTags m_tags;
};
using MediaItemPtr = std::shared_ptr<MediaItem>;

class MediaCollection {
public:
  // The item of a file, its tags read now. A missing or unreadable file is
  // an item without tags: playing it reports the error.
  MediaItemPtr add(const std::filesystem::path& File);
};

class TMediaPlayer;

// The items the player plays, in order.
class Playlist {
public:
  explicit Playlist(TMediaPlayer& Player) : m_player(Player) {}
  // Stops the player and empties the list.
  void clear();
  void appendItem(MediaItemPtr Item);
  // Null outside 0 .. count() - 1.
  MediaItemPtr item(int Index) const;
  int count() const { return static_cast<int>(m_items.size()); }
  int indexOf(const MediaItemPtr& Item) const;

private:
  TMediaPlayer& m_player;
  std::vector<MediaItemPtr> m_items;
};

class TMediaPlayer : public TWinControl {
public:
  explicit TMediaPlayer(TComponent* AOwner);
  ~TMediaPlayer() override;

  // Setting the URL or the current item starts it at once.
  bool AutoStart = true;

  PlayState playState() const { return m_state; }
  // The current item; null when the playlist is empty.
  MediaItemPtr currentMedia() const;
  MediaCollection& mediaCollection() { return m_collection; }
  Playlist& currentPlaylist() { return m_playlist; }
  // A new playlist of that file alone.
  void SetURL(const WideString& File);
  WideString URL() const { return m_url; }

  // ---- Controls ------------------------------------------------------------

  // The current item from its start, or on from where it was paused.
  void play();
  void pause();
  // Back to the start of the current item; the picture goes black.
  void stop();
  // The item after (before) the current one; a playing player plays it.
  void next();
  void previous();
  // "Next", "Previous", "Play", "Pause", "Stop".
  bool isAvailable(std::string_view Name) const;
  // Makes an item of the playlist current (with AutoStart it plays); an item
  // not in the playlist changes nothing.
  void setCurrentItem(const MediaItemPtr& Item);
  void playItem(const MediaItemPtr& Item);

  // ---- Events (posted; they run from the message loop) --------------------

  // Item is the one that became current.
  std::function<void(TObject* Sender, MediaItemPtr Item)> OnCurrentItemChange;
  // GStreamer could not play an item: a damaged file, a missing decoder, no
  // sound device. The player has stopped.
  std::function<void(TObject* Sender, const WideString& Message)> OnMediaError;

  // ---- The picture -----------------------------------------------------------

  // The video frame shown now; empty when none.
  const lumivox::Image& frame() const { return m_frame; }

  // Ms of sound handed to the audio stream ahead of what it played.
  static constexpr int AudioLeadMs = 200;
  // Interval of the timer that takes sound, pictures and messages.
  static constexpr int TickMs = 20;

protected:
  void Paint(TCanvas& Canvas) override;
  void Dispatch(TMessage& Message) override;

private:
  friend class Playlist;
  struct Engine;
  void playlistChanged(bool Cleared);
  void startCurrent();
  void halt(PlayState State);
  void makeCurrent(int Index);
  void tick();
  void itemEnded();
  void fail(const WideString& Message);
  Engine& engine();

  std::unique_ptr<Engine> m_engine;
  MediaCollection m_collection;
  Playlist m_playlist{*this};
  int m_current = -1;
  PlayState m_state = PlayState::Undefined;
  WideString m_url;
  lumivox::Image m_frame;
  // Posted, not yet delivered.
  std::deque<MediaItemPtr> m_changes;
  std::deque<WideString> m_errors;
  TTimer* m_timer = nullptr;
  bool m_inTick = false;
};

} // namespace lumivox::media
