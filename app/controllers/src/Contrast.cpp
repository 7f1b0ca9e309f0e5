#include "tessarine/app/Contrast.h"

#include <algorithm>
#include <cmath>

namespace tessarine {
namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

int toByte(double channel)
{
    return int(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

Contrast::Rgb mix(const Contrast::Rgb &from, const Contrast::Rgb &to, double t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
}

} // namespace

std::optional<Contrast::Rgb> Contrast::parse(const QString &text)
{
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    bool ok = false;
    const uint value = text.mid(text.size() - 6).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return Rgb{((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

QString Contrast::toHex(const Rgb &colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(toByte(colour.r), 2, 16, QLatin1Char('0'))
        .arg(toByte(colour.g), 2, 16, QLatin1Char('0'))
        .arg(toByte(colour.b), 2, 16, QLatin1Char('0'));
}

double Contrast::luminance(const Rgb &c)
{
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast::ratio(const Rgb &a, const Rgb &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Contrast::Rgb Contrast::over(const Rgb &colour, double alpha, const Rgb &background)
{
    return mix(background, colour, std::clamp(alpha, 0.0, 1.0));
}

Contrast::Rgb Contrast::readable(const Rgb &preferred, const Rgb &background, double minimum)
{
    // Rounding to bytes can cost a hair of contrast: check what will be painted.
    auto reads = [&](const Rgb &c) {
        return ratio(*parse(toHex(c)), background) >= minimum;
    };
    if (reads(preferred))
        return preferred;
    // Whichever end reads better against the background is the way to go;
    // black and white are the last steps, so the loop always ends readable
    // when anything can be.
    const Rgb black{0, 0, 0};
    const Rgb white{1, 1, 1};
    const Rgb &end = ratio(black, background) >= ratio(white, background) ? black : white;
    constexpr int kSteps = 100;
    for (int i = 1; i <= kSteps; ++i) {
        const Rgb candidate = mix(preferred, end, double(i) / kSteps);
        if (reads(candidate))
            return *parse(toHex(candidate));
    }
    return end;
}

} // namespace tessarine
