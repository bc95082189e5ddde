#pragma once
// Adult-only actions sit behind the scene's parental gate.
#include <functional>

class Object;

namespace kit {
/// Opens the gate for the adults' `button`; `unlocked` runs once the adult has typed the
/// digits. While the gate rests after failed openings the button only shakes its head (no text
/// a child would need to read); while the gate is open it does nothing. Logs when the scene has
/// no gate.
void behindTheGate(Object& button, std::function<void()> unlocked);
}  // namespace kit
