#pragma once
// Placeholder: window, software and null renderers are being written.
namespace pf {
struct EngineConfig;
class Graphics {
public:
    explicit Graphics(const EngineConfig&) {}
    void Render() {}
};
}  // namespace pf
