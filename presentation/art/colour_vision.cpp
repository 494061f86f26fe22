/*
 * Scores how alike pictures look by turning each pixel into a CIELAB colour as one kind of vision
 * perceives it, then averaging the pixel-by-pixel differences. Colours pass through a fixed chain:
 * packed sRGB to linear light, blending over the background, simulation, then Lab, where plain
 * Euclidean distance is meaningful. A separate measure ignores colour and compares only silhouette
 * edges taken from alpha. The functions are pure and share just the constant matrices, so calls
 * may come in any order.
 */
#include "presentation/art/colour_vision.h"

#include <algorithm>
#include <cmath>

namespace pf::ColourVision {

namespace {

// Machado et al. 2009, severity 1.0, rows give the output's r, g and b from linear r, g, b.
constexpr float kProtan[3][3] = {
    {0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}};
constexpr float kDeutan[3][3] = {
    {0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}};
constexpr float kTritan[3][3] = {
    {1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}};

// Each matrix row sums to about 1, so greys and white pass through unchanged. Negative weights can
// push saturated colours out of range, hence the clamp: pure blue under kProtan gives red -0.205,
// which becomes 0.
Linear Apply(const float m[3][3], Linear c) {
    auto row = [&](int i) { return std::clamp(m[i][0] * c.r + m[i][1] * c.g + m[i][2] * c.b, 0.f, 1.f); };
    return {row(0), row(1), row(2)};
}

// The cube root is infinitely steep at 0, so below d cubed (about 0.0089) a straight line takes
// over and meets it smoothly. At t = 0 it gives 4/29, which makes L exactly 116 * 4/29 - 16 = 0
// for black.
float LabF(float t) {
    constexpr float d = 6.f / 29.f;
    return t > d * d * d ? std::cbrt(t) : t / (3.f * d * d) + 4.f / 29.f;
}

}  // namespace

std::string ViewName(View view) {
    switch (view) {
        case View::Normal: return "normal";
        case View::Protanopia: return "protanopia";
        case View::Deuteranopia: return "deuteranopia";
        case View::Tritanopia: return "tritanopia";
        case View::Greyscale: return "greyscale";
    }
    return "?";
}

float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Linear ToLinear(uint32_t rgb) {
    return {SrgbToLinear(float((rgb >> 16) & 255) / 255.f), SrgbToLinear(float((rgb >> 8) & 255) / 255.f),
            SrgbToLinear(float(rgb & 255) / 255.f)};
}

Linear Simulate(Linear c, View view) {
    switch (view) {
        case View::Normal: return c;
        case View::Protanopia: return Apply(kProtan, c);
        case View::Deuteranopia: return Apply(kDeutan, c);
        case View::Tritanopia: return Apply(kTritan, c);
        case View::Greyscale: {
            // The weights apply to linear light, so c must not be gamma-encoded here.
            const float y = std::clamp(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, 0.f, 1.f);
            return {y, y, y};
        }
    }
    return c;
}

Lab ToLab(Linear c) {
    // Linear sRGB to XYZ (D65), relative to the white point.
    const float x = (0.4124f * c.r + 0.3576f * c.g + 0.1805f * c.b) / 0.95047f;
    const float y = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    const float z = (0.0193f * c.r + 0.1192f * c.g + 0.9505f * c.b) / 1.08883f;
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {116.f * fy - 16.f, 500.f * (fx - fy), 200.f * (fy - fz)};
}

float DeltaE(Lab a, Lab b) {
    const float dl = a.L - b.L, da = a.a - b.a, db = a.b - b.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

std::vector<Lab> SeenAs(const ArgbImage& picture, uint32_t background, View view) {
    const Linear back = ToLinear(background);
    std::vector<Lab> out;
    out.reserve(picture.pixels.size());
    for (uint32_t p : picture.pixels) {
        // Straight alpha over the background, blended in linear light as the eye adds it.
        const float a = float(p >> 24) / 255.f;
        // A fully transparent pixel becomes the background whatever its hidden RGB, so it adds no
        // difference between two pictures. Blending precedes simulation because the clamp in Apply
        // makes the two orders unequal.
        const Linear fore = ToLinear(p & 0xFFFFFFu);
        const Linear mixed{fore.r * a + back.r * (1 - a), fore.g * a + back.g * (1 - a), fore.b * a + back.b * (1 - a)};
        out.push_back(ToLab(Simulate(mixed, view)));
    }
    return out;
}

float Distance(const ArgbImage& a, const ArgbImage& b, uint32_t background, View view) {
    // Pictures of unequal size score 0, the same as identical ones, so callers must compare like
    // sizes for the result to mean anything.
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 0;
    const std::vector<Lab> la = SeenAs(a, background, view), lb = SeenAs(b, background, view);
    double sum = 0;
    for (std::size_t i = 0; i < la.size(); ++i) sum += DeltaE(la[i], lb[i]);
    // The mean covers background pixels too: if a quarter of the cell differs by 40 and the rest
    // matches, the score is 10.
    return float(sum / double(la.size()));
}

namespace {

// The silhouette's edge: inside pixels with a neighbour outside (or at the border of the cell).
std::vector<uint8_t> Edge(const ArgbImage& img) {
    const int w = img.width, h = img.height;
    auto inside = [&](int x, int y) {
        // The bounds tests come first so that At is never asked for a pixel outside the image.
        return x >= 0 && y >= 0 && x < w && y < h && (img.At(x, y) >> 24) >= 128;
    };
    std::vector<uint8_t> edge(std::size_t(w) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
                edge[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1;
    return edge;
}

// Edge pixels of `a` with no edge pixel of `b` within one pixel, and how many edge pixels `a` has.
std::pair<std::size_t, std::size_t> Misses(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h) {
    std::size_t miss = 0, count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!a[std::size_t(y) * std::size_t(w) + std::size_t(x)]) continue;
            ++count;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The search includes diagonals and the pixel itself, so an outline shifted by
                    // one pixel still matches. Both masks must be w by h.
                    near = nx >= 0 && ny >= 0 && nx < w && ny < h && b[std::size_t(ny) * std::size_t(w) + std::size_t(nx)];
                }
            miss += near ? 0 : 1;
        }
    return {miss, count};
}

}  // namespace

float OutlineDifference(const ArgbImage& a, const ArgbImage& b) {
    if (a.width != b.width || a.height != b.height) return 1;
    const auto ea = Edge(a), eb = Edge(b);
    const auto [missA, countA] = Misses(ea, eb, a.width, a.height);
    const auto [missB, countB] = Misses(eb, ea, a.width, a.height);
    const std::size_t total = countA + countB;
    // Counting both directions keeps the result symmetric: 10 misses of 40 and 15 of 60 give
    // 25/100 = 0.25. If just one picture has an edge, every edge pixel misses and the result is 1;
    // with no edges at all it is 0.
    return total ? float(missA + missB) / float(total) : 0.f;
}

Closest ClosestPair(const std::vector<ArgbImage>& pictures, uint32_t background, View view) {
    std::vector<std::vector<Lab>> seen;
    // Converting each picture once up front avoids repeating it per pair: 24 pictures make 276
    // pairs.
    for (const ArgbImage& p : pictures) seen.push_back(SeenAs(p, background, view));
    Closest best{1e9f, -1, -1};
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            if (seen[i].size() != seen[j].size() || seen[i].empty()) continue;
            double sum = 0;
            for (std::size_t k = 0; k < seen[i].size(); ++k) sum += DeltaE(seen[i][k], seen[j][k]);
            const float d = float(sum / double(seen[i].size()));
            // The strict comparison keeps the earliest pair on a tie.
            if (d < best.distance) best = {d, int(i), int(j)};
        }
    // With no comparable pair the indices stay -1, and the 1e9 starting value must not leak out as
    // a distance.
    if (best.first < 0) best.distance = 0;
    return best;
}

}  // namespace pf::ColourVision
