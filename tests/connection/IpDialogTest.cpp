// The two network address dialogs with a recording host.
#include "ConnectionFixture.h"
#include "dialogs/TfmChangeIp.h"
#include "dialogs/TfmNetworkSetup.h"
#include "platform/Controls.h"

#include <QLineEdit>
#include <QTest>
#include <array>

namespace {

// Drives the two address dialogs through their boxes and OK button and checks what reaches the
// host. IpRecorder.Attach puts recording callbacks behind a dialog. The recorder also supplies the
// current unit address and the link state, so a test sets these before the show or click that has
// to see them. Addresses travel packed with the first octet in the top byte: Ip(127, 0, 0, 1) is
// 0x7F000001.
constexpr std::uint32_t Ip(int a, int b, int c, int d) {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}

struct IpRecorder {
    std::uint32_t unitIp = Ip(203, 0, 113, 7);
    bool online = false;
    QStringList pointed, messages;
    std::vector<std::uint32_t> taken;
    int autoIpCalls = 0;
    // Starts true so that a false afterwards can only come from a call by the dialog.
    bool autoIp = true;
    // The callbacks hold a pointer to this recorder, so it must not be copied or moved once
    // attached.
    void Attach(LIpAddressDialog& d) {
        d.Host.GetUnitIp = [this] { return unitIp; };
        d.Host.PointSocket = [this](const QString& a) { pointed << a; };
        d.Host.NetLinkOnline = [this] { return online; };
        d.Host.SetAutoIp = [this](bool v) {
            autoIp = v;
            ++autoIpCalls;
        };
        d.Host.Message = [this](const QString& t, bool) { messages << t; };
    }
};

class NetworkSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectionTestApp();
        rec.Attach(dlg);
        // This dialog hands its result on through AssignUnitIp, TfmChangeIp through SetUnitIp;
        // both end up in taken.
        dlg.AssignUnitIp = [this](std::uint32_t ip) { rec.taken.push_back(ip); };
    }
    AppFirst app;
    TfmNetworkSetup dlg;
    IpRecorder rec;
};

TEST_F(NetworkSetupTest, ShowsTheOctetsFirstOctetFromTheTopByte) {
    dlg.show();
    QStringList boxes;
    for (QLineEdit* e : dlg.edIp)
        boxes << e->text();
    EXPECT_EQ(boxes, QStringList({"203", "0", "113", "7"}));
    EXPECT_EQ(dlg.UnitIpText(), "203.0.113.7");
}

TEST_F(NetworkSetupTest, OctetAbove255BecomesSelected255OnLeavingOrEnter) {
    dlg.show();
    // The comma operator sets the text before the box is passed on, so the exit handler already
    // finds 300 in it.
    dlg.edIp1Exit((dlg.edIp[1]->setText("300"), dlg.edIp[1]));
    EXPECT_EQ(dlg.edIp[1]->text(), "255");
    EXPECT_EQ(dlg.edIp[1]->selectedText(), "255");
    dlg.edIp[2]->setText("999");
    QTest::keyClick(dlg.edIp[2], Qt::Key_Return);
    EXPECT_EQ(dlg.edIp[2]->text(), "255");
}

TEST_F(NetworkSetupTest, OkPointsTheSocketStoresTheAddressAndClearsAuto) {
    dlg.show();
    dlg.edIp[0]->setText("127");
    dlg.edIp[1]->setText("0");
    dlg.edIp[2]->setText("0");
    dlg.edIp[3]->setText("1");
    dlg.btnOK->Click();
    EXPECT_EQ(rec.pointed, QStringList({"127.0.0.1"}));
    EXPECT_EQ(rec.taken, (std::vector<std::uint32_t>{Ip(127, 0, 0, 1)}));
    EXPECT_EQ(rec.autoIpCalls, 1);
    EXPECT_FALSE(rec.autoIp);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(NetworkSetupTest, EmptyOctetIsRefusedWithAMessage) {
    dlg.show();
    dlg.edIp[3]->clear();
    dlg.btnOK->Click();
    EXPECT_EQ(rec.messages.size(), 1);
    EXPECT_TRUE(rec.pointed.isEmpty());
    EXPECT_TRUE(rec.taken.empty());
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(NetworkSetupTest, UnchangedAddressLeavesALiveNetworkLinkAlone) {
    rec.online = true;
    dlg.show();
    dlg.btnOK->Click();
    EXPECT_TRUE(rec.pointed.isEmpty());
    // The address is still handed on although the socket was left alone.
    EXPECT_EQ(rec.taken.size(), 1u);
    rec.online = false;
    dlg.show();
    dlg.btnOK->Click();
    // The same unchanged address does repoint the socket once the link is down. One entry proves
    // that the first OK added none.
    EXPECT_EQ(rec.pointed, QStringList({"203.0.113.7"}));
}

TEST_F(NetworkSetupTest, DigitsOnlyAtMostThree) {
    dlg.show();
    // The box holds 203 after the show and would already be full, so it is emptied first. Of the
    // keys, a and b are dropped, 1, 2 and 3 fill the box, and 4 finds no room.
    dlg.edIp[0]->clear();
    dlg.edIp[0]->setFocus();
    QTest::keyClicks(dlg.edIp[0], "1a2b34");
    EXPECT_EQ(dlg.edIp[0]->text(), "123");
}

TEST(ChangeIpTest, HandsTheNewAddressOnAndRefusesWhatTheUnitCannotBeReachedAt) {
    ConnectionTestApp();
    AppFirst app;
    TfmChangeIp dlg;
    IpRecorder rec;
    rec.Attach(dlg);
    dlg.SetUnitIp = [&rec](std::uint32_t ip) { rec.taken.push_back(ip); };
    // Null, broadcast, multicast, reserved, "this network": none is sent by
    // the main window, so each is refused here with a word.
    const std::array<std::array<const char*, 4>, 5> bad = {{{"0", "0", "0", "0"},
                                                            {"255", "255", "255", "255"},
                                                            {"230", "1", "2", "3"},
                                                            {"240", "0", "0", "1"},
                                                            {"0", "1", "2", "3"}}};
    for (const auto& octets : bad) {
        dlg.hide();
        // Each show fills the boxes from the unit address again, so no case starts from the octets
        // of the one before.
        dlg.show();
        for (int i = 0; i < 4; ++i)
            dlg.edIp[i]->setText(octets[std::size_t(i)]);
        dlg.btnOK->Click();
        EXPECT_TRUE(dlg.isVisible()) << octets[0];
    }
    EXPECT_TRUE(rec.taken.empty());
    EXPECT_TRUE(rec.pointed.isEmpty());
    // One message for each refused address, five in all.
    EXPECT_EQ(rec.messages.size(), int(bad.size()));
    dlg.hide();
    dlg.show();
    dlg.edIp[3]->setText("9");
    dlg.btnOK->Click();
    EXPECT_EQ(rec.taken, (std::vector<std::uint32_t>{Ip(203, 0, 113, 9)}));
    EXPECT_EQ(rec.pointed, QStringList({"203.0.113.9"}));
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace
