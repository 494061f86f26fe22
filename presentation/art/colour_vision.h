#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/art/pixel_canvas.h"

namespace pf {

// How a picture looks to players with the three kinds of dichromacy, and without colour at all, and
// how far apart two pictures look: the measure behind the colour-safe tile pack.
//
// Simulation: Machado, Oliveira and Fernandes (2009) at full severity, applied in linear RGB; the
// greyscale view keeps only the relative luminance (Rec. 709 weights). Distance: both pictures laid
// on the same background, each pixel simulated and taken to CIELAB (D65), then the mean CIE76 colour
// difference over the cell. Two pictures that differ only in hue along a confusion line score near 0
// for that kind of vision; a different silhouette or lightness keeps the score up under every view.
namespace ColourVision {

enum class View { Normal, Protanopia, Deuteranopia, Tritanopia, Greyscale };
inline constexpr View kViews[] = {View::Normal, View::Protanopia, View::Deuteranopia, View::Tritanopia,
                                  View::Greyscale};
std::string ViewName(View view);

struct Linear {
    float r, g, b;
};
struct Lab {
    float L, a, b;
};

float SrgbToLinear(float c);
Linear ToLinear(uint32_t rgb);
// The colour as seen with that kind of vision (linear RGB in, linear RGB out, clamped to 0 .. 1).
Linear Simulate(Linear c, View view);
Lab ToLab(Linear c);
float DeltaE(Lab a, Lab b);

// The picture over an opaque `background` (0xRRGGBB), seen through `view`, as CIELAB per pixel.
std::vector<Lab> SeenAs(const ArgbImage& picture, uint32_t background, View view);
// Mean CIE76 difference of two equally sized pictures over `background`, seen through `view`.
float Distance(const ArgbImage& a, const ArgbImage& b, uint32_t background, View view);
// How much two outlines differ: the share of the edge pixels of each silhouette (alpha at least
// half) that lie more than one pixel from the other's edge. 0 for the same outline, 1 for outlines
// that nowhere meet; colour and fill play no part.
float OutlineDifference(const ArgbImage& a, const ArgbImage& b);

// The smallest distance between two pictures of a set, and which two.
struct Closest {
    float distance = 0;
    int first = -1, second = -1;
};
Closest ClosestPair(const std::vector<ArgbImage>& pictures, uint32_t background, View view);

}  // namespace ColourVision

}  // namespace pf
