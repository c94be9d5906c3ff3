// One keystroke from the key event to the repainted result, in the calculator's window and
// in a bare line edit that only writes the file.

#include "keystroke_bench.h"

#include "params/param_file.h"
#include "section/analysis.h"
#include "section/result_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <array>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <span>
#include <string>
#include <unistd.h>

namespace tramvelo::bench {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int count() const noexcept { return count_; }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count_;
        }
        return false;
    }

private:
    int count_ = 0;
};

// The widgets whose repaint ends a keystroke: at most the field and one label.
using Watched = std::span<PaintCounter* const>;
constexpr std::size_t kMaxWatched = 2;

// Sends one key and runs the event loop until every watched widget has been painted again:
// that is when the user sees the keystroke's result. False if no paint came within 2 s.
// Not inlined, so that a profiler can be told to count this function only.
[[gnu::noinline]] bool keystroke(QLineEdit* field, Qt::Key key, Watched watched) {
    std::array<int, kMaxWatched> before{};
    for (std::size_t i = 0; i < watched.size(); ++i) {
        before[i] = watched[i]->count();
    }
    QTest::keyClick(field, key);
    QElapsedTimer waited;
    waited.start();
    for (std::size_t i = 0; i < watched.size(); ++i) {
        while (watched[i]->count() == before[i]) {
            QCoreApplication::processEvents();
            if (waited.elapsed() > 2000) {
                return false;
            }
        }
    }
    return true;
}

// Types "5" after "300", then deletes it again, so the value stays non-zero and every
// keystroke recalculates. The first paint of the window and a few keystrokes come first,
// untimed: the fonts, the drawing's cache and the style's pixmaps are loaded once per run.
void typeAndWait(benchmark::State& state, QLineEdit* field, Watched watched) {
    if (watched.size() > kMaxWatched) {
        state.SkipWithError("too many widgets to watch");
        return;
    }
    field->setFocus();
    field->setText("300");
    field->window()->repaint();
    bool type = true;
    for (int i = 0; i < 4; ++i, type = !type) {
        keystroke(field, type ? Qt::Key_5 : Qt::Key_Backspace, watched);
    }
    for (auto _ : state) {
        if (!keystroke(field, type ? Qt::Key_5 : Qt::Key_Backspace, watched)) {
            state.SkipWithError("no repaint after the keystroke");
            return;
        }
        type = !type;
    }
    if (field->text() != "300" && field->text() != "3005") {
        state.SkipWithError("the field does not hold what was typed");
    }
}

void keystrokeOurs(benchmark::State& state, QWidget* window) {
    auto* text1 = window->findChild<QLineEdit*>("Text1");
    auto* label6 = window->findChild<QLabel*>("Label6");
    if (!text1 || !label6) {
        state.SkipWithError("the window has no Text1 or Label6");
        return;
    }
    PaintCounter fieldPaints(text1);
    PaintCounter momentPaints(label6);
    PaintCounter* const watched[] = {&fieldPaints, &momentPaints};
    typeAndWait(state, text1, watched);
    const auto momentText = [](double b) {
        const auto r = analyseSection(SectionInputs{b, 500, 1500, 400, 30});
        return QString::fromStdString(formatMoment(r->Mn, "."));
    };
    if (label6->text() != momentText(300) && label6->text() != momentText(3005)) {
        state.SkipWithError(("unexpected moment text " + label6->text()).toUtf8().constData());
    }
}

// The floor: the same key event into a line edit of the same size shown on its own, whose
// change notification writes the file's bytes, already formatted, with one open, write and
// close.
void keystrokeFloor(benchmark::State& state) {
    QLineEdit field;
    field.resize(89, 19);
    field.show();
    const std::array<std::string, 2> bytes{
        paramFileText(ParamValues{300.0, 500.0, 1500.0, 400.0, 30.0}),
        paramFileText(ParamValues{3005.0, 500.0, 1500.0, 400.0, 30.0})};
    bool failed = false;
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&](const QString& text) {
        const std::string& out = bytes[text.size() == 4];
        const int fd = ::open("default.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        failed |= fd < 0 || ::write(fd, out.data(), out.size()) != ssize_t(out.size()) ||
                  ::close(fd) != 0;
    });
    PaintCounter paints(&field);
    PaintCounter* const watched[] = {&paints};
    typeAndWait(state, &field, watched);
    if (failed) {
        state.SkipWithError("write failed");
    }
}

} // namespace

void registerKeystrokeBenchmarks(QWidget* calculatorWindow) {
    benchmark::RegisterBenchmark("keystroke/floor", keystrokeFloor)->UseRealTime();
    if (calculatorWindow) {
        benchmark::RegisterBenchmark("keystroke/ours", keystrokeOurs, calculatorWindow)
            ->UseRealTime();
    }
}

} // namespace tramvelo::bench
