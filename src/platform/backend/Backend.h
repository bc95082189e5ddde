#pragma once
// What differs between running in a window and running headless: where frames go and where
// input comes from. The Runtime owns the backend and calls it on the main thread.
class Input;

class Backend {
public:
    virtual ~Backend() = default;
    /// Phase 1 of a frame: reads the OS's events into input. False when the user asked to quit.
    virtual bool pollEvents(Input& input) = 0;
};
