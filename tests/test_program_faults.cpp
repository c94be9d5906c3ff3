// The real program, started in a working directory of its own, under faults of its file:
// what the user sees (a message naming the kind, or no window at all), how it ends, and
// that "default.txt" is afterwards what it was before, byte for byte, with nothing beside
// it. Permission faults run as the user nobody when the tests run as root.

#include "child_process.h"
#include "file_bytes.h"
#include "small_disk.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Seen {
    bool shown = false;
    QStringList messages;
    QStringList labels; // "Label6|Label7" after each typed text
    int exitCode = -1;
    QString output; // everything, for failure messages
};

// A temporary directory that the test user can reach, holding the working directory, a copy
// of the program and of the leak suppressions (the build tree may be closed to that user).
struct Place {
    QTemporaryDir tmp;
    fs::path root = tmp.path().toStdString();
    fs::path work = root / "work";
    fs::path file = work / "default.txt";

    explicit Place(bool onTmpfs = false) {
        fs::permissions(root, fs::perms(0755));
        if (!onTmpfs) {
            fs::create_directory(work);
            child::giveToTestUser(work);
        }
    }
    ~Place() {
        std::error_code ignored;
        fs::permissions(work, fs::perms(0755), ignored);
    }
    void write(const std::string& bytes) const {
        writeFile(file, bytes);
        child::giveToTestUser(file);
    }
    std::vector<std::string> listing() const { return ::listing(work); }

    Seen run(const QStringList& actions, bool unprivileged = false) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", QString::fromStdString(root.string()));
        QString program = TRAMVELO_FAULT_PROGRAM;
        QStringList args = actions;
        const bool asNobody = unprivileged && child::isRoot();
        if (!asNobody) {
            // Pictures of the messages for a person to look at, under the build tree.
            const char* tag = QTest::currentDataTag();
            const fs::path shots = fs::path(TRAMVELO_ARTIFACT_DIR) / "faults" /
                                   (std::string(QTest::currentTestFunction()) +
                                    (tag ? std::string("-") + tag : std::string()));
            fs::create_directories(shots);
            args = QStringList{"--shots", QString::fromStdString(shots.string())} + actions;
        } else {
            const fs::path copy = root / "program_under_fault";
            fs::copy_file(program.toStdString(), copy, fs::copy_options::overwrite_existing);
            // LeakSanitizer must still read its suppressions as that user.
            QStringList lsan = env.value("LSAN_OPTIONS").split(':', Qt::SkipEmptyParts);
            for (QString& option : lsan) {
                if (option.startsWith("suppressions=")) {
                    const fs::path supp = root / "lsan.supp";
                    fs::copy_file(option.mid(13).toStdString(), supp,
                                  fs::copy_options::overwrite_existing);
                    option = QString::fromStdString("suppressions=" + supp.string());
                }
            }
            if (!lsan.isEmpty()) {
                env.insert("LSAN_OPTIONS", lsan.join(':'));
            }
            args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                               QString::fromStdString(copy.string())} +
                   actions;
            program = "setpriv";
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(work.string()));
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(program, args);
        Seen seen;
        if (!p.waitForStarted() || !p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished();
            seen.output = "did not run to its end: " + p.errorString();
            return seen;
        }
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        seen.output = out + QString::fromUtf8(p.readAllStandardError());
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            if (line == "shown") {
                seen.shown = true;
            } else if (line.startsWith("message ")) {
                seen.messages << line.mid(8);
            } else if (line.startsWith("labels ")) {
                seen.labels << line.mid(7);
            }
        }
        seen.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return seen;
    }
};

// One message, naming the kind first; the program ended with 1.
void verifyEnded(const Seen& seen, const QString& kind) {
    QVERIFY2(seen.messages.size() == 1, qPrintable(seen.output));
    QVERIFY2(seen.messages.front().startsWith(kind + ": "), qPrintable(seen.output));
    QCOMPARE(seen.exitCode, 1);
}

using Names = std::vector<std::string>;

} // namespace

class TestProgramFaults : public QObject {
    Q_OBJECT
private slots:
    // The program cannot start: a message, the window never shown, the file untouched.
    void cannotStart_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        const QByteArray example(kExample.c_str());
        QTest::newRow("missing") << "none" << QByteArray() << "File not found";
        QTest::newRow("empty") << "file" << QByteArray() << "Input past end of file";
        QTest::newRow("four fields")
            << "file" << QByteArray("300,500,1500\r\n400\r\n") << "Input past end of file";
        QTest::newRow("binary with NUL bytes") << "file"
                                               << QByteArray("\x7f"
                                                             "ELF\0\0\0\0\x01,2,3\r\n4,5\r\n",
                                                             19)
                                               << "Bad number in file";
        QTest::newRow("16 MiB line") << "file" << QByteArray(16 << 20, '3') << "Bad number in file";
        QTest::newRow("directory of that name") << "directory" << QByteArray() << "Read failed";
        QTest::newRow("unreadable file") << "mode 000" << example << "Access denied";
        QTest::newRow("read-only file") << "mode 444" << example << "Access denied";
        QTest::newRow("directory not writable") << "dir 555" << example << "Access denied";
    }
    void cannotStart() {
        QFETCH(QString, setup);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        Place place;
        if (setup == "directory") {
            fs::create_directory(place.file);
        } else if (setup != "none") {
            place.write(bytes.toStdString());
        }
        const bool unprivileged = setup.startsWith("mode") || setup.startsWith("dir ");
        const auto mode = fs::perms(setup.section(' ', 1).toInt(nullptr, 8));
        if (setup.startsWith("mode")) {
            fs::permissions(place.file, mode);
        } else if (setup.startsWith("dir ")) {
            fs::permissions(place.work, mode);
        }

        const Seen seen = place.run({"type", "3005", "close"}, unprivileged);
        verifyEnded(seen, kind);
        QVERIFY(!seen.shown);
        fs::permissions(place.work, fs::perms(0755));
        if (setup.startsWith("mode")) {
            QCOMPARE(fs::status(place.file).permissions(), mode);
            fs::permissions(place.file, fs::perms::owner_read, fs::perm_options::add);
        }
        if (setup == "none") {
            QCOMPARE(place.listing(), Names{}); // not created either
        } else {
            QCOMPARE(place.listing(), Names{"default.txt"});
        }
        if (setup != "none" && setup != "directory") {
            QVERIFY(readFile(place.file) == bytes.toStdString());
        }
    }

    // Something breaks while the window is open: the next keystroke's save fails, the
    // message names the kind, the program ends with 1 and the file keeps the last save.
    void failsWhileRunning_data() {
        QTest::addColumn<QStringList>("breakIt");
        QTest::addColumn<bool>("unprivileged");
        QTest::addColumn<QString>("kind");
        QTest::newRow("file made read-only")
            << QStringList{"chmod-file", "444"} << true << "Access denied";
        QTest::newRow("directory made read-only")
            << QStringList{"chmod-dir", "555"} << true << "Access denied";
        QTest::newRow("file size limit") << QStringList{"fsize", "8"} << false << "Write failed";
    }
    void failsWhileRunning() {
        QFETCH(QStringList, breakIt);
        QFETCH(bool, unprivileged);
        QFETCH(QString, kind);
        Place place;
        place.write(kExample);
        const Seen seen = place.run(breakIt + QStringList{"type", "3005"}, unprivileged);
        QVERIFY2(seen.shown, qPrintable(seen.output));
        verifyEnded(seen, kind);
        fs::permissions(place.work, fs::perms(0755));
        QCOMPARE(readFile(place.file), kExample);
        QCOMPARE(place.listing(), Names{"default.txt"});
    }

    // The disk fills up while the window is open (a 64 KiB tmpfs as the working directory).
    void diskFull_data() {
        QTest::addColumn<QString>("fill");
        QTest::newRow("no space left") << "fill-blocks";
        QTest::newRow("no inode left") << "fill-inodes";
    }
    void diskFull() {
        QFETCH(QString, fill);
        Place place(true);
        disk::Tmpfs tmpfs(place.work, "size=64k,nr_inodes=16,mode=0755");
        if (!tmpfs.mounted) {
            QSKIP(qPrintable("cannot mount a tmpfs here (" + QString::fromStdString(tmpfs.why) +
                             "); failsWhileRunning(file size limit) tries the failed write"));
        }
        place.write(kExample);
        const Seen seen = place.run({fill, "type", "3005"});
        QVERIFY2(seen.shown, qPrintable(seen.output));
        verifyEnded(seen, "Write failed");
        QVERIFY2(seen.messages.front().contains("No space left on device"),
                 qPrintable(seen.output));
        QCOMPARE(readFile(place.file), kExample);
        for (const std::string& name : place.listing()) {
            QVERIFY2(name == "default.txt" || name.starts_with("filler"), name.c_str());
        }
    }

    // Numbers too large for a double, pasted whole: the labels keep the last result and the
    // file its values; the program goes on, and the next ordinary value is saved.
    void overflowingValuesPasted() {
        Place place;
        place.write(kExample);
        const QStringList huge{"1e999", QString(400, '9'), "-1D999", "1e308e5", "9e99999999999"};
        QStringList actions;
        for (const QString& text : huge) {
            actions << "paste" << text;
        }
        actions << "paste"
                << "3005"
                << "close";
        const Seen seen = place.run(actions);
        QVERIFY2(seen.shown && seen.messages.isEmpty(), qPrintable(seen.output));
        QCOMPARE(seen.exitCode, 0);
        QCOMPARE(seen.labels.size(), huge.size() + 1);
        for (const QString& labels : seen.labels.mid(0, huge.size())) {
            QCOMPARE(labels, QString("276.47|Under-Reinforced Section"));
        }
        QCOMPARE(seen.labels.back(), QString("297.65|Under-Reinforced Section"));
        QCOMPARE(readFile(place.file), std::string("3005,500,1500\r\n400,30\r\n"));
        QCOMPARE(place.listing(), Names{"default.txt"});
    }

    // Typed key by key, the same texts pass through ordinary values first ("1e99" on the
    // way to "1e999"), which are calculated and saved; inf and NaN never show anywhere.
    void overflowingValuesTyped() {
        Place place;
        place.write(kExample);
        const Seen seen = place.run({"type", "1e999", "type", QString(320, '9'), "close"});
        QVERIFY2(seen.shown && seen.messages.isEmpty(), qPrintable(seen.output));
        QCOMPARE(seen.exitCode, 0);
        QCOMPARE(seen.labels.size(), 5 + 320);
        const QRegularExpression moment("^-?[0-9]{2,}\\.[0-9]{2}$");
        for (const QString& labels : seen.labels) {
            const QString label6 = labels.section('|', 0, 0);
            const QString label7 = labels.section('|', 1);
            QVERIFY2(moment.match(label6).hasMatch(), qPrintable(labels));
            QVERIFY2(label7 == "Under-Reinforced Section" ||
                         label7 == "Over-Reinforced - WARNING !",
                     qPrintable(labels));
        }
        const std::string file = readFile(place.file);
        // The last b saved is the longest run of nines whose balanced-area product still
        // fits a double; from 305 digits on nothing is calculated or written.
        QCOMPARE(file, std::string("1E+304,500,1500\r\n400,30\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestProgramFaults)
#include "test_program_faults.moc"
