#pragma once

#include <QString>

#include <optional>

namespace tessarine {

// Colour arithmetic for text that must stay readable: sRGB relative
// luminance and contrast ratio as the web accessibility guidelines define
// them, compositing of translucent tints, and the nearest readable shade.
class Contrast
{
public:
    // The ratio body text needs against what is behind it (WCAG AA).
    static constexpr double kMinimumRatio = 4.5;

    // Channels from 0 to 1.
    struct Rgb
    {
        double r = 0;
        double g = 0;
        double b = 0;
        friend bool operator==(const Rgb &, const Rgb &) = default;
    };

    // "#rrggbb" or "#aarrggbb" (the alpha is ignored); absent otherwise.
    static std::optional<Rgb> parse(const QString &text);
    // "#rrggbb", each channel rounded to the nearest byte.
    static QString toHex(const Rgb &colour);

    static double luminance(const Rgb &colour);
    // From 1 (the same luminance) to 21 (black on white), in either order.
    static double ratio(const Rgb &a, const Rgb &b);
    // colour painted with opacity alpha (0..1) over background.
    static Rgb over(const Rgb &colour, double alpha, const Rgb &background);

    // preferred when it reads on background; otherwise the least change of
    // it towards black (on a light background) or white (on a dark one)
    // that reaches minimum, so a tint keeps its hue.
    static Rgb readable(const Rgb &preferred, const Rgb &background, double minimum = kMinimumRatio);
};

} // namespace tessarine
