// File > Open on the window: every frame the load hands the send routine,
// in its order, against the load sequence worked out from the file alone.
#include "MenuFixture.h"

#include "support/FileChoices.h"
#include "support/PresetLoadFrames.h"

#include <QFile>
#include <QTemporaryDir>

#include <random>

TEST_F(MenuTest, OpenSendsTheWholeLoadSequenceInOrder) {
    FileChoices files;
    fmMain->SetTransferFilePresenter(&files);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // A body of distinct bytes, so that a field read from the wrong place or
    // sent in the wrong place shows; the file's own all-mute bit is set and
    // its hi mode is Dance.
    SimBytes image(SimUnit::ImageSize, 0);
    std::mt19937 rng(1583);
    for (std::size_t i = 1; i <= 1565; ++i)
        image[i] = std::uint8_t(rng());
    image[1548] |= 0x01;
    image[1550] = 2;
    image[1551] = 0;
    QByteArray file("*QAVKQS5300V010*");
    for (std::size_t i = 1; i <= 1565; ++i)
        file.append(char(image[i]));
    file.append("\r\n");
    ASSERT_EQ(file.size(), 1583);
    QFile f(dir.filePath("mixed.prs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();

    files.open = f.fileName();
    const auto held = std::as_const(*fmMain->UnitControl).Image().Bytes();
    const SimBytes before(held.begin(), held.end());
    sent.clear();
    Choose("Open");
    ASSERT_TRUE(files.messages.isEmpty());

    // The window's all-mute first, then the decoder's frames between its
    // own all-mute on and off, then the fill's one keep-alive.
    std::vector<LoadFrame> expected{{53, {13, 1}, true, 0}};
    for (const LoadFrame& l : PresetLoadFrames(image, &before))
        expected.push_back(l);
    expected.push_back({18, {}, true, 0});
    ASSERT_EQ(expected.size(), 1u + 220u + 1u);

    const std::size_t n = std::min(sent.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(sent[i].code, expected[i].code) << "frame " << i;
        EXPECT_EQ(SimBytes(sent[i].payload.begin(), sent[i].payload.end()), expected[i].payload)
            << "frame " << i << " code " << int(expected[i].code);
        if (!expected[i].framing) {
            EXPECT_TRUE(sent[i].force) << "frame " << i;
            EXPECT_TRUE(sent[i].framed) << "frame " << i;
        }
    }
    EXPECT_EQ(sent.size(), expected.size());
    fmMain->SetTransferFilePresenter(nullptr);
}
