// The pictures built into the program, read back from the program's own resources: their formats,
// sizes and the few things that their design promises; and that the generator draws them again to
// the byte.
#include "program/identity.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray resource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

unsigned word(const QByteArray &bytes, qsizetype at)
{
    return uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8);
}

unsigned bigWord(const QByteArray &bytes, qsizetype at)
{
    return (uchar(bytes[at]) << 8) | uchar(bytes[at + 1]);
}

unsigned dword(const QByteArray &bytes, qsizetype at)
{
    return word(bytes, at) | (word(bytes, at + 2) << 16);
}

// The image of the given size in the icon, decoded by Qt's own reader.
QImage iconImage(int size)
{
    QImageReader reader(QStringLiteral(":/resources/")
                        + QString::fromUtf8(fervolino::identity.icon.data()));
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        if (image.width() == size)
            return image;
    }
    return {};
}

} // namespace

class Pictures : public QObject
{
    Q_OBJECT

private slots:
    void iconHoldsTwo16ColourImagesWithMasks();
    void iconShowsAStopSign_data();
    void iconShowsAStopSign();
    void desktopIconsAreTheSameSign_data();
    void desktopIconsAreTheSameSign();
    void opaqueIconsKeepTheSignInTheSafeZone_data();
    void opaqueIconsKeepTheSignInTheSafeZone();
    void rewardPictureIsABaselineJpeg();
    void aboutPictureIsAGif89aWith256Colours();
    void aboutPictureIsAsCompressedAsItsLzwAllows();
    void generatorDrawsTheSameBytes();
};

void Pictures::iconHoldsTwo16ColourImagesWithMasks()
{
    const QByteArray ico = resource(QStringLiteral(":/resources/")
                                    + QString::fromUtf8(fervolino::identity.icon.data()));
    QVERIFY(ico.size() > 6);
    QCOMPARE(word(ico, 0), 0u);
    QCOMPARE(word(ico, 2), 1u); // an icon, not a cursor
    QCOMPARE(word(ico, 4), 2u);
    const unsigned sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        const qsizetype entry = 6 + 16 * i;
        QCOMPARE(uchar(ico[entry]), uchar(sizes[i]));
        QCOMPARE(uchar(ico[entry + 2]), uchar(16)); // colours
        QCOMPARE(word(ico, entry + 6), 4u); // bits a pixel
        const unsigned length = dword(ico, entry + 8);
        const unsigned offset = dword(ico, entry + 12);
        QVERIFY(offset + length <= unsigned(ico.size()));
        // The bitmap: its header, a 16-colour palette, the 4-bit image and the 1-bit AND mask.
        QCOMPARE(dword(ico, offset), 40u);
        QCOMPARE(dword(ico, offset + 4), sizes[i]);
        QCOMPARE(dword(ico, offset + 8), sizes[i] * 2);
        QCOMPARE(word(ico, offset + 14), 4u);
        const unsigned colourBytes = ((sizes[i] * 4 + 31) / 32) * 4 * sizes[i];
        const unsigned maskBytes = ((sizes[i] + 31) / 32) * 4 * sizes[i];
        QCOMPARE(length, 40 + 16 * 4 + colourBytes + maskBytes);
        // The standard palette, blue, green, red and a zero each: black first, then dark red;
        // bright red at 9, white at 15.
        const qsizetype palette = offset + 40;
        QCOMPARE(dword(ico, palette), 0x00000000u);
        QCOMPARE(dword(ico, palette + 4 * 1), 0x00800000u);
        QCOMPARE(dword(ico, palette + 4 * 7), 0x00C0C0C0u);
        QCOMPARE(dword(ico, palette + 4 * 9), 0x00FF0000u);
        QCOMPARE(dword(ico, palette + 4 * 15), 0x00FFFFFFu);
    }
}

void Pictures::iconShowsAStopSign_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("32 x 32") << 32;
    QTest::newRow("16 x 16") << 16;
}

void Pictures::iconShowsAStopSign()
{
    QFETCH(int, size);
    const QImage image = iconImage(size).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    // Transparent at the corners, outside the octagon; opaque along its flat sides.
    for (QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, 0)), 255);
    QCOMPARE(qAlpha(image.pixel(0, size / 2 + size / 8)), 255);
    // The 16 x 16 one has a black outline; both are mostly red, with white letters across the
    // middle and none above or below them.
    if (size == 16) {
        QCOMPARE(image.pixel(8, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(0, 10), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(15, 10), qRgb(0, 0, 0));
    }
    int red = 0, white = 0, whiteOutsideTheMiddle = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += pixel == qRgb(255, 0, 0) ? 1 : 0;
            if (pixel == qRgb(255, 255, 255)) {
                ++white;
                whiteOutsideTheMiddle += (y < size * 5 / 16 || y > size * 11 / 16) ? 1 : 0;
            }
        }
    QVERIFY(red > size * size / 3);
    QVERIFY(white > size * size / 10);
    QCOMPARE(whiteOutsideTheMiddle, 0);
}

void Pictures::desktopIconsAreTheSameSign_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 48, 64, 128, 192, 256, 512})
        QTest::addRow("%d px", size) << size;
}

void Pictures::desktopIconsAreTheSameSign()
{
    QFETCH(int, size);
    const QImage png = QImage(QString(SOURCE_DIR "/resources/icons/fervolino-%1.png").arg(size))
                               .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(png.size(), QSize(size, size));
    if (size <= 32) {
        // Pixel for pixel the window icon's own image.
        QCOMPARE(png, iconImage(size).convertToFormat(QImage::Format_ARGB32));
        return;
    }
    // The larger ones: the same sign scaled up, compared with the 32 x 32 image at each of its
    // pixels' centres: transparent, red or white alike, away from the smoothed edges.
    const QImage small = iconImage(32).convertToFormat(QImage::Format_ARGB32);
    int alike = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb large = png.pixel(int((x + 0.5) * size / 32), int((y + 0.5) * size / 32));
            alike += (qAlpha(large) == 0 && qAlpha(small.pixel(x, y)) == 0)
                                     || large == small.pixel(x, y)
                             ? 1
                             : 0;
        }
    QVERIFY2(alike > 32 * 32 * 9 / 10, qPrintable(QString::number(alike)));
}

void Pictures::opaqueIconsKeepTheSignInTheSafeZone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::newRow("maskable") << "fervolino-maskable-512.png" << 512;
    QTest::newRow("home screen") << "fervolino-touch-180.png" << 180;
}

// Launchers crop these to a circle, or round their corners: the whole sign stays within the circle
// of radius 40 % of the size about the centre, on an opaque background.
void Pictures::opaqueIconsKeepTheSignInTheSafeZone()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    const QImage png = QImage(QString(SOURCE_DIR "/resources/icons/") + name)
                               .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(png.size(), QSize(size, size));
    const QRgb background = png.pixel(0, 0);
    int outside = 0, red = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = png.pixel(x, y);
            QCOMPARE(qAlpha(pixel), 255);
            const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            if (pixel != background && std::hypot(dx, dy) > 0.4 * size)
                ++outside;
            red += pixel == qRgb(255, 0, 0) ? 1 : 0;
        }
    QCOMPARE(outside, 0);
    QVERIFY2(red > size * size / 5, "too little of the sign");
}

void Pictures::rewardPictureIsABaselineJpeg()
{
    const QByteArray jpeg = resource(":/resources/reward.jpg");
    QCOMPARE(jpeg.size(), 28538);
    QVERIFY(jpeg.startsWith("\xFF\xD8\xFF\xE0"));
    QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    QCOMPARE(uchar(jpeg[11]), uchar(1)); // JFIF 1.01
    QCOMPARE(uchar(jpeg[12]), uchar(1));
    // Walk the segments to the frame header: SOF0, baseline, and no other kind of frame.
    qsizetype at = 2;
    bool baseline = false;
    while (at + 4 < jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const uchar marker = uchar(jpeg[at + 1]);
        QVERIFY2(marker < 0xC1 || marker > 0xCF || marker == 0xC4 || marker == 0xC8
                         || marker == 0xCC,
                 "a frame that is not baseline");
        if (marker == 0xC0) {
            baseline = true;
            QCOMPARE(uchar(jpeg[at + 4]), uchar(8)); // precision
            QCOMPARE(bigWord(jpeg, at + 5), 409u);
            QCOMPARE(bigWord(jpeg, at + 7), 231u);
            QCOMPARE(uchar(jpeg[at + 9]), uchar(3)); // components
        }
        if (marker == 0xDA)
            break;
        at += 2 + bigWord(jpeg, at + 2);
    }
    QVERIFY(baseline);
    QVERIFY(jpeg.endsWith("\xFF\xD9"));
    const QImage image = QImage::fromData(jpeg, "jpeg");
    QCOMPARE(image.size(), QSize(231, 409));
    QVERIFY(!image.isGrayscale());
}

void Pictures::aboutPictureIsAGif89aWith256Colours()
{
    const QByteArray gif = resource(":/resources/about.gif");
    QCOMPARE(gif.size(), 59913);
    QVERIFY(gif.startsWith("GIF89a"));
    QCOMPARE(word(gif, 6), 226u);
    QCOMPARE(word(gif, 8), 400u);
    const uchar packed = uchar(gif[10]);
    QVERIFY(packed & 0x80); // a global colour table
    QCOMPARE(packed & 0x07, 7); // of 2^(7+1) = 256 entries
    QVERIFY(gif.endsWith("\x3B"));
    const QImage image = QImage::fromData(gif, "gif");
    QCOMPARE(image.size(), QSize(226, 400));
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 128 && colours.size() <= 256);
}

// The About picture's image data, read as a decoder reads it: its codes grow from 9 to 12 bits, and
// a clear code comes only once the dictionary holds all of its 4,096 codes. What else the file
// holds, to its described size, are comments, which a decoder passes over.
void Pictures::aboutPictureIsAsCompressedAsItsLzwAllows()
{
    const QByteArray gif = resource(":/resources/about.gif");
    qsizetype at = 13 + 3 * 256;
    QByteArray codes;
    int minimum = 0;
    while (at < gif.size() && uchar(gif[at]) != 0x3B) {
        const uchar kind = uchar(gif[at]);
        QVERIFY(kind == 0x21 || kind == 0x2C);
        at += kind == 0x21 ? 2 : 10;
        if (kind == 0x2C)
            minimum = uchar(gif[at++]);
        for (uchar length = uchar(gif[at]); length != 0; length = uchar(gif[at])) {
            if (kind == 0x2C)
                codes += gif.mid(at + 1, length);
            at += 1 + length;
        }
        ++at;
    }
    QCOMPARE(minimum, 8);
    const int clear = 1 << minimum, end = clear + 1;
    int width = minimum + 1, next = end + 1, widest = width, clears = 0, previous = -1;
    std::vector<int> lengths(4096, 1);
    long pixels = 0;
    std::uint32_t bits = 0;
    int held = 0;
    for (qsizetype byte = 0;;) {
        while (held < width && byte < codes.size()) {
            bits |= std::uint32_t(uchar(codes[byte++])) << held;
            held += 8;
        }
        QVERIFY2(held >= width, "the image data ends without an end code");
        const int code = int(bits & ((1u << width) - 1));
        bits >>= width;
        held -= width;
        if (code == end)
            break;
        if (code == clear) {
            QVERIFY2(previous == -1 || next == 4096,
                     qPrintable(QString("a clear code with %1 codes in the dictionary").arg(next)));
            ++clears;
            width = minimum + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        QVERIFY(code <= next);
        const int length
                = code < next ? lengths[std::size_t(code)] : lengths[std::size_t(previous)] + 1;
        pixels += length;
        if (previous != -1 && next < 4096) {
            lengths[std::size_t(next)] = lengths[std::size_t(previous)] + 1;
            ++next;
            if (next == (1 << width) && width < 12)
                ++width;
        }
        widest = std::max(widest, width);
        previous = code;
    }
    QCOMPARE(pixels, 226L * 400L);
    QCOMPARE(widest, 12);
    QVERIFY(clears > 1);
    qInfo("image data: %lld bytes, its dictionary filled and cleared %d times; the rest of the "
          "file: %lld bytes",
          codes.size(), clears - 1, gif.size() - codes.size());
}

void Pictures::generatorDrawsTheSameBytes()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcess draw;
    draw.start(QStringLiteral(DRAW_PATH), {folder.path()});
    QVERIFY(draw.waitForFinished(60000));
    QCOMPARE(draw.exitCode(), 0);
    for (const char *name : {"fervolino.ico", "reward.jpg", "about.gif"}) {
        QFile drawn(QDir(folder.path()).filePath(name));
        QVERIFY(drawn.open(QIODevice::ReadOnly));
        QVERIFY2(drawn.readAll() == resource(QString(":/resources/") + name), name);
    }
    // Every icon of the desktop and of the web page, as the repository keeps them.
    const QDir kept(SOURCE_DIR "/resources/icons");
    const QStringList icons = kept.entryList({"*.png"}, QDir::Files);
    QCOMPARE(QDir(folder.filePath("icons")).entryList({"*.png"}, QDir::Files), icons);
    for (const QString &name : icons) {
        QFile drawn(QDir(folder.filePath("icons")).filePath(name));
        QFile expected(kept.filePath(name));
        QVERIFY(drawn.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
        QVERIFY2(drawn.readAll() == expected.readAll(), qPrintable(name));
    }
}

QTEST_MAIN(Pictures)
#include "tst_pictures.moc"
