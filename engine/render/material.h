#pragma once
// Shared render assets: changing a material changes every renderer that uses it.

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Texture2D {
public:
    std::string name;
    std::string file;  // image file under the content folder, decoded by a front-end
    int width = 0;
    int height = 0;
};

class Sprite {
public:
    std::string name;  // content may give meaning to a sprite's name (prices of shop pictures)
    std::shared_ptr<Texture2D> texture;
};

class Material {
public:
    std::string name;
    Color color;
    std::shared_ptr<Texture2D> mainTexture;
};

class AudioClip {
public:
    std::string name;
    std::string file;  // sound file under the content folder, played by an audio backend
    float length = 0.0f;
};

}  // namespace engine
