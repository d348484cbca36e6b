/*
 * Assigns an engine factory to each speech slot, resets both slots together, and escapes text for
 * speech markup.
 */
#include "speech/SpeechEngine.h"

#include "speech/EspeakEngine.h"
#include "speech/SpeechDispatcherEngine.h"

namespace lumivox {

void resetSapi5Slot();
void resetSapi4Slot();

void installSystemEngines()
{
  setSapi5EngineFactory([] { return makeEspeakEngine(); });
  setSapi4EngineFactory([] { return makeSpeechDispatcherEngine(); });
}

void resetSpeechSlots()
{
  resetSapi5Slot();
  resetSapi4Slot();
}

// Works byte by byte, which suits UTF-8, as these four characters never occur inside a multibyte
// sequence. Inserted ampersands are not escaped again.
std::string escapeForMarkup(const std::string& Text)
{
  std::string Out;
  Out.reserve(Text.size());
  for (char C : Text) {
    switch (C) {
    case '<':
      Out += "&lt;";
      break;
    case '>':
      Out += "&gt;";
      break;
    case '&':
      Out += "&amp;";
      break;
    case '"':
      Out += "&quot;";
      break;
    default:
      Out += C;
    }
  }
  return Out;
}

} // namespace lumivox
