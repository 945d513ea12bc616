/*
 * Builds a small fixed-size about box. The constructor creates the labels and the button and fills
 * in all captions but the product name, which stays empty until FormShow runs. The OK button
 * closes the dialog as accepted.
 */
#include "dialogs/TfmAbout.h"

#include "dialogs/DialogBuild.h"
#include "platform/Controls.h"

TfmAbout::TfmAbout(QWidget* parent) : LSecondaryWindow("fmAbout", parent) {
    setWindowTitle("About");
    setFixedSize(430, 119);
    auto bold = [this](const char* name, int y) {
        auto* l = new LLabel(this);
        l->setObjectName(name);
        l->setGeometry(20, y, 300, 22);
        // The font is changed on a copy, so it takes effect only once it is set back.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    ProductName = bold("ProductName", 14);
    Version = bold("Version", 42);
    Version->SetCaption("Version : V1.0");
    Copyright = bold("Copyright", 70);
    Copyright->SetCaption("2010");
    btnOK = MakeButton(this, "btnOK", QString(), QRect(334, 76, 80, 28));
    btnOK->SetCaption("OK");
    btnOK->OnClick = [this](QObject* s) { btnOKClick(s); };
}

void TfmAbout::FormShow() {
    ProductName->SetCaption("Product Name : QAV KQS-5300 Karaoke Editor");
}

void TfmAbout::btnOKClick(QObject*) {
    done(QDialog::Accepted);
}
