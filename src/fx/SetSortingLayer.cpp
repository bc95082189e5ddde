/*
 * Applies a sorting layer and order to a renderer, doing nothing if none is found.
 */
#include "fx/SetSortingLayer.h"

#include "platform/render/Renderer.h"

void SetSortingLayer::SetLayer() {
    if (!MyRenderer) MyRenderer = getComponent<Renderer>();
    Renderer* r = MyRenderer.get();
    if (!r) return;
    r->setSortingLayerName(MySortingLayer);
    r->setSortingOrder(MySortingOrderInLayer);
}
