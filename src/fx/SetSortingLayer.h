#pragma once
// Puts a renderer (its object's own unless given) into a named sorting layer and order.
#include "platform/core/Component.h"

#include <string>

class Renderer;

class SetSortingLayer : public Component {
public:
    Ref<Renderer> MyRenderer;
    std::string MySortingLayer = "Default";
    int MySortingOrderInLayer = 0;

    void start() override { SetLayer(); }
    void SetLayer();
};
