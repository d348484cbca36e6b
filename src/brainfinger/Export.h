#pragma once

// What the BrainFinger library shows to the programs that link it.
#define LUMIVOX_BRAINFINGER_EXPORT __attribute__((visibility("default")))
