/*
 * Forwards each call to the clock of Engine::current(), looked up afresh each time, so no time
 * state is kept here.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

float Time::deltaTime() { return Engine::current().clock().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::current().clock().unscaledDeltaTime; }
double Time::time() { return Engine::current().clock().time; }
double Time::unscaledTime() { return Engine::current().clock().unscaledTime; }
float Time::timeScale() { return Engine::current().clock().timeScale; }
void Time::setTimeScale(float scale) {
    // A negative scale becomes 0: game time can stop while unscaled time goes on, but it does not
    // run backwards.
    Engine::current().clock().timeScale = scale < 0 ? 0 : scale;
}
std::uint64_t Time::frameCount() { return Engine::current().clock().frameCount; }
float Time::fixedDeltaTime() { return Engine::current().clock().fixedDeltaTime; }
