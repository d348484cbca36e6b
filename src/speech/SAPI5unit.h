#pragma once
#include "platform/vcl/Strings.h"
#include "speech/SpeechEngine.h"

#include <vector>

// The first engine slot: one process-wide voice, created on first use. Every
// utterance is wrapped in rate and pitch markup (both 0); the voice list is
// built once per run. Failures are results, never messages.
bool InitSAPI5();
bool SAPI5Available();
// Speaks Text (8-bit, the ANSI code page) asynchronously, replacing what was
// queued; resumes a paused voice first.
bool SpeakSAPI5(const AnsiString& Text);
bool SAPI5Speaking();
// Drops all speech and waits for silence, at most about half a second.
void StopSAPI5();
void PauseSAPI5();
void ResumeSAPI5();
bool CloseSAPI5();
std::vector<AnsiString> listvoicesSAPI5();
// Selects the voice of that exact name. A selection the engine refuses keeps
// the voice in use.
bool setvoiceSAPI5(const AnsiString& Name);
AnsiString currentvoiceSAPI5();
// Selects a voice of the language (its code, "fi"); one the engine has none
// of keeps the voice in use.
bool setlanguageSAPI5(const AnsiString& Code);
