// The program as a user runs it, in the working directory, with a hand on its controls:
// after the window is shown it carries out the actions given on the command line, and it
// reports on stdout what the user would have seen. test_program_faults runs it.
//
//   program_under_fault [--shots DIR] [ACTION ARG]...
//     --shots DIR       save a picture of each message box as DIR/message-N.png
//     type TEXT         replace the text of Text1 the way a user does: select all, then
//                       type it key by key
//     paste TEXT        replace the text of Text1 at once, as a paste does
//     chmod-file MODE   change default.txt's permission bits (octal)
//     chmod-dir MODE    change the working directory's permission bits (octal)
//     fsize BYTES       cap the size of files written from now on (writes fail with EFBIG)
//     fill-blocks       use up the disk's blocks, fill-inodes its inodes
//     close             close the window
//
// Output lines: "shown" when the window is shown, "message TEXT" for every message box
// (which it then closes), "labels LABEL6|LABEL7" after each key typed and each paste, "exit STATUS"
// at the end.

#include "child_process.h"
#include "small_disk.h"
#include "window/qt/program.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

QString shots; // where message pictures go; empty for none

void say(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

// Reports the first Show event of the main window.
struct ShowSpy : QObject {
    bool shown = false;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("Vudurez") && !shown) {
            shown = true;
            say(QStringLiteral("shown"));
        }
        return false;
    }
};

// Reads and closes every message box that opens, as the user would.
void answerMessageBoxes(QTimer& timer) {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [] {
        static int seen = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                say(QStringLiteral("message ") + box->text());
                if (!shots.isEmpty()) {
                    box->grab().save(QStringLiteral("%1/message-%2.png").arg(shots).arg(++seen));
                }
                box->done(QMessageBox::Ok);
            }
        }
    });
    timer.start();
}

bool act(QWidget& window, const std::string& action, const std::string& arg) {
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto sayLabels = [&] {
        say(QStringLiteral("labels %1|%2")
                .arg(window.findChild<QLabel*>(QStringLiteral("Label6"))->text(),
                     window.findChild<QLabel*>(QStringLiteral("Label7"))->text()));
    };
    if (action == "type") {
        edit->setFocus();
        edit->selectAll();
        for (const QChar c : QString::fromStdString(arg)) {
            QTest::keyClicks(edit, QString(c));
            sayLabels();
        }
    } else if (action == "paste") {
        edit->selectAll();
        edit->insert(QString::fromStdString(arg)); // what a paste does: one change
        sayLabels();
    } else if (action == "chmod-file" || action == "chmod-dir") {
        const fs::path what = action == "chmod-file" ? fs::path("default.txt") : fs::path(".");
        fs::permissions(what, fs::perms(std::stoi(arg, nullptr, 8)));
    } else if (action == "fsize") {
        shots.clear(); // a picture would be cut short by the limit
        return child::limitFileSize(std::stoul(arg));
    } else if (action == "fill-blocks") {
        return disk::fillBlocks(".") > 0;
    } else if (action == "fill-inodes") {
        return disk::fillInodes(".") > 0;
    } else if (action == "close") {
        window.close();
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--shots") {
        shots = QString::fromStdString(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    QApplication app(argc, argv);
    ShowSpy shows;
    app.installEventFilter(&shows);
    QTimer boxes;
    answerMessageBoxes(boxes);
    // A program that hangs fails the test instead of blocking it.
    QTimer::singleShot(60000, [] {
        say(QStringLiteral("hung"));
        std::_Exit(3);
    });

    const int status = tramvelo::runTramvelo([&](QWidget& window) {
        // Inside the event loop, as the user's keystrokes are.
        QTimer::singleShot(0, &window, [&] {
            for (std::size_t i = 0; i < args.size();) {
                const std::string action = args[i++];
                const bool takesArg =
                    action != "close" && action != "fill-blocks" && action != "fill-inodes";
                const std::string arg = takesArg && i < args.size() ? args[i++] : std::string();
                if (!act(window, action, arg)) {
                    say(QString::fromStdString("bad action " + action));
                    std::_Exit(4);
                }
            }
        });
    });
    say(QStringLiteral("exit %1").arg(status));
    return status;
}
