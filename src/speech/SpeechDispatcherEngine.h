#pragma once
#include "speech/SpeechEngine.h"

#include <memory>

namespace lumivox {

// speech-dispatcher through libspeechd. It needs its daemon: without one,
// open() fails and the slot has no engine. Its start and end of audio arrive
// on the library's own thread (onAudioStart, onAudioStop).
std::unique_ptr<SpeechEngine> makeSpeechDispatcherEngine();

} // namespace lumivox
