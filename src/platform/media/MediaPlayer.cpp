#include "platform/media/MediaPlayer.h"

#include "platform/os/Audio.h"
#include "platform/os/Clock.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

namespace lumivox::media {

namespace {

constexpr UINT WM_MEDIA_ITEMCHANGE = WM_APP + 0x301;
constexpr UINT WM_MEDIA_ERROR = WM_APP + 0x302;

// The one sound format the pipeline hands over; it resamples what it plays.
constexpr int AudioRate = 44100;
constexpr int AudioChannels = 2;
// Longest waits on GStreamer from the GUI thread, in real time: the start of
// an item, and a decoder that has fallen behind.
constexpr GstClockTime PrerollWait = 3 * GST_SECOND;
constexpr GstClockTime StarvedWait = 200 * GST_MSECOND;
// Video frames decoded ahead of the one shown.
constexpr std::size_t VideoAhead = 8;

bool gstreamerReady(std::string& Error)
{
  static const std::string Failure = [] {
    GError* E = nullptr;
    if (gst_init_check(nullptr, nullptr, &E))
      return std::string();
    std::string Text = E ? E->message : "GStreamer cannot start";
    if (E)
      g_error_free(E);
    return Text;
  }();
  Error = Failure;
  return Failure.empty();
}

std::string fileUri(const std::filesystem::path& File)
{
  std::error_code Ec;
  const auto Absolute = std::filesystem::absolute(File, Ec);
  gchar* Uri = gst_filename_to_uri((Ec ? File : Absolute).c_str(), nullptr);
  std::string Text = Uri ? Uri : "";
  g_free(Uri);
  return Text;
}

struct VideoFrame {
  GstClockTime pts = GST_CLOCK_TIME_NONE;
  lumivox::Image picture;
};

} // namespace

// ---- Items, the collection and the playlist -------------------------------------------

MediaItem::MediaItem(std::filesystem::path File, MediaTags Tags)
    : m_file(std::move(File)), m_tags(std::move(Tags))
{
}

WideString MediaItem::name() const
{
  return m_tags.title.empty() ? fromUtf8(m_file.stem().string()) : m_tags.title;
}

WideString MediaItem::sourceURL() const
{
  return fromUtf8(m_file.string());
}

WideString MediaItem::getItemInfo(std::string_view Attribute) const
{
  if (Attribute == "Title")
    return m_tags.title;
  if (Attribute == "Author")
    return m_tags.artist;
  if (Attribute == "Album")
    return m_tags.album;
  if (Attribute == "Genre")
    return m_tags.genre;
  return {};
}

MediaItemPtr MediaCollection::add(const std::filesystem::path& File)
{
  return std::make_shared<MediaItem>(File, readTags(File));
}

void Playlist::clear()
{
  m_items.clear();
  m_player.playlistChanged(true);
}

void Playlist::appendItem(MediaItemPtr Item)
{
  if (!Item)
    return;
  m_items.push_back(std::move(Item));
  m_player.playlistChanged(false);
}

MediaItemPtr Playlist::item(int Index) const
{
  return Index >= 0 && Index < count() ? m_items[static_cast<std::size_t>(Index)] : nullptr;
}

int Playlist::indexOf(const MediaItemPtr& Item) const
{
  const auto I = std::find(m_items.begin(), m_items.end(), Item);
  return I == m_items.end() ? -1 : static_cast<int>(I - m_items.begin());
}

// ---- The pipeline ----------------------------------------------------------------------

// One playbin for the player's life; each item is a new uri on it.
struct TMediaPlayer::Engine {
  GstElement* pipeline = nullptr;
  GstElement* audioSink = nullptr;
  GstElement* videoSink = nullptr;
  GstBus* bus = nullptr;
  std::string error;      // why there is no pipeline
  std::string startError; // why the item did not start

  bool prerolled = false;
  bool hasAudio = false;
  bool silent = false; // no sound device for a film: its sound is dropped
  bool hasVideo = false;
  bool ended = false; // the pipeline reached its end of stream

  std::unique_ptr<AudioStream> stream;
  // What was written last and may not have played yet: a pause takes it
  // back from the device and gives it again on play.
  std::vector<std::int16_t> recent;
  std::vector<std::int16_t> held;
  std::deque<VideoFrame> video;
  // The media time of the sound: the time of the first sample written and
  // the frames the stream had played then.
  GstClockTime audioBase = GST_CLOCK_TIME_NONE;
  std::int64_t playedAtBase = 0;
  // Without sound the video runs on the process clock.
  std::int64_t clockRunUs = 0;    // played before the last start
  std::int64_t clockStartUs = -1; // -1 while not running

  Engine()
  {
    if (!gstreamerReady(error))
      return;
    pipeline = gst_element_factory_make("playbin", nullptr);
    audioSink = gst_element_factory_make("appsink", nullptr);
    videoSink = gst_element_factory_make("appsink", nullptr);
    if (!pipeline || !audioSink || !videoSink) {
      error = "GStreamer has no playbin or appsink";
      for (GstElement* E : {pipeline, audioSink, videoSink})
        if (E)
          gst_object_unref(E);
      pipeline = audioSink = videoSink = nullptr;
      return;
    }
    GstCaps* AudioCaps = gst_caps_new_simple(
        "audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
        "rate", G_TYPE_INT, AudioRate, "channels", G_TYPE_INT, AudioChannels, nullptr);
    GstCaps* VideoCaps =
        gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRA", nullptr);
    // The sinks hand over as fast as they are asked; the GUI thread paces.
    g_object_set(audioSink, "caps", AudioCaps, "sync", FALSE, "max-buffers", 32u, nullptr);
    g_object_set(videoSink, "caps", VideoCaps, "sync", FALSE, "max-buffers", 4u, nullptr);
    gst_caps_unref(AudioCaps);
    gst_caps_unref(VideoCaps);
    // Sound and picture; no subtitles, no visualisation.
    g_object_set(pipeline, "audio-sink", audioSink, "video-sink", videoSink, "flags", 0x3, nullptr);
    gst_object_ref(audioSink);
    gst_object_ref(videoSink);
    bus = gst_element_get_bus(pipeline);
  }
  ~Engine()
  {
    if (!pipeline)
      return;
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(audioSink);
    gst_object_unref(videoSink);
    gst_object_unref(pipeline);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void reset()
  {
    if (pipeline) {
      gst_element_set_state(pipeline, GST_STATE_NULL);
      gst_bus_set_flushing(bus, TRUE);
      gst_bus_set_flushing(bus, FALSE);
    }
    prerolled = hasAudio = hasVideo = ended = silent = false;
    startError.clear();
    closeStream();
    recent.clear();
    held.clear();
    video.clear();
    audioBase = GST_CLOCK_TIME_NONE;
    playedAtBase = 0;
    clockRunUs = 0;
    clockStartUs = -1;
  }

  void closeStream()
  {
    if (stream) {
      stream->clear();
      stream.reset();
    }
  }

  // False with the reason when the item cannot even be started.
  bool start(const std::filesystem::path& File, std::string& Why)
  {
    reset();
    Why.clear();
    if (!pipeline) {
      Why = error;
      return false;
    }
    const std::string Uri = fileUri(File);
    g_object_set(pipeline, "uri", Uri.c_str(), nullptr);
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      if (!drainBus(Why))
        Why = "the file cannot be played";
      return false;
    }
    return true;
  }

  void pause()
  {
    if (stream) {
      const std::size_t Pending = stream->pendingFrames() * AudioChannels;
      const std::size_t Keep = std::min(Pending, recent.size());
      held.assign(recent.end() - static_cast<std::ptrdiff_t>(Keep), recent.end());
      stream->clear();
    }
    recent.clear();
    stopClock();
    if (pipeline)
      gst_element_set_state(pipeline, GST_STATE_PAUSED);
  }

  void resume()
  {
    if (pipeline)
      gst_element_set_state(pipeline, GST_STATE_PLAYING);
    if (stream && !held.empty()) {
      write(held.data(), held.size() / AudioChannels);
      held.clear();
    }
  }

  void startClock()
  {
    if (clockStartUs < 0)
      clockStartUs = processClock().nowUs();
  }
  void stopClock()
  {
    if (clockStartUs >= 0)
      clockRunUs += processClock().nowUs() - clockStartUs;
    clockStartUs = -1;
  }

  // Where the playing has got to, on the sound when there is sound.
  GstClockTime mediaTime()
  {
    if (hasAudio) {
      if (!stream || audioBase == GST_CLOCK_TIME_NONE)
        return 0;
      const std::int64_t Played = stream->playedFrames() - playedAtBase;
      return audioBase +
             gst_util_uint64_scale(static_cast<guint64>(std::max<std::int64_t>(0, Played)),
                                   GST_SECOND, AudioRate);
    }
    std::int64_t Us = clockRunUs;
    if (clockStartUs >= 0)
      Us += processClock().nowUs() - clockStartUs;
    return static_cast<GstClockTime>(Us) * GST_USECOND;
  }

  void write(const std::int16_t* Samples, std::size_t Frames)
  {
    stream->write(Samples, Frames);
    recent.insert(recent.end(), Samples, Samples + Frames * AudioChannels);
    const std::size_t Limit = static_cast<std::size_t>(AudioRate) * AudioChannels;
    if (recent.size() > Limit)
      recent.erase(recent.begin(), recent.end() - static_cast<std::ptrdiff_t>(Limit));
  }

  // One message of the bus; true for an error, with its text in Why.
  bool take(GstMessage* M, std::string& Why)
  {
    bool Error = false;
    switch (GST_MESSAGE_TYPE(M)) {
    case GST_MESSAGE_ERROR: {
      GError* E = nullptr;
      gst_message_parse_error(M, &E, nullptr);
      Why = E && E->message ? E->message : "the file cannot be played";
      if (E)
        g_error_free(E);
      Error = true;
      break;
    }
    case GST_MESSAGE_EOS:
      ended = true;
      break;
    case GST_MESSAGE_ASYNC_DONE:
      if (!prerolled) {
        prerolled = true;
        gint Audio = 0;
        gint Video = 0;
        g_object_get(pipeline, "n-audio", &Audio, "n-video", &Video, nullptr);
        hasAudio = Audio > 0;
        hasVideo = Video > 0;
      }
      break;
    default:
      break;
    }
    gst_message_unref(M);
    return Error;
  }

  // Every message waiting on the bus; true on an error.
  bool drainBus(std::string& Why)
  {
    bool Error = false;
    while (GstMessage* M = gst_bus_pop(bus))
      Error = take(M, Why) || Error;
    return Error;
  }

  // Waits (bounded) for the start of the item: then it is known whether it
  // has sound and picture. False with the reason on an error.
  bool awaitPreroll(std::string& Why)
  {
    while (!prerolled && !ended) {
      GstMessage* M = gst_bus_timed_pop_filtered(
          bus, PrerollWait,
          static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR |
                                      GST_MESSAGE_EOS));
      if (!M) {
        Why = "the file did not start";
        return false;
      }
      if (take(M, Why))
        return false;
    }
    return true;
  }
};

// ---- The control -----------------------------------------------------------------------

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TWinControl(AOwner)
{
  SetColor(clBlack);
  m_timer = new TTimer(this);
  m_timer->SetEnabled(false);
  m_timer->SetInterval(TickMs);
  m_timer->OnTimer = [this](TObject*) { tick(); };
}

TMediaPlayer::~TMediaPlayer() = default;

MediaItemPtr TMediaPlayer::currentMedia() const
{
  return m_playlist.item(m_current);
}

void TMediaPlayer::SetURL(const WideString& File)
{
  m_url = File;
  halt(PlayState::Undefined);
  m_playlist.clear();
  m_playlist.appendItem(m_collection.add(toUtf8(File)));
  if (AutoStart)
    startCurrent();
}

void TMediaPlayer::makeCurrent(int Index)
{
  m_current = Index;
  m_changes.push_back(currentMedia());
  Application->post(this, WM_MEDIA_ITEMCHANGE, 0, 0);
}

void TMediaPlayer::playlistChanged(bool Cleared)
{
  if (Cleared) {
    halt(PlayState::Undefined);
    m_current = -1;
    return;
  }
  if (m_current < 0) {
    m_state = PlayState::Ready;
    makeCurrent(0);
  }
}

// GStreamer starts with the first item played: a run that plays nothing
// neither waits for it nor has it write its plugin cache.
TMediaPlayer::Engine& TMediaPlayer::engine()
{
  if (!m_engine)
    m_engine = std::make_unique<Engine>();
  return *m_engine;
}

void TMediaPlayer::play()
{
  if (m_state == PlayState::Paused) {
    engine().resume();
    if (!engine().hasAudio)
      engine().startClock();
    m_state = PlayState::Playing;
    m_timer->SetEnabled(true);
    return;
  }
  if (m_state == PlayState::Playing || !currentMedia())
    return;
  startCurrent();
}

void TMediaPlayer::startCurrent()
{
  const MediaItemPtr Item = currentMedia();
  if (!Item)
    return;
  // A start that fails is told from the loop, as every other failure is:
  // a player stopped at once never tells it.
  Engine& E = engine();
  if (!E.start(Item->file(), E.startError) && E.startError.empty())
    E.startError = "the file cannot be played";
  m_state = PlayState::Playing;
  m_timer->SetEnabled(true);
}

void TMediaPlayer::pause()
{
  if (m_state != PlayState::Playing)
    return;
  engine().pause();
  m_state = PlayState::Paused;
}

void TMediaPlayer::stop()
{
  if (m_state == PlayState::Playing || m_state == PlayState::Paused || m_state == PlayState::Ready)
    halt(PlayState::Stopped);
}

void TMediaPlayer::halt(PlayState State)
{
  m_timer->SetEnabled(false);
  if (m_engine)
    m_engine->reset();
  m_state = State;
  if (!m_frame.empty()) {
    m_frame = lumivox::Image();
    Invalidate();
  }
}

void TMediaPlayer::next()
{
  if (!isAvailable("Next"))
    return;
  const bool WasPlaying = m_state == PlayState::Playing;
  halt(m_state == PlayState::Ready ? PlayState::Ready : PlayState::Stopped);
  makeCurrent(m_current + 1);
  if (WasPlaying)
    startCurrent();
}

void TMediaPlayer::previous()
{
  if (!isAvailable("Previous"))
    return;
  const bool WasPlaying = m_state == PlayState::Playing;
  halt(m_state == PlayState::Ready ? PlayState::Ready : PlayState::Stopped);
  makeCurrent(m_current - 1);
  if (WasPlaying)
    startCurrent();
}

bool TMediaPlayer::isAvailable(std::string_view Name) const
{
  if (Name == "Next")
    return m_current >= 0 && m_current + 1 < m_playlist.count();
  if (Name == "Previous")
    return m_current > 0;
  if (Name == "Play")
    return currentMedia() != nullptr && m_state != PlayState::Playing;
  if (Name == "Pause")
    return m_state == PlayState::Playing;
  if (Name == "Stop")
    return m_state == PlayState::Playing || m_state == PlayState::Paused;
  return false;
}

void TMediaPlayer::setCurrentItem(const MediaItemPtr& Item)
{
  const int Index = m_playlist.indexOf(Item);
  if (Index < 0)
    return;
  if (Index != m_current) {
    halt(m_state == PlayState::Ready ? PlayState::Ready : PlayState::Stopped);
    makeCurrent(Index);
  }
  if (AutoStart && m_state != PlayState::Playing)
    play();
}

void TMediaPlayer::playItem(const MediaItemPtr& Item)
{
  const int Index = m_playlist.indexOf(Item);
  if (Index < 0)
    return;
  if (Index != m_current) {
    halt(PlayState::Stopped);
    makeCurrent(Index);
  }
  if (m_state != PlayState::Playing)
    play();
}

void TMediaPlayer::fail(const WideString& Message)
{
  const MediaItemPtr Item = currentMedia();
  WideString Text = Message;
  if (Item)
    Text = fromUtf8(Item->file().filename().string()) + u": " + Message;
  m_errors.push_back(Text);
  Application->post(this, WM_MEDIA_ERROR, 0, 0);
}

// Takes what GStreamer made since the last tick: the messages of its bus,
// sound up to the lead, and the picture due now.
void TMediaPlayer::tick()
{
  if (m_inTick || m_state != PlayState::Playing)
    return;
  m_inTick = true;
  Engine& E = engine();
  std::string Why = E.startError;
  if (!Why.empty() || !E.awaitPreroll(Why) || E.drainBus(Why)) {
    halt(PlayState::Stopped);
    fail(fromUtf8(Why));
    m_inTick = false;
    return;
  }

  // Sound: keep the lead filled.
  if (E.hasAudio) {
    if (!E.stream) {
      std::string OpenError;
      E.stream = audioDriver().open(AudioFormat{AudioRate, AudioChannels}, OpenError);
      if (!E.stream && E.hasVideo) {
        // A film is still worth seeing: its picture runs on the clock.
        E.hasAudio = false;
        E.silent = true;
      } else if (!E.stream) {
        halt(PlayState::Stopped);
        fail(u"no sound device: " + fromUtf8(OpenError));
        m_inTick = false;
        return;
      }
    }
  }
  if (E.silent) {
    // The sound nobody hears is taken away, so the picture is not held up.
    while (GstSample* S = gst_app_sink_try_pull_sample(GST_APP_SINK(E.audioSink), 0))
      gst_sample_unref(S);
  }
  if (E.hasAudio) {
    const std::size_t Lead = static_cast<std::size_t>(AudioRate) * AudioLeadMs / 1000;
    while (E.stream->pendingFrames() < Lead && !gst_app_sink_is_eos(GST_APP_SINK(E.audioSink))) {
      // A decoder that fell behind is waited for, briefly, rather than
      // leaving a gap.
      const GstClockTime Wait = E.stream->pendingFrames() < Lead / 2 ? StarvedWait : 0;
      GstSample* S = gst_app_sink_try_pull_sample(GST_APP_SINK(E.audioSink), Wait);
      if (!S)
        break;
      GstBuffer* B = gst_sample_get_buffer(S);
      GstMapInfo Map;
      if (B && gst_buffer_map(B, &Map, GST_MAP_READ)) {
        if (E.audioBase == GST_CLOCK_TIME_NONE) {
          E.audioBase = GST_BUFFER_PTS_IS_VALID(B) ? GST_BUFFER_PTS(B) : 0;
          E.playedAtBase =
              E.stream->playedFrames() + static_cast<std::int64_t>(E.stream->pendingFrames());
        }
        const std::size_t Frames = Map.size / (sizeof(std::int16_t) * AudioChannels);
        E.write(reinterpret_cast<const std::int16_t*>(Map.data), Frames);
        gst_buffer_unmap(B, &Map);
      }
      gst_sample_unref(S);
    }
  }

  // Picture: the newest frame whose time has come.
  if (E.hasVideo) {
    E.startClock();
    while (E.video.size() < VideoAhead && !gst_app_sink_is_eos(GST_APP_SINK(E.videoSink))) {
      const GstClockTime Wait = E.video.empty() ? StarvedWait : 0;
      GstSample* S = gst_app_sink_try_pull_sample(GST_APP_SINK(E.videoSink), Wait);
      if (!S)
        break;
      GstVideoInfo Info;
      GstBuffer* B = gst_sample_get_buffer(S);
      GstCaps* Caps = gst_sample_get_caps(S);
      GstVideoFrame Frame;
      if (B && Caps && gst_video_info_from_caps(&Info, Caps) &&
          gst_video_frame_map(&Frame, &Info, B, GST_MAP_READ)) {
        VideoFrame F;
        F.pts = GST_BUFFER_PTS_IS_VALID(B) ? GST_BUFFER_PTS(B) : 0;
        const int W = GST_VIDEO_FRAME_WIDTH(&Frame);
        const int H = GST_VIDEO_FRAME_HEIGHT(&Frame);
        F.picture = lumivox::Image(W, H, clBlack);
        const auto* Src = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&Frame, 0));
        const int Stride = GST_VIDEO_FRAME_PLANE_STRIDE(&Frame, 0);
        for (int y = 0; y < H; ++y) {
          std::uint32_t* Row = F.picture.data() + static_cast<std::ptrdiff_t>(y) * W;
          std::memcpy(Row, Src + static_cast<std::ptrdiff_t>(y) * Stride,
                      static_cast<std::size_t>(W) * 4);
          for (int x = 0; x < W; ++x)
            Row[x] |= 0xFF000000u; // opaque, whatever the decoder left there
        }
        gst_video_frame_unmap(&Frame);
        E.video.push_back(std::move(F));
      }
      gst_sample_unref(S);
    }
    const GstClockTime Now = E.mediaTime();
    bool Shown = false;
    while (!E.video.empty() && E.video.front().pts <= Now) {
      m_frame = std::move(E.video.front().picture);
      E.video.pop_front();
      Shown = true;
    }
    if (Shown)
      Invalidate();
  }

  const bool SoundDone = !E.hasAudio || (gst_app_sink_is_eos(GST_APP_SINK(E.audioSink)) &&
                                         (!E.stream || E.stream->pendingFrames() == 0));
  const bool PictureDone =
      !E.hasVideo || (gst_app_sink_is_eos(GST_APP_SINK(E.videoSink)) && E.video.empty());
  // The sinks' own end (the bus may tell it a moment later).
  if ((E.ended || E.prerolled) && SoundDone && PictureDone)
    itemEnded();
  m_inTick = false;
}

// The end of an item: the next one plays; after the last the player stops.
void TMediaPlayer::itemEnded()
{
  if (m_current + 1 < m_playlist.count()) {
    engine().reset();
    makeCurrent(m_current + 1);
    startCurrent();
    return;
  }
  halt(PlayState::Stopped);
}

void TMediaPlayer::Paint(TCanvas& Canvas)
{
  const TRect Client = ClientRect();
  Canvas.Brush.Color = clBlack;
  Canvas.Brush.Style = bsSolid;
  Canvas.FillRect(Client);
  // The picture goes where it is seen: a host may hang the control lower than
  // its own host shows (room for a control bar this player does not have).
  TRect Seen = Client;
  for (const TWinControl* P = Parent(); P; P = P->Parent()) {
    const TPoint Origin = ScreenToClient(P->ClientToScreen(TPoint(0, 0)));
    Seen = IntersectRect(
        Seen, TRect(Origin.X, Origin.Y, Origin.X + P->ClientWidth(), Origin.Y + P->ClientHeight()));
  }
  if (m_frame.empty() || Seen.Width() <= 0 || Seen.Height() <= 0)
    return;
  // Stretched to fit, its shape kept.
  const double Scale = std::min(static_cast<double>(Seen.Width()) / m_frame.width(),
                                static_cast<double>(Seen.Height()) / m_frame.height());
  const int W = std::max(1, static_cast<int>(m_frame.width() * Scale));
  const int H = std::max(1, static_cast<int>(m_frame.height() * Scale));
  const int X = Seen.Left + (Seen.Width() - W) / 2;
  const int Y = Seen.Top + (Seen.Height() - H) / 2;
  Canvas.StretchDraw(TRect(X, Y, X + W, Y + H), m_frame);
}

void TMediaPlayer::Dispatch(TMessage& Message)
{
  if (Message.Msg == WM_MEDIA_ITEMCHANGE) {
    if (m_changes.empty())
      return;
    const MediaItemPtr Item = m_changes.front();
    m_changes.pop_front();
    if (OnCurrentItemChange)
      OnCurrentItemChange(this, Item);
    return;
  }
  if (Message.Msg == WM_MEDIA_ERROR) {
    if (m_errors.empty())
      return;
    const WideString Text = m_errors.front();
    m_errors.pop_front();
    if (OnMediaError)
      OnMediaError(this, Text);
    return;
  }
  TWinControl::Dispatch(Message);
}

} // namespace lumivox::media
