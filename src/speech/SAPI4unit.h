#pragma once
#include "platform/vcl/Strings.h"

#include <functional>
#include <vector>

// The second engine slot: one process-wide engine (speech-dispatcher), made
// on first use. A busy flag follows the engine's start and end of audio; the
// engine reports them on its own thread, and the stop callback is delivered
// on the GUI thread, by the next call into this slot (each wait of the voice
// polls SAPI4Speaking). Listing and selecting write to the component log.
bool InitSAPI4();
bool SAPI4Available();
// Stops what is spoken and speaks Text; false without an engine (none is made).
bool SpeakSAPI4(const AnsiString& Text);
bool SAPI4Speaking();
void StopSAPI4();
void PauseSAPI4();
void ResumeSAPI4();
bool CloseSAPI4();
std::vector<AnsiString> listvoicesSAPI4();
// Selects the named voice. A selection that fails keeps the engine and the
// voice that were in use.
bool setvoiceSAPI4(const AnsiString& Name);
AnsiString CurrentVoiceSAPI4Name();
// Called on the GUI thread after each end of audio; one slot.
void SetSAPI4StopCallback(std::function<void()> Callback);
