#include "StripsFixture.h"

#include "protocol/ParamImage.h"

TEST_F(StripsTest, FillOfTheDefaultImageChangesNothingInIt) {
    const auto def = UnitImage::Default().Bytes();
    M().ApplyUnitParameters();
    const auto now = Model().Image().Bytes();
    for (size_t i = 0; i < def.size(); ++i)
        EXPECT_EQ(int(now[i]), int(def[i])) << "byte " << i;
}
