// Linked into the start-up programs only. When TRAMVELO_FIRST_PAINT_FD names an open file
// descriptor, the first paint of a top-level window writes one byte to it once that paint
// is complete, and the program quits. The parent process measures the time from its fork
// to that byte.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

namespace {

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(int fd, QObject* parent) : QObject(parent), fd_(fd) {}

    bool eventFilter(QObject* target, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && target->isWidgetType() &&
            static_cast<QWidget*>(target)->isWindow()) {
            seen_ = true;
            // The window's children are painted in the same pass, after the window itself;
            // a zero timer runs once the whole pass is done.
            QTimer::singleShot(0, this, [this] {
                const char done = 'p';
                [[maybe_unused]] const auto n = ::write(fd_, &done, 1);
                ::close(fd_);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    int fd_;
    bool seen_ = false;
};

void installFirstPaintProbe() {
    const char* fdText = std::getenv("TRAMVELO_FIRST_PAINT_FD");
    if (!fdText) {
        return;
    }
    const int fd = std::atoi(fdText);
    auto* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaintProbe(fd, app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintProbe)
