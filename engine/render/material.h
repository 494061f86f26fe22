#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math.h"

namespace pf {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Named shader properties carried by a renderer. There are no programmable shaders: a renderer
// reads the properties its `shader` name gives meaning to. Known shaders:
//   "RadialFill"  on a SpriteRenderer: draws the arc of "_Arc2" degrees (360 full, 0 nothing),
//                 clockwise from the top.
// Unknown names and properties are kept and ignored, so authored values survive.
class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}
    std::string shader;

    void SetFloat(const std::string& name, float v) { floats[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }
    void SetVector(const std::string& name, Vec4 v) { vectors[name] = v; }
    Vec4 GetVector(const std::string& name) const {
        auto it = vectors.find(name);
        return it == vectors.end() ? Vec4{} : it->second;
    }
    // A copy for one renderer (changing it leaves the shared one alone).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, Vec4> vectors;
};

}  // namespace pf
