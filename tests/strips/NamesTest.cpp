// A name from the unit looks the same on the preset label and in the preset
// lists, and a typed name is cut to seven bytes on whole characters.
#include "StripsFixture.h"

#include "dialogs/LPresetList.h"
#include "dialogs/TfmRecallPreset.h"
#include "dialogs/TfmStoreName.h"
#include "dialogs/TfmStorePreset.h"
#include "platform/AnsiText.h"

#include <QLineEdit>

namespace {

QByteArray Raw(std::initializer_list<int> bytes) {
    QByteArray b;
    for (int c : bytes)
        b.append(char(c));
    return b;
}

QString TrimEnd(QString s) {
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

} // namespace

TEST_F(StripsTest, UnitNamesLookTheSameOnTheLabelAndInTheLists) {
    struct Case {
        QByteArray bytes; // the seven name bytes
        QString shown;    // what the label shows; the lists show the same, blank-padded
    };
    const Case cases[] = {
        {Raw({'K', 'T', 'V', '1', 0, 0, 0}), "KTV1"},
        {Raw({'R', '&', 'B', ' ', ' ', ' ', ' '}), "R&B"},
        {Raw({'&', '&', 'x', 0, 0, 0, 0}), "&&x"},
        {Raw({'A', 0x01, 'B', 0x1F, 0x7F, ' ', 'C'}), "A B   C"},
        {Raw({0xD6, 0xD0, 0xCE, 0xC4, 'a', 'b', 0}), QString::fromUtf8("中文ab")},
        {Raw({'7', 'B', 'Y', 'T', 'E', 'S', '!'}), "7BYTES!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        for (int i = 0; i < 7; ++i)
            SetByte(1 + i, std::uint8_t(c.bytes[i]));
        M().ApplyUnitParameters();
        EXPECT_EQ(TrimEnd(C<LLabel>("lbPstName").text()), c.shown);

        std::vector<std::uint8_t> reply{0};
        for (char b : c.bytes)
            reply.push_back(std::uint8_t(b));
        Model().ShowSlotName(1, reply);
        EXPECT_EQ(TrimEnd(fmRecallPreset->vledPresetName->item(1, 1)->text()), c.shown);
        EXPECT_EQ(TrimEnd(fmStorePreset->vledPresetName->item(0, 1)->text()), c.shown);
    }
}

TEST_F(StripsTest, TypedNamesAreCutToSevenBytesOnWholeCharacters) {
    struct Case {
        QString typed;
        QByteArray stored; // the seven bytes in the code page
    };
    const Case cases[] = {
        {"", "       "},
        {"ab", "ab     "},
        {"abcdefgh", "abcdefg"},
        {"%s&", "%s&    "},
        {QString::fromUtf8("ab中文字"), Raw({'a', 'b', 0xD6, 0xD0, 0xCE, 0xC4, ' '})},
        {QString::fromUtf8("中文字典"), Raw({0xD6, 0xD0, 0xCE, 0xC4, 0xD7, 0xD6, ' '})},
        {QString::fromUtf8("a中文字"), Raw({'a', 0xD6, 0xD0, 0xCE, 0xC4, 0xD7, 0xD6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(PresetNameBytes(WideToAnsiCut(c.typed, LPresetList::NameLength)), c.stored);
    }
    // The dialog's OK puts the cut name back into the box.
    fmStoreName->SetStoreMode(1);
    fmStoreName->SetPresetIndex(0);
    fmStoreName->edName->setText(QString::fromUtf8("ab中文字"));
    fmStoreName->btnOKClick();
    EXPECT_EQ(fmStoreName->edName->text(), QString::fromUtf8("ab中文 "));
}
