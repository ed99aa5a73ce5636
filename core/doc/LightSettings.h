#pragma once
// The scene light as the light dialog edits it: ambient, diffuse and specular red, green and blue
// (each 0 to 1) and the shading model (0 flat, 1 smooth, -1 not chosen). The document reads it
// from its open light dialog through CLightSettingsSource.
struct CLightValues {
    float ambient[3] = {0, 0, 0};
    float diffuse[3] = {0, 0, 0};
    float specular[3] = {0, 0, 0};
    int shading = -1;
};

// What the document sees of an open light dialog.
class CLightSettingsSource {
public:
    virtual CLightValues GetLightValues() const = 0;

protected:
    ~CLightSettingsSource() = default;
};
