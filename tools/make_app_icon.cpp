// Draws the program's icon from its shape list (packaging/icon.shapes) as a
// scalable SVG or as a square PNG of the given size, so every size comes from
// the same drawing. It reads its output back (the SVG with Qt's XML reader,
// the PNG with Qt's decoder) and fails when it is not what was drawn.
//
//   make_app_icon <source.shapes> <output.svg>
//   make_app_icon <source.shapes> <output.png> <size>
//
// The source: lines starting with ';' are comments; every other line is one
// shape on a 256 x 256 canvas, drawn in order:
//   roundrect X Y WIDTH HEIGHT RADIUS #RRGGBB
//   circle CX CY RADIUS #RRGGBB
//   arc CX CY RADIUS WIDTH #RRGGBB     (a quarter circle from north to east)
//   polygon #RRGGBB X1 Y1 X2 Y2 X3 Y3 ...
#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "PixelArt.h"

namespace {

// Parses a shape list into Shape records, then either writes them as SVG text or paints them into
// a square antialiased image, and checks the written file by reading it back. ParseShapes runs
// first and fills the shapes and an error message; main then picks ToSvg or ToImage from the
// argument count and the output suffix. Every failure goes through Fail, which deletes a partly
// written output. kCanvas is the side of the source coordinate space: ToImage scales it to the
// pixel size, and ParseShapes accepts only numbers from -kCanvas to 2 * kCanvas.
constexpr double kCanvas = 256.0;

// One parsed source line; numbers keeps the values in source order, so a polygon holds alternating
// x, y pairs and the other kinds follow the layouts given in the usage text.
struct Shape {
    std::string kind;
    std::vector<double> numbers;
    std::string colour;  // "#RRGGBB"
};

// Prints the message and returns 1 for main to pass on; an empty output means nothing has been
// written yet, so no file is removed.
int Fail(const std::string& output, const std::string& message) {
    std::fprintf(stderr, "make_app_icon: %s\n", message.c_str());
    if (!output.empty()) std::remove(output.c_str());
    return 1;
}

// Accepts exactly '#' followed by six hex digits in either case; starting find_first_not_of at
// index 1 skips the '#'.
bool IsColour(const std::string& word) {
    return word.size() == 7 && word[0] == '#' &&
           word.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

// Stops at the first bad line, with error prefixed by that line's 1-based number; shapes are
// appended to out, and a source holding only comments or blank lines still fails with "no shapes".
bool ParseShapes(const std::string& text, std::vector<Shape>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Drops a trailing carriage return so files with CRLF endings parse the same as LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Blank lines and lines whose first word starts with ';' are skipped, indented ones
        // included; w[0] is never empty because >> does not yield empty words.
        if (w.empty() || w[0][0] == ';') continue;
        // The prefix is set before any check, so each failure below only appends its reason.
        error = "line " + std::to_string(number) + ": ";
        Shape shape{w[0], {}, {}};
        std::size_t first = 1;
        std::size_t count = 0;
        if (shape.kind == "polygon") {
            // A polygon is kind, colour and at least three x, y pairs, so at least 8 words, and an
            // even total keeps the pairs whole: "polygon #ffffff 0 0 10 0 10 10 5" has 9 words and
            // fails.
            if (w.size() < 8 || w.size() % 2 != 0 || !IsColour(w[1])) {
                error += "a polygon is a colour and three or more points";
                return false;
            }
            shape.colour = w[1];
            first = 2;
            count = w.size() - 2;
        } else {
            // The other kinds put the colour last, so they need the kind, count values and the
            // colour: a circle is exactly 5 words, a roundrect 7. An unknown kind gets count 3
            // here and is then rejected by the test below.
            count = shape.kind == "roundrect" ? 5 : shape.kind == "arc" ? 4 : 3;
            if ((shape.kind != "roundrect" && shape.kind != "arc" && shape.kind != "circle") ||
                w.size() != count + 2 || !IsColour(w.back())) {
                error += "unknown shape or wrong number of values";
                return false;
            }
            shape.colour = w.back();
        }
        // strtod must consume the whole word: "12px" leaves end on 'p' and fails, as does any
        // value outside -256..512.
        for (std::size_t i = first; i < first + count; ++i) {
            char* end = nullptr;
            const double value = std::strtod(w[i].c_str(), &end);
            if (*end != '\0' || value < -kCanvas || value > 2 * kCanvas) {
                error += "bad number \"" + w[i] + "\"";
                return false;
            }
            shape.numbers.push_back(value);
        }
        out.push_back(shape);
    }
    error.clear();
    if (out.empty()) error = "no shapes";
    return !out.empty();
}

std::string Num(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Emits one element per shape in source order, so later shapes paint over earlier ones as they do
// in ToImage; the viewBox equals the 256 canvas, so coordinates are written unchanged.
std::string ToSvg(const std::vector<Shape>& shapes) {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 256 256\">\n";
    for (const Shape& s : shapes) {
        const auto& n = s.numbers;
        if (s.kind == "roundrect") {
            svg += "  <rect x=\"" + Num(n[0]) + "\" y=\"" + Num(n[1]) + "\" width=\"" + Num(n[2]) +
                   "\" height=\"" + Num(n[3]) + "\" rx=\"" + Num(n[4]) + "\" fill=\"" + s.colour +
                   "\"/>\n";
        } else if (s.kind == "circle") {
            svg += "  <circle cx=\"" + Num(n[0]) + "\" cy=\"" + Num(n[1]) + "\" r=\"" + Num(n[2]) +
                   "\" fill=\"" + s.colour + "\"/>\n";
        } else if (s.kind == "arc") {
            // The path starts at the top of the circle (cx, cy - r), and the arc flags "0 0 1"
            // sweep clockwise to (cx + r, cy), the quarter from north to east: centre 128,128 with
            // radius 50 gives "M128,78 A50,50 0 0 1 178,128".
            svg += "  <path d=\"M" + Num(n[0]) + "," + Num(n[1] - n[2]) + " A" + Num(n[2]) + "," +
                   Num(n[2]) + " 0 0 1 " + Num(n[0] + n[2]) + "," + Num(n[1]) +
                   "\" fill=\"none\" stroke=\"" + s.colour + "\" stroke-width=\"" + Num(n[3]) +
                   "\"/>\n";
        } else {
            std::string points;
            for (std::size_t i = 0; i < n.size(); i += 2)
                points += (i ? " " : "") + Num(n[i]) + "," + Num(n[i + 1]);
            svg += "  <polygon points=\"" + points + "\" fill=\"" + s.colour + "\"/>\n";
        }
    }
    return svg + "</svg>\n";
}

QImage ToImage(const std::vector<Shape>& shapes, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing stays in canvas units; at size 64 the scale is 0.25, so a circle of radius 100
    // covers 25 pixels.
    painter.scale(size / kCanvas, size / kCanvas);
    for (const Shape& s : shapes) {
        const auto& n = s.numbers;
        const QColor colour(QString::fromStdString(s.colour));
        // Pen and brush are reset for every shape because an arc changes both; filled shapes get
        // no outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        if (s.kind == "roundrect") {
            painter.drawRoundedRect(QRectF(n[0], n[1], n[2], n[3]), n[4], n[4]);
        } else if (s.kind == "circle") {
            painter.drawEllipse(QPointF(n[0], n[1]), n[2], n[2]);
        } else if (s.kind == "arc") {
            // A flat cap ends the stroke exactly at north and east, like SVG's default butt cap.
            painter.setPen(QPen(colour, n[3], Qt::SolidLine, Qt::FlatCap));
            painter.setBrush(Qt::NoBrush);
            // Qt counts angles in 1/16 degree, counter-clockwise from east.
            painter.drawArc(QRectF(n[0] - n[2], n[1] - n[2], 2 * n[2], 2 * n[2]), 0, 90 * 16);
        } else {
            QPolygonF polygon;
            for (std::size_t i = 0; i < n.size(); i += 2) polygon << QPointF(n[i], n[i + 1]);
            painter.drawPolygon(polygon);
        }
    }
    painter.end();
    // Converted from premultiplied to plain ARGB so main can compare it with the decoded PNG,
    // which is converted to the same format.
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing into a QImage needs no display.
    QCoreApplication app(argc, argv);
    // Only three arguments with a ".svg" output select SVG; anything else must be four arguments
    // with a ".png" output.
    const bool svg = argc == 3 && EndsWith(argv[2], ".svg");
    if (!svg && !(argc == 4 && EndsWith(argv[2], ".png")))
        return Fail("", "usage: make_app_icon <source.shapes> <output.svg | output.png size>");
    const std::string sourceFile = argv[1];
    const std::string output = argv[2];

    std::string text;
    if (!ReadWholeFile(sourceFile, text)) return Fail("", "cannot read " + sourceFile);
    std::vector<Shape> shapes;
    std::string error;
    if (!ParseShapes(text, shapes, error)) return Fail("", sourceFile + ": " + error);

    if (svg) {
        if (!WriteWholeFile(output, ToSvg(shapes))) return Fail(output, "cannot write " + output);
        std::string written;
        ReadWholeFile(output, written);
        QXmlStreamReader reader(QByteArray::fromStdString(written));
        // Counts start elements: the root svg plus one per shape, so three shapes must give four;
        // a malformed or cut-off file sets hasError.
        std::size_t elements = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement) ++elements;
        }
        if (reader.hasError() || elements != shapes.size() + 1)
            return Fail(output, output + " is not the SVG drawn");
        return 0;
    }

    // atoi yields 0 for a non-number, which the range check then rejects.
    const int size = std::atoi(argv[3]);
    if (size < 16 || size > 1024) return Fail("", "the size must be 16 to 1024 pixels");
    const QImage image = ToImage(shapes, size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into memory first and then written, so a failure in either step removes
    // the output through Fail.
    if (!image.save(&buffer, "PNG") ||
        !WriteWholeFile(output,
                        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return Fail(output, "cannot write " + output);
    // Reading through the file path checks what was actually stored on disk, not the bytes still
    // in memory.
    const QImage check =
        QImage(QString::fromStdString(output), "PNG").convertToFormat(QImage::Format_ARGB32);
    if (check != image) return Fail(output, output + " reads back differently");
    return 0;
}
