#include "locale_guard.h"
#include "params/decimal_text.h"

#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace tramvelo;

namespace {

// Doubles from every decade and of every shape: random bit patterns (finite), round
// numbers, and the extremes.
std::vector<double> sampleDoubles() {
    std::vector<double> out{0.0,
                            -0.0,
                            1.0,
                            0.1,
                            27.5,
                            300.0,
                            1e15,
                            999999999999999.0,
                            1e-5,
                            9.99999e-6,
                            123456789012345.67,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::max()};
    std::mt19937_64 rng(20261222);
    while (out.size() < 20000) {
        const double v = std::bit_cast<double>(rng());
        if (std::isfinite(v)) {
            out.push_back(v);
        }
    }
    std::uniform_real_distribution<double> everyday(-1e6, 1e6);
    for (int i = 0; i < 5000; ++i) {
        out.push_back(everyday(rng));
    }
    return out;
}

} // namespace

class TestDecimalText : public QObject {
    Q_OBJECT
private slots:
    void spell_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 300.0 << 0 << "300";
        QTest::newRow("fraction") << 27.5 << 0 << "27.5";
        QTest::newRow("below one") << 0.25 << 0 << "0.25";
        QTest::newRow("negative") << -12.5 << 0 << "-12.5";
        QTest::newRow("shortest 0.1") << 0.1 << 0 << "0.1";
        QTest::newRow("shortest sum") << 0.1 + 0.2 << 0 << "0.30000000000000004";
        QTest::newRow("15 digits of sum") << 0.1 + 0.2 << 15 << "0.3";
        QTest::newRow("trailing zeros") << 1500.0 << 15 << "1500";
        QTest::newRow("large whole plain") << 100000.0 << 0 << "100000";
        QTest::newRow("largest plain") << 999999999999999.0 << 15 << "999999999999999";
        QTest::newRow("rounds into exponent") << 9999999999999999.0 << 15 << "1E+16";
        QTest::newRow("1e15") << 1e15 << 0 << "1E+15";
        QTest::newRow("huge") << 1.5e300 << 0 << "1.5E+300";
        QTest::newRow("small plain") << 0.00001 << 0 << "0.00001";
        QTest::newRow("small exponent") << 1.25e-6 << 0 << "1.25E-06";
        QTest::newRow("denormal") << 4.9406564584124654e-324 << 0 << "5E-324";
        QTest::newRow("zero") << 0.0 << 0 << "0";
        QTest::newRow("17 digits") << 0x1.0000000000001p0 << 0 << "1.0000000000000002";
        QTest::newRow("largest, cut to 15")
            << std::numeric_limits<double>::max() << 15 << "1.79769313486231E+308";
        QTest::newRow("near largest, rounded to 15")
            << -1.7976931348623093e308 << 15 << "-1.79769313486231E+308";
    }
    void spell() {
        QFETCH(double, v);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(spellDecimal(v, digits)), text);
    }

    void prefix_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("basicD");
        QTest::addColumn<int>("length");
        QTest::newRow("plain") << "300" << false << 3;
        QTest::newRow("sign and point") << "-.5x" << false << 3;
        QTest::newRow("trailing point") << "5." << false << 2;
        QTest::newRow("second point stops") << "1.2.3" << false << 3;
        QTest::newRow("exponent") << "2.5e2," << false << 5;
        QTest::newRow("dangling exponent") << "1e+" << false << 1;
        QTest::newRow("D exponent") << "1D3" << true << 3;
        QTest::newRow("D not for the file") << "1D3" << false << 1;
        QTest::newRow("no digits") << "+.e5" << false << 0;
        QTest::newRow("comma ends") << "1,500" << false << 1;
        QTest::newRow("inf is no number") << "inf" << false << 0;
        QTest::newRow("hex is no number") << "0x1p3" << false << 1;
    }
    void prefix() {
        QFETCH(QString, text);
        QFETCH(bool, basicD);
        QFETCH(int, length);
        const std::string s = text.toStdString();
        QCOMPARE(numberPrefixLength(s, basicD ? ExponentLetters::EOrBasicD : ExponentLetters::E),
                 std::size_t(length));
    }

    void outOfRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("range");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("1e999") << "1e999" << inf << int(NumberRange::Overflow);
        QTest::newRow("-1e999") << "-1e999" << -inf << int(NumberRange::Overflow);
        QTest::newRow("400 digits") << QString(400, '9') << inf << int(NumberRange::Overflow);
        QTest::newRow("1e-999") << "1e-999" << 0.0 << int(NumberRange::Underflow);
        QTest::newRow("0.000…1e-300") << "0.00000000001e-320" << 0.0 << int(NumberRange::Underflow);
        QTest::newRow("huge exponent digits")
            << "1e99999999999999999999999" << inf << int(NumberRange::Overflow);
        QTest::newRow("max") << "1.7976931348623157e308" << std::numeric_limits<double>::max()
                             << int(NumberRange::Finite);
    }
    void outOfRange() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, range);
        const ParsedNumber n = convertNumber(text.toStdString());
        QCOMPARE(int(n.range), range);
        QCOMPARE(n.value, value);
        QCOMPARE(bool(parseFileNumber(text.toStdString())), range == int(NumberRange::Finite));
    }

    // Every shortest spelling reads back to the very same double; every 15-digit spelling
    // to the same value at 15 significant digits. Run under a comma locale too.
    void roundTrip() {
        const auto values = sampleDoubles();
        CommaLocale comma;
        REQUIRE_COMMA_LOCALE(comma);
        for (double v : values) {
            const std::string shortest = spellDecimal(v);
            const auto back = parseFileNumber(shortest);
            QVERIFY2(back && std::bit_cast<std::uint64_t>(*back) == std::bit_cast<std::uint64_t>(v),
                     shortest.c_str());
            QVERIFY2(shortest.find(',') == std::string::npos, shortest.c_str());

            const std::string fifteen = spellDecimal(v, 15);
            const auto approx = parseFileNumber(fifteen);
            QVERIFY2(approx, fifteen.c_str());
            if (std::fabs(v) > 1.7976931348623e308) {
                // Rounding up would overflow: these are cut to 15 digits instead.
                QVERIFY2(std::fabs(*approx - v) <= std::fabs(v) * 1e-14, fifteen.c_str());
                continue;
            }
            char a[32], b[32];
            std::snprintf(a, sizeof a, "%.14e", v);
            std::snprintf(b, sizeof b, "%.14e", *approx);
            QVERIFY2(std::string(a) == b, fifteen.c_str());
        }
    }
};

QTEST_APPLESS_MAIN(TestDecimalText)
#include "test_decimal_text.moc"
