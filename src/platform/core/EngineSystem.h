#pragma once
// A part of the engine that lives outside core (physics world, audio device, renderer,
// tween manager, platform services). The engine owns its systems and calls these hooks at
// fixed points of the frame, in registration order:
//   1 input -> earlyUpdate -> 2 time -> 3 fixedStep* -> 4 start -> 5 update -> 6 sequences
//   -> 7 afterSequences (tweens) -> 8 lateUpdate -> afterLateUpdate -> 9 destroys, scene switch
//   -> 10 render -> 11 end-of-frame sequences -> endOfFrame
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void earlyUpdate() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void afterSequences() {}
    virtual void afterLateUpdate() {}
    virtual void render() {}
    virtual void endOfFrame() {}
    /// The application goes to the background (true) or comes back (false).
    virtual void onPause(bool /*paused*/) {}
};
