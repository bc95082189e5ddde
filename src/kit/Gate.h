#pragma once
// Adult-only actions sit behind the scene's parental gate.
#include <functional>

namespace kit {
/// Opens the gate; `unlocked` runs once the adult has typed the digits. Does nothing while the
/// gate is already open, and logs when the scene has no gate.
void behindTheGate(std::function<void()> unlocked);
}  // namespace kit
