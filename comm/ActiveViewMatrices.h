#pragma once
// The matrices of the active 3D view as its last render left them: the modelview matrix (16
// doubles) and the inverse of its rotation (9 doubles, by rows). Plug-in devices offer them to
// their plug-ins; the application shell, which knows the active view, registers where they come
// from.
struct ActiveViewMatrices {
    const double* modelview = nullptr;
    const double* inverseRotation = nullptr;
};

using ActiveViewMatricesSource = ActiveViewMatrices (*)();

// The shell registers its source at start-up.
void RegisterActiveViewMatricesSource(ActiveViewMatricesSource source);
// Both null without an active view (or without a shell).
ActiveViewMatrices GetActiveViewMatrices();
