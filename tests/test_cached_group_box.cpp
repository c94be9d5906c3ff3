#include "window/qt/cached_group_box.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cstdlib>

using tramvelo::CachedGroupBox;

namespace {

QImage picture(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The largest difference of a colour channel between two pictures of one size; 256 when
// the sizes differ.
int maxDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 256;
    }
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

} // namespace

class TestCachedGroupBox : public QObject {
    Q_OBJECT

private slots:
    // Drawn once and copied afterwards, the box must still look like the toolkit's own, to
    // within a level of rounding, and follow every change of what it shows.
    void looksLikeTheToolkitsGroupBox() {
        QGroupBox plain(QStringLiteral("Section"));
        CachedGroupBox cached(QStringLiteral("Section"), nullptr);
        for (QGroupBox* box : {&plain, static_cast<QGroupBox*>(&cached)}) {
            box->setAutoFillBackground(true);
            box->resize(180, 107);
        }
        QVERIFY(maxDifference(picture(plain), picture(cached)) <= 1);
        QVERIFY(maxDifference(picture(plain), picture(cached)) <= 1); // from the cache

        plain.setTitle(QStringLiteral("Momen Nominal (kN-m)"));
        cached.setTitle(QStringLiteral("Momen Nominal (kN-m)"));
        QVERIFY2(maxDifference(picture(plain), picture(cached)) <= 1, "after a new title");

        plain.resize(150, 64);
        cached.resize(150, 64);
        QVERIFY2(maxDifference(picture(plain), picture(cached)) <= 1, "after a resize");

        QFont font = plain.font();
        font.setPointSizeF(13);
        plain.setFont(font);
        cached.setFont(font);
        QVERIFY2(maxDifference(picture(plain), picture(cached)) <= 1, "after a new font");

        QPalette palette = plain.palette();
        palette.setColor(QPalette::Window, QColor(200, 230, 200));
        plain.setPalette(palette);
        cached.setPalette(palette);
        QVERIFY2(maxDifference(picture(plain), picture(cached)) <= 1, "after a new palette");

        plain.setEnabled(false);
        cached.setEnabled(false);
        QVERIFY2(maxDifference(picture(plain), picture(cached)) <= 1, "disabled");
    }
};

QTEST_MAIN(TestCachedGroupBox)
#include "test_cached_group_box.moc"
