#pragma once
#include "MediaFiles.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEditField.h"
#include "platform/media/MediaPlayer.h"
#include "platform/os/Audio.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/TntStdCtrls.h"
#include "platform/xml/XmlDocument.h"
#include "qw5/PressTestSupport.h"
#include "qw5/documents/DocumentsArea.h"
#include "qw5/media/MediaArea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace lumivox::test {

// The main window over a grid of 200 x 200 cells with its sound going to a
// recording driver on the desk's clock, at the level of its Volume setting.
struct MediaBench {
  MediaBench() : audio(desk.clock()), previous(setAudioDriver(&audio)), p(desk)
  {
    p.form->ApplyVolume();
  }
  ~MediaBench()
  {
    p.form->Free();
    p.form = nullptr;
    setAudioGain(1, 1);
    setAudioDriver(previous);
  }

  // Shows the window on state 0 with dwell selection on.
  void show()
  {
    p.form->DwellTime->SetValue(600);
    EXPECT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
    p.show();
  }

  lumivox::qw5::MediaArea& media() { return p.form->media(); }
  lumivox::media::TMediaPlayer& player() { return media().player(); }
  std::filesystem::path work() const { return p.folders.work(); }
  std::filesystem::path musicFolder() const
  {
    std::filesystem::create_directories(work() / "Music");
    return work() / "Music";
  }

  // The rows of a list view: each row's columns joined by "|".
  static std::vector<std::string> rows(TListView* List)
  {
    std::vector<std::string> Out;
    for (int i = 0; i < List->Items()->Count(); ++i) {
      TListItem* Row = List->Items()->Item(i);
      std::string Text = Row->Caption();
      for (int c = 0; c < Row->SubItems()->Count(); ++c)
        Text += "|" + Row->SubItems()->Get(c);
      Out.push_back(Text);
    }
    return Out;
  }
  static std::vector<std::string> lines(TTntMemo* Memo)
  {
    std::vector<std::string> Out;
    for (int i = 0; i < Memo->Lines()->Count(); ++i)
      Out.push_back(toUtf8(Memo->Lines()->Get(i)));
    return Out;
  }
  static std::string selected(TListView* List)
  {
    return List->Selected()
               ? List->Selected()->Caption() + "|" + List->Selected()->SubItems()->Get(0)
               : "(none)";
  }

  // The peak of the left channel of what played from frame From on.
  int peak(std::size_t From, std::size_t To = SIZE_MAX) const
  {
    const auto All = audio.allSamples();
    int Peak = 0;
    for (std::size_t i = From * 2; i < std::min(All.size(), To * 2); i += 2)
      Peak = std::max(Peak, std::abs(static_cast<int>(All[i])));
    return Peak;
  }
  std::size_t framesPlayed() const { return audio.allSamples().size() / 2; }

  bool perform(Tevent Event, const AnsiString& Parameter = "")
  {
    return p.form->PerformEvent(Event, Parameter, 0, -1);
  }

  Desk desk;
  RecordingAudio audio;
  AudioDriver* previous;
  Pressing p;
};

} // namespace lumivox::test
