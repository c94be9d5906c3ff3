#include "window/qt/program.h"

#include "window/qt/fatal_error.h"
#include "window/qt/vudurez_window.h"

#include <QApplication>
#include <exception>

namespace tramvelo {

int runTramvelo(const std::function<void(QWidget&)>& afterShow) {
    try {
        VudurezWindow window;
        if (!window.load()) {
            return 1;
        }
        window.show();
        if (afterShow) {
            afterShow(window);
        }
        const int status = QApplication::exec();
        return window.ended() && status == 0 ? 1 : status;
    } catch (const std::exception& e) {
        showFatalError(nullptr, QStringLiteral("Unexpected error: %1").arg(e.what()));
    } catch (...) {
        showFatalError(nullptr, QStringLiteral("Unexpected error."));
    }
    return 1;
}

int tramveloMain(int& argc, char** argv, const std::function<void(QWidget&)>& afterShow) {
    try {
        QApplication app(argc, argv);
        return runTramvelo(afterShow);
    } catch (...) {
        return 1;
    }
}

} // namespace tramvelo
