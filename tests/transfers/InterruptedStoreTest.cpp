// A store cut short by a lost link, while its progress window is up: the
// "Link Broken" and connect dialogs open inside the progress window's loop
// and the operator reconnects there. The store is put back when its link
// goes; the new connection's state is left as the unit reported it.
#include "dialogs/TfmNetwork.h"
#include "dialogs/TfmProcess.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "main/TfmMain.h"
#include "protocol/Commands.h"
#include "support/LiveWindow.h"

#include <QLineEdit>
#include <QTimer>

namespace {

class InterruptedStore : public LiveWindowTest {
protected:
    static QString Label(const char* name) { return fmMain->Find<LLabel>(name)->Caption(); }
    // The model's preset name bytes and the unit's at the same place.
    static int NameOffset() {
        const auto& m = std::as_const(*fmMain->UnitControl);
        return int(m.GetPresetName() - m.Image().Bytes().data());
    }
};

} // namespace

TEST_F(InterruptedStore, ALinkLostMidStoreIsPutBackBeforeTheNextConnection) {
    unit.StoreSlot(4, SimUnit::DefaultImage(), "Kept   ");
    unit.SetCurrentPreset(3);
    ASSERT_TRUE(ConnectSerial());
    ASSERT_EQ(Label("lbPstNum"), "U03");
    ASSERT_FALSE(fmMain->UnitControl->IsPresetSaved(2));
    const QByteArray listed = fmStorePreset->PresetName(2);

    // The unit takes the name, then hangs up on the store command.
    unit.AddFault(SimFault(SimFaultKind::DropLink, MCS_STORE));
    bool putBackFirst = false;
    int depthSeen = 0;
    presenter.When("fmNetwork", [&](QWidget*) {
        depthSeen = presenter.depth;
        // Put back already, before the operator can connect again.
        putBackFirst = !fmMain->UnitControl->IsPresetSaved(2) && Label("lbPstNum") == "U03" &&
                       fmMain->CurrentPreset == 3;
        // Meanwhile the unit was set to U07 at its own panel.
        unit.ClearFaults();
        unit.SetCurrentPreset(7);
        // The operator searches again; the unit answers on the network.
        EXPECT_TRUE(SearchAgain());
    });
    fmStorePreset->show();
    fmStorePreset->vledPresetNameSelectCell(2);
    fmStoreName->edName->setText("Lost");
    fmStoreName->btnOKClick();

    EXPECT_EQ(depthSeen, 2) << "the connect dialog opened inside the progress window";
    EXPECT_TRUE(putBackFirst);
    ASSERT_TRUE(fmMain->Session().Conn().Linked);
    Settle();
    // What the new connection read stays: the window, the model and the unit agree.
    EXPECT_FALSE(unit.IsStored(2));
    EXPECT_EQ(unit.CurrentPreset(), 7);
    EXPECT_EQ(fmMain->CurrentPreset, 7);
    EXPECT_EQ(Label("lbPstNum"), "U07");
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(fmMain->UnitControl->IsPresetSaved(s), unit.IsStored(s)) << s;
    EXPECT_EQ(ModelBytes(NameOffset(), 7), UnitBytes(NameOffset(), 7));
    EXPECT_EQ(fmStorePreset->PresetName(2), listed) << "a store the unit never took renames nothing";
    EXPECT_EQ(fmStorePreset->PresetName(4), "Kept   ");
}
