// The launcher's message as the user sees it: titled "Tramvelo", naming the kind and the
// path, in plain text whatever the path holds.

#include "window/qt/message.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

using namespace tramvelo;

class TestLaunchErrorBox : public QObject {
    Q_OBJECT
private slots:
    void showsKindAndPathAsPlainText() {
        const LaunchError error{LaunchErrorKind::NotAFolder, "/home/u/<b>data</b>/tramvelo",
                                "it exists and is not a folder"};
        QString title, text;
        Qt::TextFormat format = Qt::AutoText;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                return;
            }
            watch.stop();
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            const std::filesystem::path dir =
                std::filesystem::path(TRAMVELO_ARTIFACT_DIR) / "launcher";
            std::filesystem::create_directories(dir);
            box->grab().save(QString::fromStdString((dir / "message.png").string()));
            box->done(QMessageBox::Ok);
        });
        watch.start(10);
        showError(nullptr, errorText(error));
        QCOMPARE(title, QString("Tramvelo"));
        QCOMPARE(text, QString("Not a folder: /home/u/<b>data</b>/tramvelo: it exists and is "
                               "not a folder"));
        QCOMPARE(format, Qt::PlainText);
    }
};

QTEST_MAIN(TestLaunchErrorBox)
#include "test_launch_error_box.moc"
