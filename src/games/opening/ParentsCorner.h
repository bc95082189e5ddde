#pragma once
// The opening screen's corner for parents: two buttons that open the parental gate first: "Parents"
// (then the language choice) and "Privacy" (then the app model's privacy policy). Adult-only
// actions sit behind the gate.
class Object;

/// Builds the corner's canvas and the language panel under `screen`.
void buildParentsCorner(Object& screen);
