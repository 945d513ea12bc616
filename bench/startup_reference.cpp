// The least a start-up can cost: a bare Qt window of the editor's size,
// from process start to its first frame, then the process ends. Timed from
// outside against the editor's start-up (bench_startup --startup-child).
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (FPainted)
            return;
        FPainted = true;
        std::printf("frame\n");
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    bool FPainted = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    window.resize(1112, 681);
    window.show();
    return app.exec();
}
