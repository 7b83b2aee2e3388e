#pragma once

// Reading a printed PDF page back: poppler renders it, the tests compare it with the window.

#include <QImage>
#include <QPageLayout>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>

/// Runs a tool and returns what it printed; a tool that cannot start or fails fails the test, so
/// that its empty output is never taken for an answer.
inline QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << program.toStdString()
                      << " does not start: " << process.errorString().toStdString();
        return {};
    }
    const bool finished = process.waitForFinished();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed with status " << process.exitCode()
                      << ": " << process.readAllStandardError().toStdString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// The PDF's first page as pdftoppm renders it at the window's own resolution.
inline QImage PageAt96Dpi(const QString& pdf) {
    RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, pdf + "-page"});
    return QImage(pdf + "-page.png").convertToFormat(QImage::Format_RGB32);
}

/// The smallest rectangle holding every pixel that is not white paper.
inline QRect InkBounds(const QImage& page) {
    QRect bounds;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 240) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

/// Mean grey-level difference per pixel: small when the page shows what the window shows.
inline double MeanDifference(const QImage& page, const QImage& screen) {
    const QImage shown = screen.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            total += std::abs(qGray(page.pixel(x, y)) - qGray(shown.pixel(x, y)));
        }
    }
    return total / (shown.width() * shown.height());
}

/// One page that shows the window as it is now, at 96 pixels per inch (7.5 × 4.59375 in for the
/// 720 × 441 client area) at the top-left corner of the printable area; maxDifference is the mean
/// grey-level difference allowed against the window's own image.
inline void ExpectPageShowsWindow(const QString& pdf, const QPageLayout& layout, QWidget& window,
                                  double maxDifference) {
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")));
    const QImage page = PageAt96Dpi(pdf);
    ASSERT_FALSE(page.isNull());
    const QRect printable = layout.paintRectPixels(96);
    const QRect ink = InkBounds(page);
    EXPECT_NEAR(ink.left(), printable.left(), 2);
    EXPECT_NEAR(ink.top(), printable.top(), 2);
    EXPECT_NEAR(ink.width(), window.width(), 2);
    EXPECT_NEAR(ink.height(), window.height(), 2);
    const QImage shown = window.grab().toImage();
    EXPECT_LT(MeanDifference(page.copy(QRect(printable.topLeft(), shown.size())), shown),
              maxDifference);
}
