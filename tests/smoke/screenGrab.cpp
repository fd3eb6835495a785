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
//   screenGrab mdi     OUT.png SECONDS X Y W H      morvane's window exactly at X Y W H (there
//                                                   is no window manager): its menu bar along the
//                                                   top edge, the gray MDI background in the
//                                                   middle, the white message panel below it and
//                                                   the window's edges where the geometry puts
//                                                   them; two grabs agree
//   screenGrab mdiText OUT.png SECONDS X Y W H      the same, and the panel shows text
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

bool isGray(QRgb p) { return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p); }
bool isDark(QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; }

// morvane's window at the rectangle: the window colour (that of the menu bar's top left)
// inside each edge and another colour just outside it; below the menu bar the MDI area's
// mid gray, then the panel's white, then the window colour again above the bottom edge.
// With text, the panel holds dark text pixels.
bool mdiDrawn(const QImage& image, const QRect& window, bool text)
{
    if (!image.rect().contains(window.adjusted(-1, -1, 1, 1))) return false;
    const QRgb frame = image.pixel(window.left(), window.top());
    const int midX = window.center().x(), midY = window.center().y();
    const QPoint inside[] = {{window.left(), midY}, {window.right(), midY}, {midX, window.bottom()}};
    const QPoint outside[] = {{window.left() - 1, midY}, {window.right() + 1, midY}, {midX, window.bottom() + 1}};
    for (int i = 0; i < 3; ++i)
        if (image.pixel(inside[i]) != frame || image.pixel(outside[i]) == frame) return false;
    const QRgb white = qRgb(255, 255, 255);
    int y = window.bottom(), panelTop = y, panelBottom = y; // the panel: from below, the first white run of 20
    while (y > window.top() && panelBottom - panelTop < 20) {
        while (y > window.top() && image.pixel(midX, y) != white) --y;
        panelBottom = y + 1;
        while (y > window.top() && image.pixel(midX, y) == white) --y;
        panelTop = y + 1;
    }
    if (panelBottom - panelTop < 20 || panelBottom > window.bottom() - 5) return false;
    // The area is above the panel, and larger; a sub-window may cover its middle, not its right.
    const int mdiTop = panelTop - (window.bottom() - panelTop);
    if (mdiTop <= window.top() + 15) return false;
    const auto midGray = [frame](QRgb p) { return p != frame && isGray(p) && qRed(p) >= 100 && qRed(p) <= 200; };
    const int mdiX = midGray(image.pixel(midX, mdiTop)) ? midX : window.right() - 15;
    const QRgb mdi = image.pixel(mdiX, mdiTop);
    if (!midGray(mdi)) return false;
    int mdiRows = 0;
    for (y = window.top(); y < panelTop; ++y) mdiRows += image.pixel(mdiX, y) == mdi;
    if (mdiRows < window.height() / 5) return false;
    long menuText = 0; // the menu titles in the band above the area
    for (y = window.top(); y < window.top() + 15; ++y)
        for (int x = window.left(); x < window.left() + 200; ++x) menuText += isDark(image.pixel(x, y));
    if (menuText < 20) return false;
    if (!text) return true;
    long dark = 0;
    for (int py = panelTop; py < panelBottom; ++py)
        for (int px = window.left(); px <= window.right(); ++px) dark += isDark(image.pixel(px, py));
    return dark > 10;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const char* mode = argv[1];
    const bool mdi = std::strcmp(mode, "mdi") == 0 || std::strcmp(mode, "mdiText") == 0;
    if (mdi && argc < 8) return 2;
    const QRect window = mdi ? QRect(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]))
                             : QRect();
    const bool needsBase = std::strcmp(mode, "drawn") != 0 && std::strcmp(mode, "console") != 0 && !mdi;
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
        else if (mdi)
            done = mdiDrawn(current, window, std::strcmp(mode, "mdiText") == 0) && current == previous;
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
