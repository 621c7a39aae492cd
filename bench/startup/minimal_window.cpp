// The yardstick of the start-up benchmark: the smallest Qt Widgets program that opens a window of
// the same size with a line of text. It reports its first paint the way brenmoor does and quits.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] {
                long rssKb = 0;
                QFile status(QStringLiteral("/proc/self/status"));
                if (status.open(QIODevice::ReadOnly)) {
                    for (const QByteArray& line : status.readAll().split('\n')) {
                        if (line.startsWith("VmRSS:"))
                            rssKb = line.mid(6).trimmed().split(' ').value(0).toLong();
                    }
                }
                std::printf("first-paint rss_kb=%ld\n", rssKb);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(1400, 900);
    auto* label = new QLabel(QStringLiteral("Hello"), &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label, 0, Qt::AlignCenter);
    FirstPaint probe;
    label->installEventFilter(&probe);
    window.show();
    return app.exec();
}
