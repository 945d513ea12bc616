#pragma once
// The splash shown while the windows are created: product title, version
// and one loading line, on a drawn background.
#include <QSplashScreen>

class LSplash : public QSplashScreen {
    Q_OBJECT
public:
    LSplash();
    void SetProgramName(const QString& text, int x);
    void SetVersionX(int x);
    QString ProgramName() const { return FName; }
    int ProgramNameX() const { return FNameX; }
    int VersionX() const { return FVersionX; }

protected:
    void drawContents(QPainter* p) override;

private:
    QString FName;
    int FNameX = 55;
    int FVersionX = 505;
};
