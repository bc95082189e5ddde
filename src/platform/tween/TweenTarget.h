#pragma once
// What a transform tween drives, taken from whatever the caller holds: a Transform, an Object or a
// Ref to either. Only the object's handle is kept, so a destroyed target is noticed, never touched.
#include "platform/core/Object.h"

class TweenTarget {
public:
    TweenTarget(Transform& t) : id_(t.object().handleId()) {}
    TweenTarget(Object* o) : id_(o ? o->handleId() : HandleId{}) {}
    TweenTarget(Object& o) : id_(o.handleId()) {}
    TweenTarget(const Ref<Transform>& r) : id_(r ? r.id() : HandleId{}) {}
    TweenTarget(const Ref<Object>& r) : id_(r ? r.id() : HandleId{}) {}

    /// The object's handle; null when the target was null or already destroyed.
    HandleId id() const { return id_; }

private:
    HandleId id_;
};
