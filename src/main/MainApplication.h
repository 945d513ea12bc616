#pragma once
// The application object: theme and title, and the last-resort display of
// an exception that escapes an event handler (the loop goes on).
#include <QApplication>
#include <QIcon>

class LApplication : public QApplication {
    Q_OBJECT
public:
    LApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Shows an exception's message in a box with the application title.
    static void ShowException(const QString& message);
};

// Dark theme, the fonts the texts need and the window icon; tests call it too.
void PrepareApplication(QApplication& app);
// The editor's icon at the sizes of its built-in pictures.
QIcon EditorIcon();
