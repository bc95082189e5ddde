#pragma once
// No window, no events: frames are drawn only when read (RenderSystem without drawing every
// frame, on an offscreen software target); input comes from the replay script alone.
#include "platform/backend/Backend.h"

class RenderSystem;

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(RenderSystem& render);
    bool pollEvents(Input&) override { return true; }
};
