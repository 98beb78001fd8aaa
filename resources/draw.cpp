// Draws the program's pictures: the STOP-sign icon, the reward picture and the About picture.
// Everything is drawn from code and written by encoders of our own, except the JPEG, which is
// encoded by Qt's libjpeg; the same build writes the same bytes on every run.
//
// Usage: fervolino-draw OUTPUT-FOLDER [PREVIEW-FOLDER]
// The preview folder, if given, receives the icon's images enlarged, for looking at them.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The icon: a red octagon with STOP across its middle in white, transparent outside.

// The standard 16-colour palette, in its usual order.
constexpr std::array<QRgb, 16> standardPalette = {
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
        0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
        0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};
constexpr int Black = 0, DarkRed = 1, Red = 9, White = 15;
constexpr int Transparent = -1;

// Letters of the 32 x 32 image, two-pixel strokes.
constexpr std::array<std::string_view, 8> bigS
        = {".XXXX.", "XXXXXX", "XX....", "XXXXX.", ".XXXXX", "....XX", "XXXXXX", ".XXXX."};
constexpr std::array<std::string_view, 8> bigT
        = {"XXXXXX", "XXXXXX", "..XX..", "..XX..", "..XX..", "..XX..", "..XX..", "..XX.."};
constexpr std::array<std::string_view, 8> bigO
        = {".XXXX.", "XXXXXX", "XX..XX", "XX..XX", "XX..XX", "XX..XX", "XXXXXX", ".XXXX."};
constexpr std::array<std::string_view, 8> bigP
        = {"XXXXX.", "XXXXXX", "XX..XX", "XXXXXX", "XXXXX.", "XX....", "XX....", "XX...."};
// Letters of the 16 x 16 image, one-pixel strokes.
constexpr std::array<std::string_view, 5> smallS = {"XXX", "X..", "XXX", "..X", "XXX"};
constexpr std::array<std::string_view, 5> smallT = {"XXX", ".X.", ".X.", ".X.", ".X."};
constexpr std::array<std::string_view, 5> smallO = {"XXX", "X.X", "X.X", "X.X", "XXX"};
constexpr std::array<std::string_view, 5> smallP = {"XXX", "X.X", "XXX", "X..", "X.."};

using IconPixels = std::vector<std::vector<int>>; // palette index, or Transparent

bool insideOctagon(int x, int y, int size, double inset)
{
    const double half = size / 2.0 - inset;
    const double dx = std::abs(x + 0.5 - size / 2.0);
    const double dy = std::abs(y + 0.5 - size / 2.0);
    return dx <= half && dy <= half && dx + dy <= half * std::sqrt(2.0) * 1.02;
}

template<std::size_t Rows>
void stamp(IconPixels &pixels, const std::array<std::string_view, Rows> &glyph, int left, int top)
{
    for (std::size_t row = 0; row < Rows; ++row)
        for (std::size_t column = 0; column < glyph[row].size(); ++column)
            if (glyph[row][column] == 'X')
                pixels[top + row][left + column] = White;
}

IconPixels drawStopSign(int size)
{
    IconPixels pixels(size, std::vector<int>(size, Transparent));
    const bool small = size < 32;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!insideOctagon(x, y, size, 0))
                continue;
            // The small image has a black outline so that it stands out on any title bar; the
            // large one a darker red rim.
            pixels[y][x] = insideOctagon(x, y, size, 1) ? Red : (small ? Black : DarkRed);
        }
    if (small) {
        stamp(pixels, smallS, 1, 5);
        stamp(pixels, smallT, 5, 5);
        stamp(pixels, smallO, 9, 5);
        // The bowl of the P takes three pixels of the outline: the word needs the whole width.
        stamp(pixels, smallP, 13, 5);
    } else {
        stamp(pixels, bigS, 2, 12);
        stamp(pixels, bigT, 9, 12);
        stamp(pixels, bigO, 16, 12);
        stamp(pixels, bigP, 23, 12);
    }
    return pixels;
}

void put16(QByteArray &out, unsigned value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray &out, unsigned value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One icon image: a 4-bit bitmap over the standard palette, then its AND mask, rows bottom-up.
QByteArray iconImage(const IconPixels &pixels)
{
    const int size = int(pixels.size());
    const int colourStride = ((size * 4 + 31) / 32) * 4;
    const int maskStride = ((size + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, unsigned(size));
    put32(out, unsigned(size * 2));
    put16(out, 1);
    put16(out, 4);
    put32(out, 0);
    put32(out, unsigned((colourStride + maskStride) * size));
    put32(out, 0);
    put32(out, 0);
    put32(out, 16);
    put32(out, 0);
    for (QRgb colour : standardPalette) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append(char(0));
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(colourStride, '\0');
        for (int x = 0; x < size; ++x) {
            const int index = std::max(pixels[y][x], 0);
            row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < size; ++x)
            if (pixels[y][x] == Transparent)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray icoFile(const std::vector<IconPixels> &images)
{
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, unsigned(images.size()));
    std::vector<QByteArray> encoded;
    encoded.reserve(images.size());
    for (const IconPixels &pixels : images)
        encoded.push_back(iconImage(pixels));
    unsigned offset = 6 + 16 * unsigned(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.append(char(images[i].size()));
        out.append(char(images[i].size()));
        out.append(char(16));
        out.append(char(0));
        put16(out, 1);
        put16(out, 4);
        put32(out, unsigned(encoded[i].size()));
        put32(out, offset);
        offset += unsigned(encoded[i].size());
    }
    for (const QByteArray &image : encoded)
        out.append(image);
    return out;
}

QImage iconAsImage(const IconPixels &pixels, int scale)
{
    const int size = int(pixels.size());
    QImage image(size * scale, size * scale, QImage::Format_ARGB32);
    for (int y = 0; y < size * scale; ++y)
        for (int x = 0; x < size * scale; ++x) {
            const int index = pixels[y / scale][x / scale];
            image.setPixel(x, y, index == Transparent ? 0 : standardPalette[index]);
        }
    return image;
}

// The same sign for the desktop's larger icon sizes: the octagon and its rim drawn smooth, and the
// letters of the 32 x 32 image at a larger scale, so that every size reads alike.
QImage drawLargeStopSign(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = size / 32.0;
    auto octagon = [size](double inset) {
        const double half = size / 2.0 - inset;
        const double cut = half * (2 - std::sqrt(2.0) * 1.02);
        const double c = size / 2.0;
        return QPolygonF({QPointF(c - half + cut, c - half), QPointF(c + half - cut, c - half),
                          QPointF(c + half, c - half + cut), QPointF(c + half, c + half - cut),
                          QPointF(c + half - cut, c + half), QPointF(c - half + cut, c + half),
                          QPointF(c - half, c + half - cut), QPointF(c - half, c - half + cut)});
    };
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(standardPalette[DarkRed]));
    painter.drawPolygon(octagon(0));
    painter.setBrush(QColor(standardPalette[Red]));
    painter.drawPolygon(octagon(scale));
    painter.setBrush(QColor(standardPalette[White]));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::array<const std::array<std::string_view, 8> *, 4> word
            = {&bigS, &bigT, &bigO, &bigP};
    for (std::size_t letter = 0; letter < word.size(); ++letter)
        for (std::size_t row = 0; row < 8; ++row)
            for (std::size_t column = 0; column < 6; ++column)
                if ((*word[letter])[row][column] == 'X') {
                    const double x = double(2 + 7 * letter + column) * scale;
                    const double y = double(12 + row) * scale;
                    painter.drawRect(QRectF(x, y, scale, scale).toAlignedRect());
                }
    painter.end();
    return image;
}

// The sign on a square of the page's own blue, for launchers that want an opaque icon: the
// maskable icon keeps it inside the circle that every mask leaves (radius 40 % of the size), and
// the home-screen icon of phones that round its corners away.
QImage drawStopSignOnBackground(int size, int signSize)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter painter(&image);
    const int at = (size - signSize) / 2;
    painter.drawImage(at, at, drawLargeStopSign(signSize));
    painter.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// The reward picture, 231 x 409: the "hottest photo ever taken" is a chilli pepper in flames.

QPainterPath flame(double x, double base, double width, double height, double lean)
{
    QPainterPath path;
    path.moveTo(x - width / 2, base);
    path.cubicTo(x - width * 0.7, base - height * 0.45, x + lean - width * 0.2, base - height * 0.6,
                 x + lean, base - height);
    path.cubicTo(x + lean * 0.4 + width * 0.15, base - height * 0.55, x + width * 0.8,
                 base - height * 0.4, x + width / 2, base);
    path.closeSubpath();
    return path;
}

QImage drawReward()
{
    QImage image(231, 409, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 409);
    sky.setColorAt(0, QColor(60, 8, 12));
    sky.setColorAt(0.55, QColor(150, 30, 10));
    sky.setColorAt(1, QColor(250, 140, 20));
    painter.fillRect(image.rect(), sky);

    // The heat: three rows of flames, from the back to the front.
    struct Row
    {
        QColor colour;
        double base, height, width;
        int count;
    };
    const std::array<Row, 3> rows = {{
            {QColor(200, 40, 10), 409, 250, 70, 5},
            {QColor(245, 120, 15), 409, 180, 55, 6},
            {QColor(255, 215, 60), 409, 105, 40, 7},
    }};
    for (const Row &row : rows) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(row.colour);
        for (int i = 0; i < row.count; ++i) {
            const double x = (i + 0.5) * 231.0 / row.count + (i % 2 == 0 ? -6 : 6);
            const double height = row.height * (0.8 + 0.2 * std::sin(i * 2.1 + row.width));
            painter.drawPath(flame(x, row.base, row.width, height, (i % 3 - 1) * 14.0));
        }
    }

    // The pepper, hanging from its stem, curling to the right at its tip.
    QPainterPath pepper;
    pepper.moveTo(92, 92);
    pepper.cubicTo(70, 160, 78, 250, 120, 320);
    pepper.cubicTo(140, 352, 170, 372, 184, 352);
    pepper.cubicTo(160, 340, 150, 300, 146, 250);
    pepper.cubicTo(142, 190, 150, 130, 140, 92);
    pepper.cubicTo(126, 80, 104, 80, 92, 92);
    QLinearGradient skin(80, 0, 150, 0);
    skin.setColorAt(0, QColor(120, 0, 0));
    skin.setColorAt(0.35, QColor(230, 20, 20));
    skin.setColorAt(1, QColor(140, 0, 5));
    painter.setBrush(skin);
    painter.setPen(QPen(QColor(70, 0, 0), 2));
    painter.drawPath(pepper);

    QPainterPath shine;
    shine.moveTo(100, 110);
    shine.cubicTo(90, 170, 96, 240, 122, 295);
    painter.setPen(QPen(QColor(255, 190, 180, 190), 6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shine);

    // The stem and its cap.
    painter.setPen(QPen(QColor(20, 70, 10), 2));
    painter.setBrush(QColor(50, 140, 30));
    QPainterPath cap;
    cap.moveTo(86, 96);
    cap.cubicTo(96, 76, 136, 76, 146, 96);
    cap.cubicTo(130, 104, 102, 104, 86, 96);
    painter.drawPath(cap);
    QPainterPath stem;
    stem.moveTo(112, 84);
    stem.cubicTo(110, 60, 122, 40, 146, 34);
    painter.setPen(QPen(QColor(40, 110, 20), 7, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);

    // Heat shimmer rising from it.
    painter.setPen(QPen(QColor(255, 230, 200, 150), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        const double x = 50 + i * 65;
        wave.moveTo(x, 70);
        wave.cubicTo(x - 12, 55, x + 12, 40, x, 25);
        wave.cubicTo(x - 12, 10, x + 8, 0, x, -5);
        painter.drawPath(wave);
    }
    painter.end();
    return image;
}

// The JPEG as libjpeg writes it, with a comment segment after the JFIF header that brings it to
// its exact size.
QByteArray jpegFile(const QImage &image, qsizetype exactSize)
{
    for (int quality = 95; quality > 10; quality -= 1) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.setOptimizedWrite(false);
        writer.setProgressiveScanWrite(false);
        if (!writer.write(image))
            return {};
        QByteArray jpeg = buffer.data();
        const qsizetype padding = exactSize - jpeg.size();
        if (padding < 4)
            continue;
        // FF D8, then the APP0 (JFIF) segment: FF E0 and its length.
        const qsizetype app0End = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
        QByteArray comment("\xFF\xFE", 2);
        const qsizetype length = padding - 2;
        comment.append(char(length >> 8));
        comment.append(char(length & 0xFF));
        QByteArray text("Fervolino 1.00 - a foto mais quente que ja foi feita. ");
        while (comment.size() < padding)
            comment.append(text.at((comment.size() - 4) % text.size()));
        jpeg.insert(app0End, comment);
        return jpeg;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// The About picture, 226 x 400: a rainy and boring afternoon, seen through a window.

QImage drawAbout()
{
    QImage image(226, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The wall around the window.
    painter.fillRect(image.rect(), QColor(118, 104, 88));
    for (int y = 0; y < 400; y += 16)
        painter.fillRect(0, y, 226, 8, QColor(110, 97, 82));

    // Outside: a grey sky over grey roofs.
    const QRect glass(28, 30, 170, 250);
    QLinearGradient sky(0, glass.top(), 0, glass.bottom());
    sky.setColorAt(0, QColor(92, 100, 112));
    sky.setColorAt(1, QColor(160, 168, 176));
    painter.fillRect(glass, sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 76, 86));
    painter.drawRect(28, 210, 60, 70);
    painter.drawRect(95, 190, 45, 90);
    painter.drawRect(150, 225, 48, 55);
    painter.setBrush(QColor(190, 180, 110));
    for (int i = 0; i < 4; ++i)
        painter.drawRect(104 + (i % 2) * 18, 202 + (i / 2) * 26, 8, 10);

    // The rain: slanted streaks, the same on every run.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % unsigned(range));
    };
    painter.setClipRect(glass);
    painter.setPen(QPen(QColor(205, 212, 222, 170), 1.2));
    for (int i = 0; i < 140; ++i) {
        const int x = glass.left() + next(glass.width() + 40);
        const int y = glass.top() + next(glass.height());
        painter.drawLine(QPointF(x, y), QPointF(x - 6, y + 18));
    }
    // Drops running down the pane.
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 28; ++i) {
        const int x = glass.left() + next(glass.width());
        const int y = glass.top() + next(glass.height());
        painter.setBrush(QColor(225, 232, 240, 200));
        painter.drawEllipse(QPointF(x, y), 2.5, 3.2);
        painter.setBrush(QColor(225, 232, 240, 90));
        painter.drawRect(QRectF(x - 0.8, y - 14, 1.6, 12));
    }
    painter.setClipping(false);

    // The window frame and its cross bars.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(235, 230, 220), 8));
    painter.drawRect(glass);
    painter.setPen(QPen(QColor(235, 230, 220), 5));
    painter.drawLine(glass.center().x(), glass.top(), glass.center().x(), glass.bottom());
    painter.drawLine(glass.left(), glass.top() + 105, glass.right(), glass.top() + 105);

    // The sill, and on it a cup of coffee going cold.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(225, 220, 208));
    painter.drawRect(14, 284, 198, 14);
    painter.setBrush(QColor(150, 140, 125));
    painter.drawRect(14, 298, 198, 5);
    painter.setBrush(QColor(240, 240, 236));
    painter.drawRoundedRect(QRectF(150, 256, 28, 28), 4, 4);
    painter.setPen(QPen(QColor(240, 240, 236), 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(172, 262, 14, 14), -90 * 16, 180 * 16);

    // Below the window: a radiator, and a clock that seems to have stopped.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 198, 190));
    for (int i = 0; i < 9; ++i)
        painter.drawRoundedRect(QRectF(36 + i * 17, 322, 12, 60), 5, 5);
    painter.drawRect(30, 376, 166, 6);
    painter.setBrush(QColor(245, 240, 225));
    painter.setPen(QPen(QColor(60, 50, 40), 3));
    painter.drawEllipse(QPointF(113, 14), 11, 11);
    painter.drawLine(QPointF(113, 14), QPointF(113, 7));
    painter.drawLine(QPointF(113, 14), QPointF(119, 14));
    painter.end();
    return image;
}

// A palette of at most 256 colours by median cut.
std::vector<QRgb> medianCut(const QImage &image, std::size_t colours)
{
    std::vector<QRgb> pixels;
    pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y) | 0xFF000000);
    using Box = std::pair<std::size_t, std::size_t>; // [first, last) of pixels
    std::vector<Box> boxes = {{0, pixels.size()}};
    auto channel = [](QRgb colour, int which) {
        return which == 0 ? qRed(colour) : which == 1 ? qGreen(colour) : qBlue(colour);
    };
    auto widest = [&](const Box &box, int &which) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int low = 255, high = 0;
            for (std::size_t i = box.first; i < box.second; ++i) {
                low = std::min(low, channel(pixels[i], c));
                high = std::max(high, channel(pixels[i], c));
            }
            if (high - low > best) {
                best = high - low;
                which = c;
            }
        }
        return best;
    };
    while (boxes.size() < colours) {
        int bestRange = 0, bestChannel = 0;
        std::size_t bestBox = boxes.size();
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            int which = 0;
            const int range = widest(boxes[b], which);
            if (boxes[b].second - boxes[b].first > 1 && range > bestRange) {
                bestRange = range;
                bestChannel = which;
                bestBox = b;
            }
        }
        if (bestBox == boxes.size())
            break;
        const Box box = boxes[bestBox];
        const auto first = pixels.begin() + std::ptrdiff_t(box.first);
        const auto last = pixels.begin() + std::ptrdiff_t(box.second);
        const auto middle = first + (last - first) / 2;
        std::nth_element(first, middle, last, [&](QRgb a, QRgb b) {
            return channel(a, bestChannel) < channel(b, bestChannel);
        });
        const std::size_t split = box.first + std::size_t(middle - first);
        boxes[bestBox] = {box.first, split};
        boxes.emplace_back(split, box.second);
    }
    std::vector<QRgb> palette;
    for (const Box &box : boxes) {
        long sum[3] = {0, 0, 0};
        for (std::size_t i = box.first; i < box.second; ++i)
            for (int c = 0; c < 3; ++c)
                sum[c] += channel(pixels[i], c);
        const long count = long(box.second - box.first);
        palette.push_back(qRgb(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)));
    }
    palette.resize(colours, qRgb(0, 0, 0));
    return palette;
}

// An LZW encoder for GIF: variable code width from 9 to 12 bits, a clear code when full.
QByteArray lzw(const std::vector<std::uint8_t> &indices)
{
    constexpr int minimumCodeSize = 8, clear = 256, endOfData = 257;
    QByteArray out;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0, codeSize = minimumCodeSize + 1, nextCode = endOfData + 1;
    auto writeCode = [&](int code) {
        bitBuffer |= std::uint32_t(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            out.append(char(bitBuffer & 0xFF));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    std::unordered_map<std::uint32_t, int> table;
    writeCode(clear);
    int prefix = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint32_t key = (std::uint32_t(prefix) << 8) | indices[i];
        if (auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        writeCode(prefix);
        if (nextCode == 4096) {
            writeCode(clear);
            table.clear();
            codeSize = minimumCodeSize + 1;
            nextCode = endOfData + 1;
        } else {
            table.emplace(key, nextCode);
            if (nextCode == (1 << codeSize) && codeSize < 12)
                ++codeSize;
            ++nextCode;
        }
        prefix = indices[i];
    }
    writeCode(prefix);
    writeCode(endOfData);
    if (bitCount > 0)
        out.append(char(bitBuffer & 0xFF));
    return out;
}

void appendSubBlocks(QByteArray &out, const QByteArray &data)
{
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype length = std::min<qsizetype>(255, data.size() - at);
        out.append(char(length));
        out.append(data.mid(at, length));
    }
    out.append(char(0));
}

// A GIF89a with a 256-colour global colour table, and comment extensions that bring it to its
// exact size.
QByteArray gifFile(const QImage &image, qsizetype exactSize)
{
    const std::vector<QRgb> palette = medianCut(image, 256);
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            int best = 0, bestDistance = 1 << 30;
            for (std::size_t i = 0; i < palette.size(); ++i) {
                const int dr = qRed(pixel) - qRed(palette[i]);
                const int dg = qGreen(pixel) - qGreen(palette[i]);
                const int db = qBlue(pixel) - qBlue(palette[i]);
                const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = int(i);
                }
            }
            indices.push_back(std::uint8_t(best));
        }

    QByteArray head("GIF89a");
    put16(head, unsigned(image.width()));
    put16(head, unsigned(image.height()));
    head.append(char(0xF7)); // global colour table of 256 entries, 8 bits a primary
    head.append(char(0));
    head.append(char(0));
    for (QRgb colour : palette) {
        head.append(char(qRed(colour)));
        head.append(char(qGreen(colour)));
        head.append(char(qBlue(colour)));
    }
    QByteArray body;
    body.append(char(0x2C));
    put16(body, 0);
    put16(body, 0);
    put16(body, unsigned(image.width()));
    put16(body, unsigned(image.height()));
    body.append(char(0));
    body.append(char(8));
    appendSubBlocks(body, lzw(indices));
    body.append(char(0x3B));

    // A comment of n bytes takes n + ceil(n / 255) + 3 bytes; one size in 256 cannot be reached
    // by a single comment, so a second, empty one takes up the rest.
    qsizetype padding = exactSize - head.size() - body.size();
    if (padding < 3)
        return {};
    const QByteArray text("Fervolino 1.00 - uma tarde chuvosa e chata. ");
    QByteArray comments;
    for (qsizetype n = padding - 3; n >= 0; --n) {
        const qsizetype taken = n + (n + 254) / 255 + 3;
        if (taken == padding || taken == padding - 3) {
            QByteArray words;
            while (words.size() < n)
                words.append(text.at(words.size() % text.size()));
            comments.append("\x21\xFE", 2);
            appendSubBlocks(comments, words);
            if (taken == padding - 3)
                comments.append("\x21\xFE\x00", 3);
            break;
        }
    }
    return head + comments + body;
}

// ---------------------------------------------------------------------------------------------

bool save(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fervolino-draw: cannot write %s\n", qUtf8Printable(file.fileName()));
        return false;
    }
    return true;
}

QByteArray png(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return buffer.data();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fputs("usage: fervolino-draw OUTPUT-FOLDER [PREVIEW-FOLDER]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "fervolino-draw: cannot make %s\n", argv[1]);
        return 1;
    }
    const IconPixels large = drawStopSign(32);
    const IconPixels small = drawStopSign(16);
    bool ok = save(folder, "fervolino.ico", icoFile({large, small}));
    ok = save(folder, "reward.jpg", jpegFile(drawReward(), 28538)) && ok;
    ok = save(folder, "about.gif", gifFile(drawAbout(), 59913)) && ok;
    // The desktop's icons: 16 and 32 are the icon's own images, pixel for pixel.
    QDir().mkpath(folder.filePath("icons"));
    ok = save(folder, "icons/fervolino-16.png", png(iconAsImage(small, 1))) && ok;
    ok = save(folder, "icons/fervolino-32.png", png(iconAsImage(large, 1))) && ok;
    for (int size : {48, 64, 128, 256, 192, 512})
        ok = save(folder, QString("icons/fervolino-%1.png").arg(size), png(drawLargeStopSign(size)))
             && ok;
    // The web page's: a maskable one, and the one that phones put on their home screen.
    ok = save(folder, "icons/fervolino-maskable-512.png", png(drawStopSignOnBackground(512, 352)))
         && ok;
    ok = save(folder, "icons/fervolino-touch-180.png", png(drawStopSignOnBackground(180, 128)))
         && ok;
    if (argc == 3) {
        const QDir previews(QString::fromLocal8Bit(argv[2]));
        QDir().mkpath(previews.path());
        ok = save(previews, "icon-32-enlarged.png", png(iconAsImage(large, 8))) && ok;
        ok = save(previews, "icon-16-enlarged.png", png(iconAsImage(small, 16))) && ok;
    }
    return ok ? 0 : 1;
}
