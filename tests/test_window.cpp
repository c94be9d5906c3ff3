#include "file_bytes.h"
#include "window/qt/program.h"
#include "window/qt/vudurez_window.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace tramvelo;
namespace fs = std::filesystem;

namespace {

const QString kUnder = QStringLiteral("Under-Reinforced Section");
const QString kOver = QStringLiteral("Over-Reinforced - WARNING !");

// A window over a parameter file in a directory of its own.
struct Rig {
    QTemporaryDir dir;
    fs::path file = fs::path(dir.path().toStdString()) / "default.txt";
    VudurezWindow window{file};

    explicit Rig(const std::string& bytes = kExample) { writeFile(file, bytes); }
    std::string contents() const { return readFile(file); }
    QLineEdit* edit(const char* name) { return window.findChild<QLineEdit*>(name); }
    QLabel* label(const char* name) { return window.findChild<QLabel*>(name); }
    QString label6() { return label("Label6")->text(); }
    QString label7() { return label("Label7")->text(); }
    bool stale(const char* name) {
        QLabel* l = label(name);
        return l->foregroundRole() == QPalette::PlaceholderText && !l->toolTip().isEmpty();
    }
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

fs::path artifactDir() {
    fs::path dir = TRAMVELO_ARTIFACT_DIR;
    fs::create_directories(dir);
    return dir;
}

// Answers the first message box that opens: records its text and closes it.
struct MessageBoxWatcher {
    QString text;
    QTimer timer;
    MessageBoxWatcher() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (box && box->isVisible()) {
                    text = box->text();
                    timer.stop();
                    box->reject();
                    return;
                }
            }
        });
        timer.start();
    }
};

// Records whether the main window ever receives a Show event.
struct ShowSpy : QObject {
    bool shown = false;
    ShowSpy() { qApp->installEventFilter(this); }
    ~ShowSpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("Vudurez")) {
            shown = true;
        }
        return false;
    }
};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    // The moment texts below assume "." as the regional decimal mark.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void windowItself() {
        Rig rig;
        QCOMPARE(rig.window.objectName(), QStringLiteral("Vudurez"));
        QCOMPARE(rig.window.windowTitle(), QStringLiteral("Tramvelo (parametric programming)"));
        QCOMPARE(rig.window.size(), QSize(379, 288));
        QCOMPARE(rig.window.minimumSize(), rig.window.maximumSize());
        QVERIFY(!rig.window.isVisible());
    }

    void controls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, const char* kind, const char* container, QRect r,
                      const char* text) { QTest::newRow(name) << kind << container << r << text; };
        row("Frame1", "QGroupBox", "Vudurez", {182, 7, 180, 107}, "Section");
        row("Label1", "QLabel", "Frame1", {36, 23, 49, 17}, "b (mm)");
        row("Text1", "QLineEdit", "Frame1", {80, 21, 89, 19}, "Text1");
        row("Label2", "QLabel", "Frame1", {36, 50, 49, 17}, "d (mm)");
        row("Text2", "QLineEdit", "Frame1", {80, 46, 89, 19}, "Text2");
        row("Label3", "QLabel", "Frame1", {28, 81, 57, 17}, "As (mm2)");
        row("Text3", "QLineEdit", "Frame1", {80, 77, 89, 19}, "Text3");
        row("Frame2", "QGroupBox", "Vudurez", {182, 124, 180, 64}, "Material");
        row("Label4", "QLabel", "Frame2", {30, 21, 43, 16}, "fy (MPa)");
        row("Text4", "QLineEdit", "Frame2", {80, 18, 89, 19}, "Text4");
        row("Label5", "QLabel", "Frame2", {30, 42, 40, 13}, "fc (MPa)");
        row("Text5", "QLineEdit", "Frame2", {80, 38, 89, 19}, "Text5");
        row("Frame3", "QGroupBox", "Vudurez", {182, 196, 180, 85}, "Momen Nominal (kN-m)");
        row("Label6", "QLabel", "Frame3", {14, 21, 155, 36}, "Label6");
        row("Label7", "QLabel", "Frame3", {14, 63, 155, 15}, "Kondisi keruntuhan penampang.");
    }
    void controls() {
        QFETCH(QString, kind);
        QFETCH(QString, container);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        Rig rig;
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const QList<QWidget*> found = rig.window.findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QWidget* w = found.front();
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        QCOMPARE(w->parentWidget()->objectName(), container);
        QCOMPARE(w->geometry(), geometry);
        QString shown;
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            shown = box->title();
            QVERIFY(box->autoFillBackground()); // covers the drawing's right edge
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            shown = l->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            shown = e->text();
        }
        QCOMPARE(shown, text);
        QCOMPARE(w->focusPolicy() == Qt::NoFocus, kind != QLatin1String("QLineEdit"));
    }

    void momentLabel() {
        Rig rig;
        QLabel* l = rig.label("Label6");
        QCOMPARE(l->frameShape(), QFrame::Panel);
        QCOMPARE(l->frameShadow(), QFrame::Sunken);
        QCOMPARE(l->lineWidth(), 1);
        QCOMPARE(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Arial Black where it is installed; the heavy fallback is asked for directly.
        const bool arialBlack = QFontDatabase::hasFamily(QStringLiteral("Arial Black"));
        QCOMPARE(l->font().families().value(0),
                 arialBlack ? QStringLiteral("Arial Black") : QStringLiteral("DejaVu Sans"));
        QCOMPARE(l->font().pointSizeF(), 14.25);
        QVERIFY(l->font().bold());
        // Whatever font was found instead, it is a bold one, and a seven-digit negative
        // moment still fits inside the frame.
        QVERIFY(QFontInfo(l->font()).bold());
        const QFontMetrics fm(l->font());
        QVERIFY(fm.horizontalAdvance(QStringLiteral("-9211694.60")) <= l->contentsRect().width());
        QVERIFY(fm.height() <= l->contentsRect().height());
        QCOMPARE(rig.label("Label7")->font(), rig.window.font());
    }

    // At 96 dpi every text fits its box in the window's default font.
    void textsFit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"}) {
            Rig rig;
            QTest::newRow(name) << name << rig.label(name)->text();
        }
        QTest::newRow("under") << "Label7" << kUnder;
        QTest::newRow("over") << "Label7" << kOver;
    }
    void textsFit() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Rig rig;
        QLabel* l = rig.label(qPrintable(name));
        const QFontMetrics fm(l->font());
        QVERIFY2(fm.boundingRect(text).right() < l->contentsRect().width(), qPrintable(text));
        QVERIFY(fm.height() <= l->contentsRect().height());
    }
    void groupTitlesFit() {
        Rig rig;
        for (QGroupBox* box : rig.window.findChildren<QGroupBox*>()) {
            // The title stands on the top border, indented by the style.
            QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(box->title()) + 16 < box->width(),
                     qPrintable(box->title()));
        }
    }

    void fieldsNotifyOncePerChange() {
        Rig rig;
        QLineEdit* e = rig.edit("Text1");
        QSignalSpy spy(e, &QLineEdit::textChanged);
        rig.window.setFieldText(Field::Text1, "300");
        QCOMPARE(spy.count(), 1);
        rig.window.setFieldText(Field::Text1, "300");
        QCOMPARE(spy.count(), 1);
        rig.window.setFieldText(Field::Text1, "");
        QCOMPARE(spy.count(), 2);
    }

    void startUp() {
        Rig rig;
        rig.loadAndShow();
        const QStringList expected{"300", "500", "1500", "400", "30"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(rig.edit(qPrintable(QStringLiteral("Text%1").arg(i + 1)))->text(),
                     expected[i]);
        }
        QCOMPARE(rig.label7(), kUnder);
        QCOMPARE(rig.label6(), QStringLiteral("276.47"));
        QCOMPARE(rig.contents(), kExample);
        QVERIFY(!rig.stale("Label6") && !rig.stale("Label7"));
        QCOMPARE(QApplication::focusWidget(), rig.edit("Text1"));
    }

    void tabOrder() {
        Rig rig;
        rig.loadAndShow();
        for (const char* next : {"Text2", "Text3", "Text4", "Text5", "Text1"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), rig.edit(next));
        }
    }

    // Each keystroke that leaves a non-zero value recalculates: both labels and the file.
    void typingRecalculates_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("moments");
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("fy 4, 45, 450")
            << "Text4"
            << "450" << QStringList{"03.00", "33.45", "307.72"}
            << QStringList{kUnder, kUnder, kUnder}
            << QStringList{"300,500,1500\r\n4,30\r\n", "300,500,1500\r\n45,30\r\n",
                           "300,500,1500\r\n450,30\r\n"};
        QTest::newRow("As 9 to 9000")
            << "Text3"
            << "9000" << QStringList{"01.80", "17.92", "171.53", "801.17"}
            << QStringList{kUnder, kUnder, kUnder, kOver}
            << QStringList{"300,500,9\r\n400,30\r\n", "300,500,90\r\n400,30\r\n",
                           "300,500,900\r\n400,30\r\n", "300,500,9000\r\n400,30\r\n"};
    }
    void typingRecalculates() {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QStringList, moments);
        QFETCH(QStringList, modes);
        QFETCH(QStringList, files);
        Rig rig;
        rig.loadAndShow();
        QLineEdit* e = rig.edit(qPrintable(field));
        rig.retype(qPrintable(field), QString()); // emptied: 0, nothing changes
        QCOMPARE(rig.label6(), QStringLiteral("276.47"));
        QCOMPARE(rig.contents(), kExample);
        QCOMPARE(keys.size(), moments.size());
        for (int i = 0; i < keys.size(); ++i) {
            QTest::keyClick(e, keys[i].toLatin1());
            QCOMPARE(rig.label6(), moments[i]);
            QCOMPARE(rig.label7(), modes[i]);
            QCOMPARE(QString::fromStdString(rig.contents()), files[i]);
        }
    }

    void zeroChangesNothingVisible() {
        Rig rig;
        rig.loadAndShow();
        rig.retype("Text1", QString());
        rig.retype("Text5", QStringLiteral("0"));
        QVERIFY(rig.window.form().values().b == 0.0);
        QVERIFY(rig.window.form().values().fc == 0.0);
        QCOMPARE(rig.label6(), QStringLiteral("276.47"));
        QCOMPARE(rig.label7(), kUnder);
        QVERIFY(!rig.stale("Label6") && !rig.stale("Label7"));
        QCOMPARE(rig.contents(), kExample);
    }

    // A recalculation without a result keeps the last texts, greyed, and writes nothing.
    void staleResults() {
        Rig rig;
        rig.loadAndShow();
        rig.retype("Text1", QString()); // b = 0
        QTest::keyClick(rig.edit("Text2"), Qt::Key_End);
        QTest::keyClick(rig.edit("Text2"), '1'); // d = 5001: over-reinforced, then 0 / 0
        QCOMPARE(rig.label7(), kOver);
        QVERIFY(!rig.stale("Label7"));
        QCOMPARE(rig.label6(), QStringLiteral("276.47"));
        QVERIFY(rig.stale("Label6"));
        QCOMPARE(rig.contents(), kExample);
        QTest::keyClick(rig.edit("Text1"), '2'); // b = 2: a result again
        QVERIFY(!rig.stale("Label6"));
        QCOMPARE(rig.contents(), std::string("2,5001,1500\r\n400,30\r\n"));

        // fy = -600 leaves no balanced area; 1e999 overflows to infinity.
        for (const char* typed : {"-600", "1e999"}) {
            const QString text = QString::fromLatin1(typed);
            rig.retype("Text4", text.chopped(1));
            QVERIFY(!rig.stale("Label6") && !rig.stale("Label7"));
            const std::string before = rig.contents();
            QTest::keyClick(rig.edit("Text4"), text.back().toLatin1());
            QVERIFY2(rig.stale("Label6") && rig.stale("Label7"), typed);
            QCOMPARE(rig.contents(), before);
        }
    }

    // The moment uses the regional decimal mark; the fields and the file never do.
    void regionalDecimalMark() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            Rig rig("300,500,1500\r\n400,27.5\r\n");
            rig.loadAndShow();
            QCOMPARE(rig.edit("Text5")->text(), QStringLiteral("27.5"));
            QCOMPARE(rig.label6(), QStringLiteral("274,33"));
            QCOMPARE(rig.contents(), std::string("300,500,1500\r\n400,27.5\r\n"));
        }
        QLocale::setDefault(QLocale::c());
    }

    // A file that cannot be loaded ends the program before the window is ever shown.
    void loadFailure_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "File not found";
        QTest::newRow("four fields") << "Input past end of file";
        QTest::newRow("directory") << "Read failed";
        QTest::newRow("unreadable") << "Access denied";
    }
    void loadFailure() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const fs::path file = fs::path(dir.path().toStdString()) / "default.txt";
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (tag == "four fields") {
            std::ofstream(file, std::ios::binary) << "300,500,1500\r\n400\r\n";
        } else if (tag == "directory") {
            fs::create_directory(file);
        } else if (tag == "unreadable") {
            if (geteuid() == 0) {
                QSKIP("root reads a file without read permission");
            }
            std::ofstream(file, std::ios::binary) << kExample;
            fs::permissions(file, fs::perms::none);
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        ShowSpy shows;
        MessageBoxWatcher box;
        const int status = runTramvelo();
        QDir::setCurrent(previous);

        QCOMPARE(status, 1);
        QVERIFY(!shows.shown);
        QVERIFY2(box.text.startsWith(kind), qPrintable(box.text));
        if (tag == "missing") {
            QVERIFY(!fs::exists(file)); // never created
        }
        if (tag == "four fields") {
            QCOMPARE(readFile(file), std::string("300,500,1500\r\n400\r\n"));
        }
    }

    // A save that fails once the window is up shows the error and ends the event loop
    // with a non-zero status; nothing reacts afterwards.
    void saveFailure() {
        Rig rig;
        rig.loadAndShow();
        QVERIFY(rig.dir.remove()); // the working directory is gone
        MessageBoxWatcher box;
        QTimer::singleShot(0, [&] { QTest::keyClick(rig.edit("Text1"), '5'); });
        QEventLoop loop;
        QCOMPARE(loop.exec(), 1);
        QVERIFY(rig.window.ended());
        QVERIFY2(box.text.contains("default.txt"), qPrintable(box.text));
        QTest::keyClick(rig.edit("Text1"), '7');
        QCOMPARE(rig.label6(), QStringLiteral("297.65")); // b = 3005: the last result
    }

    // Pictures of the window for a person to look at, under the build tree.
    void screenshots() {
        const fs::path dir = artifactDir();
        {
            Rig rig;
            rig.loadAndShow();
            QVERIFY(rig.window.grab().save(QString::fromStdString((dir / "window.png").string())));
        }
        {
            Rig rig("2000,20000,5000000\r\n400,30\r\n");
            rig.loadAndShow();
            QCOMPARE(rig.label7(), kOver);
            QCOMPARE(rig.label6(), QStringLiteral("9211694.60"));
            QVERIFY(
                rig.window.grab().save(QString::fromStdString((dir / "window-over.png").string())));
        }
        {
            Rig rig;
            rig.loadAndShow();
            rig.retype("Text4", QStringLiteral("-600"));
            QVERIFY(rig.window.grab().save(
                QString::fromStdString((dir / "window-stale.png").string())));
        }
    }
};

QTEST_MAIN(TestWindow)
#include "test_window.moc"
