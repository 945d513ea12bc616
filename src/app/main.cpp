#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel placeholder("KQS-5300 Karaoke Editor");
    placeholder.show();
    return app.exec();
}
