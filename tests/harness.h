#pragma once

// What the tests share: byte-exact access to the parameter file, a working directory of
// its own, and, for the tests that link the toolkit's widgets, a watch on the main window
// being shown and on the message boxes.

#include "child_process.h"

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The delivered parameter file, assets/default.txt: the values 300, 500, 1500, 400, 30 as
// the writer spells them.
inline const std::string kExample = readFile(TRAMVELO_DELIVERED_FILE);

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The names in a directory, sorted: shows that nothing was left beside the file.
inline std::vector<std::string> listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A working directory "work" inside a fresh temporary directory, both reachable by the
// test user (child_process.h); the working directory and the file written there belong to
// that user. With create = false the working directory is left for the case to make (a
// mount point, for instance).
struct WorkDir {
    QTemporaryDir tmp;
    std::filesystem::path root = tmp.path().toStdString();
    std::filesystem::path dir = root / "work";
    std::filesystem::path file = dir / "default.txt";

    explicit WorkDir(bool create = true) {
        std::filesystem::permissions(root, std::filesystem::perms(0755));
        if (create) {
            std::filesystem::create_directory(dir);
            child::giveToTestUser(dir);
        }
    }
    ~WorkDir() {
        std::error_code ignored; // let QTemporaryDir clean up whatever a case left
        std::filesystem::permissions(dir, std::filesystem::perms(0755), ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    void write(const std::string& bytes) const {
        writeFile(file, bytes);
        child::giveToTestUser(file);
    }
    std::vector<std::string> listing() const { return ::listing(dir); }
};

#ifdef TRAMVELO_ARTIFACT_DIR
// The folder under the build tree where tests leave pictures for a person to look at.
inline std::filesystem::path artifactDir() {
    std::filesystem::path dir = TRAMVELO_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}
#endif

#ifdef QT_WIDGETS_LIB

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

// Watches for the first Show event of the main window ("Vudurez") and hands the window to
// onShown, if given. Needs the application to exist.
struct ShowSpy : QObject {
    bool shown = false;
    std::function<void(QWidget&)> onShown;

    explicit ShowSpy(std::function<void(QWidget&)> then = {}) : onShown(std::move(then)) {
        qApp->installEventFilter(this);
    }
    ~ShowSpy() override {
        if (qApp) { // gone already when the spy is one of the application's children
            qApp->removeEventFilter(this);
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!shown && e->type() == QEvent::Show && o->objectName() == QLatin1String("Vudurez")) {
            shown = true;
            if (onShown) {
                onShown(*static_cast<QWidget*>(o));
            }
        }
        return false;
    }
};

// Every 10 ms from the event loop (a modal box runs one of its own), hands each open
// message box to answer, which must close it. By default it records the first box's text
// and text format and closes it.
struct MessageBoxWatcher {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    int seen = 0;
    std::function<void(QMessageBox&)> answer;
    QTimer timer;

    explicit MessageBoxWatcher(std::function<void(QMessageBox&)> then = {})
        : answer(std::move(then)) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) {
                    continue;
                }
                if (++seen == 1) {
                    text = box->text();
                    format = box->textFormat();
                }
                if (answer) {
                    answer(*box);
                } else {
                    box->reject();
                }
            }
        });
        timer.start();
    }
};

#if __has_include("window/qt/vudurez_window.h")

#include "window/qt/vudurez_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

// The real window over a parameter file in a directory of its own, created hidden.
struct WindowRig {
    WorkDir work;
    const std::filesystem::path& file = work.file;
    tramvelo::VudurezWindow window{file};

    explicit WindowRig(const std::string& bytes = kExample) { writeFile(file, bytes); }
    std::string contents() const { return readFile(file); }
    QLineEdit* edit(const char* name) { return window.findChild<QLineEdit*>(name); }
    QLabel* label(const char* name) { return window.findChild<QLabel*>(name); }
    // Greyed: the label shows a result the inputs on screen no longer give.
    bool stale(const char* name) {
        return label(name)->foregroundRole() == QPalette::PlaceholderText;
    }
    // The load handling, then shown and active, as the program starts it.
    void loadAndShow() {
        QVERIFY(window.load());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Replaces a field's whole text the way a user does: select all, then type.
    void retype(const char* name, const QString& keys) {
        QLineEdit* e = edit(name);
        e->setFocus();
        e->selectAll();
        if (keys.isEmpty()) {
            QTest::keyClick(e, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(e, keys);
        }
    }
};

#endif

#endif
