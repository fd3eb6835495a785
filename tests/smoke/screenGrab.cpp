// screenGrab: waits until the X screen shows what a smoke test expects, grabbing it
// every 100 ms; the last grab is written to the PNG file either way.
//   screenGrab drawn   OUT.png SECONDS              a window is drawn (the screen is no longer
//                                                   one colour) and two grabs agree
//   screenGrab changed OUT.png SECONDS BASE.png     at least 2000 pixels differ from BASE and
//                                                   two grabs agree
//   screenGrab window  OUT.png SECONDS BASE.png     a window has opened: every pixel of some
//                                                   40 x 40 square differs from BASE (a line
//                                                   of text never changes so much), and two
//                                                   grabs agree
//   screenGrab console OUT.png SECONDS              tarvik's console is drawn: a mostly black
//                                                   area holding green (prompt) and gray
//                                                   (banner) text pixels; two grabs agree
// Exit code 0 when it happened in time, 1 when not, 2 for wrong arguments.
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QImage screenGrab()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

long pixelsDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return static_cast<long>(a.width()) * a.height();
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) count += p[x] != q[x];
    }
    return count;
}

// More than one colour on the screen: something has been drawn over the root window.
bool drawn(const QImage& image)
{
    QImage filled(image.size(), QImage::Format_RGB32);
    filled.fill(image.pixel(0, 0));
    return pixelsDiffering(image, filled) > 2000;
}

// Some side x side square in which every pixel differs between the two images: per column,
// the run of differing pixels that ends in the current row; a square ends where side
// neighbouring columns all have runs of at least side.
bool squareDiffering(const QImage& a, const QImage& b, int side)
{
    if (a.size() != b.size()) return true;
    std::vector<int> run(static_cast<size_t>(a.width()), 0);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int columns = 0; // columns in a row, ending here, whose run reaches side
        for (int x = 0; x < a.width(); ++x) {
            int& r = run[static_cast<size_t>(x)];
            r = p[x] != q[x] ? r + 1 : 0;
            columns = r >= side ? columns + 1 : 0;
            if (columns >= side) return true;
        }
    }
    return false;
}

// The console: green and gray text pixels, and the box around them mostly black.
bool consoleDrawn(const QImage& image)
{
    long green = 0, gray = 0;
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            const bool isGreen = g > 150 && r < 100 && b < 100;
            const bool isGray = r > 120 && r < 210 && std::abs(r - g) < 12 && std::abs(b - g) < 12;
            green += isGreen;
            gray += isGray;
            if (isGreen || isGray) box = box.united(QRect(x, y, 1, 1));
        }
    if (green < 30 || gray < 30) return false;
    long black = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) black += (image.pixel(x, y) & 0xffffff) == 0;
    return black * 2 > static_cast<long>(box.width()) * box.height();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const char* mode = argv[1];
    const bool needsBase = std::strcmp(mode, "drawn") != 0 && std::strcmp(mode, "console") != 0;
    if (needsBase && argc < 5) return 2;
    QGuiApplication application(argc, argv);
    const QImage base =
        needsBase ? QImage(QString::fromLocal8Bit(argv[4])).convertToFormat(QImage::Format_RGB32) : QImage();
    const QDeadlineTimer deadline(static_cast<qint64>(std::atof(argv[3]) * 1000));
    QImage previous, current;
    bool done = false;
    while (!done && !deadline.hasExpired()) {
        QThread::msleep(100);
        current = screenGrab();
        if (std::strcmp(mode, "drawn") == 0)
            done = drawn(current) && current == previous;
        else if (std::strcmp(mode, "changed") == 0)
            done = pixelsDiffering(current, base) >= 2000 && current == previous;
        else if (std::strcmp(mode, "console") == 0)
            done = consoleDrawn(current) && current == previous;
        else if (std::strcmp(mode, "window") == 0)
            done = squareDiffering(current, base, 40) && current == previous;
        else
            return 2;
        previous = current;
    }
    current.save(QString::fromLocal8Bit(argv[2]));
    if (!done) std::fprintf(stderr, "screenGrab %s: not seen in %s s; last screen in %s\n", mode, argv[3], argv[2]);
    return done ? 0 : 1;
}
