#pragma once
// Placeholder: SDL_mixer and null audio backends are being written.
namespace pf {
class Audio {
public:
    explicit Audio(bool) {}
};
}  // namespace pf
