#pragma once

#include <QTest>
#include <clocale>
#include <string>

// Switches the C library to a locale whose decimal mark is "," for one scope, the way a
// GUI toolkit does at start-up for a user in Germany. Fails the test when the locale is
// not installed (tools/install-deps.sh generates it).
class CommaLocale {
public:
    CommaLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved_ = old ? old : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_ALL, name)) {
                active_ = true;
                break;
            }
        }
    }
    ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // True when the C library now really writes "," (checked through printf).
    bool active() const {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        return active_ && std::string(buf) == "1,5";
    }

private:
    std::string saved_;
    bool active_ = false;
};

#define REQUIRE_COMMA_LOCALE(guard)                                                                \
    QVERIFY2((guard).active(), "locale de_DE.UTF-8 missing: run tools/install-deps.sh run test")
