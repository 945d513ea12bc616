#pragma once
// The live window connected to the simulated unit, shown and holding the
// keyboard: the fixture of the tests whose keys and wheel go where the focus
// is, so a window that never became active would leave them unjudged.
#include "main/TfmMain.h"
#include "support/LiveWindow.h"

#include <QtTest/QTest>

class ActiveLiveWindowTest : public LiveWindowTest {
protected:
    void SetUp() override {
        LiveWindowTest::SetUp();
        ASSERT_TRUE(Connect());
        fmMain->show();
        fmMain->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fmMain));
    }
};
